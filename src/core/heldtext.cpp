/*
 * Sums held text lengths per thread; each object remembers its own share and gives it back when
 * destroyed, which must happen on the same thread.
 */
#include "core/heldtext.h"

#include "core/expressionerror.h"
#include "core/expressionlimits.h"

namespace {

thread_local qint64 heldByThread = 0;

}   // namespace

HeldText::~HeldText() { heldByThread -= m_length; }

void HeldText::hold(const Value& value)
{
    if (!value.isText())
        return;
    const qint64 length = value.toText().size();
    // Checked before either counter changes, so a throw leaves both in step.
    if (heldByThread + length > ExpressionLimits::kMaxHeldText)
        throw ExpressionError(QStringLiteral("Слишком много длинных строк в одном выражении"));
    heldByThread += length;
    m_length += length;
}
