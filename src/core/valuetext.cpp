/*
 * Turns a value into display text by its type, reading it through the matching accessor of Value.
 * The result is meant for display: a null and a destroyed object look the same.
 */
#include "core/valuetext.h"

#include "core/datetimes.h"
#include "core/globals.h"

QString ToStr(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Text:
    case Value::Type::Memo: return value.toText();
    case Value::Type::Date: return DateTimes::formatDate(value.toDate());
    case Value::Type::DateTime: return DateTimes::formatDateTime(value.toDateTime());
    case Value::Type::Integer: return QString::number(value.toInt());
    case Value::Type::Number:
    case Value::Type::Currency: {
        Decimal d = value.toDecimal();
        // 7 shows as "7", while 2.5 gets three decimals and the current decimal point, as in
        // "2.500" when that is a dot.
        return d.isWhole() ? d.toFixed(0) : d.toFixed(3, globals().point);
    }
    case Value::Type::Logical: return value.toBool() ? QStringLiteral("ON") : QStringLiteral("OFF");
    case Value::Type::Null: return QStringLiteral(".NULL.");
    case Value::Type::Object: return value.toObject() ? QStringLiteral("(Object)") : QStringLiteral(".NULL.");
    }
    return QString();
}
