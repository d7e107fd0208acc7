// ErrorDetail: what is known of one run-time error, the items of its detail record as the
// error log lists them (number, message, parameter, work area, trigger) and where it arose.
#pragma once

#include "core/value.h"

#include <QString>
#include <QStringList>
#include <exception>

struct ErrorDetail {
    // The number of errors that the program raises itself rather than the engine.
    static constexpr int kProgramError = 1098;

    int number = 0;
    QString message;
    Value parameter;   // file or field name the message is about; null when none
    Value workArea;    // null when none
    Value trigger;     // failing trigger kind; null when none
    QString source;    // the failing statement, as far as it is known
    QString method;    // name of the failing handler
    int line = 0;
    QStringList stack;   // active handlers, outermost first

    // The seven items of the detail record; absent ones are null.
    ValueList items() const
    {
        return {Value(qint64(number)), Value(message), parameter, workArea, trigger, Value(), Value()};
    }

    // The detail of any exception: its text with the number of a program error, and the
    // program stack kept when it unwound.
    static ErrorDetail of(std::exception_ptr error);
};
