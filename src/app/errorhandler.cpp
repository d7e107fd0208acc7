/*
 * Decides what follows a run-time error. The last handler constructed is the one current() gives
 * out; handle() takes an exception or a ready description and, depending on trapping, either logs
 * and asks or just reports. The answer is only returned: ending the program is a separate call to
 * terminate by the caller.
 */
#include "app/errorhandler.h"

#include "app/errorlog.h"
#include "app/userinterface.h"

#include <cstdlib>

namespace {
ErrorHandler* g_current = nullptr;
}

ErrorHandler::ErrorHandler(UserInterface* ui) : m_ui(ui), m_terminator([](int code) { std::exit(code); })
{
    g_current = this;
}

ErrorHandler::~ErrorHandler()
{
    // A handler that a later one has replaced must not clear the later one's registration.
    if (g_current == this)
        g_current = nullptr;
}

ErrorHandler* ErrorHandler::current() { return g_current; }

QString ErrorHandler::questionText(int nerror, const QString& message, const QString& cmethod, int nline)
{
    return QStringLiteral("Ошибка № ") + QString::number(nerror) + QLatin1Char('\n') + message + QLatin1Char('\n')
        + cmethod + QLatin1Char('\n') + QString::number(nline);
}

ErrorHandler::Action ErrorHandler::ERRHAND(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail)
{
    // Logged before the question, so the entry is attempted whatever the user answers, and also
    // when there is no user interface.
    ErrorLog::logerror(nerror, cmethod, nline, detail);
    if (!m_ui)
        return Action::Abort;
    const int answer =
        m_ui->messageBox(questionText(nerror, detail.message, cmethod, nline),
                         MessageIcon::Exclamation + MessageButtons::AbortRetryIgnore + MessageButtons::ThirdDefault,
                         QStringLiteral("Ошибка"));
    switch (answer) {
    case UserInterface::Abort: return Action::Abort;
    case UserInterface::Retry: return Action::Retry;
    // Any answer other than Abort or Retry counts as Ignore.
    default: return Action::Ignore;
    }
}

ErrorHandler::Action ErrorHandler::handle(std::exception_ptr error) { return handle(ErrorDetail::of(error)); }

ErrorHandler::Action ErrorHandler::handle(const ErrorDetail& detail)
{
    // Trapping starts switched off, so nothing is logged here until setTrapping(true).
    if (m_trapping)
        return ERRHAND(detail.number, detail.method, detail.line, detail);
    // Without the handler the plain report is all: ERROR.LOG is ERRHAND's record.
    if (m_ui)
        m_ui->messageBox(questionText(detail.number, detail.message, detail.method, detail.line),
                         MessageIcon::Stop + MessageButtons::Ok, QStringLiteral("Ошибка"));
    return Action::Ignore;
}

void ErrorHandler::terminate(int exitCode) { m_terminator(exitCode); }
