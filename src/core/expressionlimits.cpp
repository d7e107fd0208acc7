/*
 * Rejects a text length above kMaxTextLength without a position; the limit itself passes.
 */
#include "core/expressionlimits.h"

#include "core/expressionerror.h"

namespace ExpressionLimits {

void checkTextLength(qint64 length)
{
    if (length > kMaxTextLength)
        throw ExpressionError(QStringLiteral("Слишком длинная строка"));
}

}   // namespace ExpressionLimits
