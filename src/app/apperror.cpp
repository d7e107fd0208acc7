/*
 * Turns run-time errors into one ErrorDetail record with a message, a method and a program stack.
 * An AppError copies the current scope stack when it is constructed; detailOf later sorts a caught
 * exception by type and, for the other kinds, uses the stack kept during unwinding. In both cases
 * the last stack entry serves as the method name.
 */
#include "app/apperror.h"

#include "app/scopestack.h"
#include "core/expressionerror.h"

AppError::AppError(int number, const QString& message, const QString& method, int line, const Value& parameter)
    : std::runtime_error(message.toStdString())
{
    m_detail.number = number;
    m_detail.message = message;
    m_detail.method = method;
    m_detail.line = line;
    m_detail.parameter = parameter;
    m_detail.stack = ScopeStack::current();
    if (m_detail.method.isEmpty() && !m_detail.stack.isEmpty())
        m_detail.method = m_detail.stack.last();
}

// The pointer must not be null, since std::rethrow_exception requires a real exception.
ErrorDetail AppError::detailOf(std::exception_ptr error)
{
    ErrorDetail detail;
    detail.number = kProgramError;
    try {
        std::rethrow_exception(error);
    } catch (const AppError& appError) {
        // The result is dropped: this error already carries the stack copied at construction.
        ScopeStack::takeErrorStack();
        return appError.detail();
    } catch (const ExpressionError& expressionError) {
        detail.message = expressionError.message();
    } catch (const std::exception& other) {
        detail.message = QString::fromLocal8Bit(other.what());
    } catch (...) {
        detail.message = QStringLiteral("Неизвестная ошибка");
    }
    detail.stack = ScopeStack::takeErrorStack();
    if (!detail.stack.isEmpty())
        detail.method = detail.stack.last();
    return detail;
}
