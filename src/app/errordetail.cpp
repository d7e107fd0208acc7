/*
 * Builds an error description from a caught exception and the stack that ScopeStack kept during
 * unwinding.
 */
#include "app/errordetail.h"

#include "app/scopestack.h"
#include "core/expressionerror.h"

ErrorDetail ErrorDetail::of(std::exception_ptr error)
{
    ErrorDetail detail;
    detail.number = kProgramError;
    try {
        // Rethrowing is how the stored exception's type is recovered, so the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const ExpressionError& expressionError) {
        detail.message = expressionError.message();
    } catch (const std::exception& other) {
        detail.message = QString::fromLocal8Bit(other.what());
    } catch (...) {
        detail.message = QStringLiteral("Неизвестная ошибка");
    }
    detail.stack = ScopeStack::takeErrorStack();
    // The stack runs outermost first, so its last entry is the innermost handler.
    if (!detail.stack.isEmpty())
        detail.method = detail.stack.last();
    return detail;
}
