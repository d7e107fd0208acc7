#include "core/numbertext.h"

#include "core/expressionlimits.h"
#include "core/globals.h"
#include "core/valuetext.h"

#include <algorithm>

namespace {

// The widest decimals a number field of the platform could show.
constexpr int kMaxDecimals = 18;

int decimalsOf(const Value& decimals)
{
    if (!decimals.isNumeric())
        return 0;
    return int(std::clamp<qint64>(decimals.toDecimal().toInt64(), 0, kMaxDecimals));
}

}   // namespace

QString Num(const Value& number, const Value& decimals)
{
    const int places = decimalsOf(decimals);
    const int exact = std::min(places, Decimal::kDecimals);
    QString text = number.toDecimal().toFixed(exact, globals().point);
    // Past the ten places a Decimal holds, the digits are zeros.
    return text + QString(places - exact, QChar('0'));
}

QString fString(const QString& pattern, const ValueList& values)
{
    QString text = pattern;
    const int count = std::min<int>(values.size(), 9);
    for (int i = 0; i < count; ++i) {
        const QString placeholder = QChar('%') + QString::number(i + 1);
        const QString value = ToStr(values[i]);
        // A value that brings in later placeholders many times over could otherwise
        // grow the text beyond any memory.
        ExpressionLimits::checkTextLength(text.size() + qint64(text.count(placeholder)) * (value.size() - 2));
        text.replace(placeholder, value);
    }
    return text;
}
