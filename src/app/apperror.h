// AppError: the exception a handler throws for a run-time error it cannot deal with; it
// carries the error's detail and the program stack at the point it was thrown.
#pragma once

#include "app/errordetail.h"

#include <exception>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    // The number of errors that the program raises itself rather than the engine.
    static constexpr int kProgramError = 1098;

    AppError(int number, const QString& message, const QString& method = QString(), int line = 0,
             const Value& parameter = Value());

    const ErrorDetail& detail() const { return m_detail; }

    // The detail of any exception: an AppError's own, else its text with the number of
    // a program error and the program stack kept when it unwound.
    static ErrorDetail detailOf(std::exception_ptr error);

private:
    ErrorDetail m_detail;
};
