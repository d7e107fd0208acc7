// ErrorHandler: the global handler of run-time errors (ERRHAND): logs the error, asks
// Abort / Retry / Ignore and tells the event loop what to do with the failed action.
#pragma once

#include "app/errordetail.h"

#include <exception>
#include <functional>

class UserInterface;

class ErrorHandler {
public:
    enum class Action { Abort, Retry, Ignore };

    explicit ErrorHandler(UserInterface* ui);
    ~ErrorHandler();

    // The handler the event loop reports to; null before the application has one.
    static ErrorHandler* current();

    // ErrorTrap: when off, errors get the plain report instead of ERRHAND.
    bool trapping() const { return m_trapping; }
    void setTrapping(bool on) { m_trapping = on; }

    Action ERRHAND(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail);
    // An exception that reached the event loop: ERRHAND's question and entry in
    // ERROR.LOG with ErrorTrap on; with it off, only the plain report, nothing logged.
    Action handle(std::exception_ptr error);
    // The same for an error already described.
    Action handle(const ErrorDetail& detail);

    // Ends the program at once (Abort); tests replace it.
    void setTerminator(std::function<void(int)> terminator) { m_terminator = std::move(terminator); }
    void terminate(int exitCode);

    // The text of the Abort / Retry / Ignore question.
    static QString questionText(int nerror, const QString& message, const QString& cmethod, int nline);

private:
    UserInterface* m_ui;
    bool m_trapping = false;
    std::function<void(int)> m_terminator;
};
