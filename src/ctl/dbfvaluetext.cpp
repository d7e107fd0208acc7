/*
 * Chooses the text form by the type of the value; the field only decides how many decimals are
 * kept. Null and object values both give the empty text.
 */
#include "ctl/dbfvaluetext.h"

#include "core/currency.h"
#include "core/decimal.h"

QString DbfValueText::text(const Value& value, const DbfField& field)
{
    switch (value.type()) {
    case Value::Type::Null: return QString();
    case Value::Type::Logical: return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case Value::Type::Integer: return QString::number(value.toInt());
    case Value::Type::Currency: return value.toCurrency().toFixed(field.type == 'Y' ? 4 : field.decimals);
    // Fields N and F keep their declared decimals, so 5 with two decimals prints as 5.00; numbers
    // from other field types take the shortest form.
    case Value::Type::Number:
        return field.type == 'N' || field.type == 'F' ? value.toDecimal().toFixed(field.decimals)
                                                      : value.toDecimal().toShortest();
    case Value::Type::Date: return value.toDate().toString(Qt::ISODate);
    case Value::Type::DateTime: return value.toDateTime().toString(Qt::ISODate);
    case Value::Type::Text:
    case Value::Type::Memo: return value.toText();
    case Value::Type::Object: return QString();
    }
    return QString();
}

QString DbfValueText::csvCell(const QString& text)
{
    if (!text.contains(QChar(',')) && !text.contains(QChar('"')) && !text.contains(QChar('\n'))
        && !text.contains(QChar('\r')))
        return text;
    // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}
