/*
 * Implements the dynamic value as a type tag beside a variant. The tag decides which alternative
 * is read, so the two must change together: std::get throws when they disagree. The conversions do
 * not fail on a foreign type but answer false, zero, an empty date, an empty text or a null
 * pointer. Equality and the debug text build on those conversions.
 */
#include "core/value.h"

#include "core/datetimes.h"

#include <cstring>

Value Value::memo(const QString& text)
{
    // Text and memo share the QString alternative, so only the tag has to change.
    Value v(text);
    v.m_type = Type::Memo;
    return v;
}

Value Value::object(QObject* object)
{
    Value v;
    v.m_type = Type::Object;
    // QPointer does not own the object and becomes null when it is destroyed, so a value may
    // outlive its object.
    v.m_data = QPointer<QObject>(object);
    return v;
}

// A text that does not parse gives 0, not an error.
Value Value::number(const QString& text) { return Value(Decimal::parse(text).value_or(Decimal())); }

QChar Value::letterOf(Type type)
{
    switch (type) {
    case Type::Null: return 'X';
    case Type::Logical: return 'L';
    case Type::Integer: return 'I';
    case Type::Number: return 'N';
    case Type::Currency: return 'Y';
    case Type::Date: return 'D';
    case Type::DateTime: return 'T';
    case Type::Text: return 'C';
    case Type::Memo: return 'M';
    case Type::Object: return 'O';
    }
    return 'U';
}

bool Value::isEmpty() const
{
    switch (m_type) {
    case Type::Null: return true;
    case Type::Logical: return !std::get<bool>(m_data);
    case Type::Integer: return std::get<qint64>(m_data) == 0;
    case Type::Number: return std::get<Decimal>(m_data).isZero();
    case Type::Currency: return std::get<::Currency>(m_data).isZero();
    // An invalid QDate or QDateTime stands for the empty date, which is what emptyDate() and
    // emptyDateTime() store.
    case Type::Date: return !std::get<QDate>(m_data).isValid();
    case Type::DateTime: return !std::get<QDateTime>(m_data).isValid();
    case Type::Text:
    // White space of every kind is trimmed, so a text of tabs and line breaks is empty as well.
    case Type::Memo: return std::get<QString>(m_data).trimmed().isEmpty();
    case Type::Object: return std::get<QPointer<QObject>>(m_data).isNull();
    }
    return true;
}

bool Value::toBool() const
{
    switch (m_type) {
    case Type::Logical: return std::get<bool>(m_data);
    case Type::Integer:
    case Type::Number:
    case Type::Currency: return !toDecimal().isZero();
    // Text, dates, null and objects are false whatever they hold.
    default: return false;
    }
}

qint64 Value::toInt() const
{
    switch (m_type) {
    case Type::Integer: return std::get<qint64>(m_data);
    case Type::Number: return std::get<Decimal>(m_data).toInt64();
    case Type::Currency: return std::get<::Currency>(m_data).toInt64();
    // A logical counts as 1 or 0 here, while toDecimal() and toCurrency() give 0 for it.
    case Type::Logical: return std::get<bool>(m_data) ? 1 : 0;
    default: return 0;
    }
}

Decimal Value::toDecimal() const
{
    switch (m_type) {
    case Type::Integer: return Decimal::fromInt(std::get<qint64>(m_data));
    case Type::Number: return std::get<Decimal>(m_data);
    case Type::Currency: return std::get<::Currency>(m_data).toDecimal();
    default: return Decimal();
    }
}

::Currency Value::toCurrency() const
{
    switch (m_type) {
    case Type::Integer: return ::Currency::fromInt(std::get<qint64>(m_data));
    case Type::Number: return std::get<Decimal>(m_data).toCurrency();
    case Type::Currency: return std::get<::Currency>(m_data);
    default: return ::Currency();
    }
}

QDate Value::toDate() const
{
    if (m_type == Type::Date)
        return std::get<QDate>(m_data);
    if (m_type == Type::DateTime)
        return std::get<QDateTime>(m_data).date();
    return QDate();
}

QDateTime Value::toDateTime() const
{
    if (m_type == Type::DateTime)
        return std::get<QDateTime>(m_data);
    if (m_type == Type::Date)
        return DateTimes::make(std::get<QDate>(m_data));
    return QDateTime();
}

QString Value::toText() const { return isText() ? std::get<QString>(m_data) : QString(); }

QObject* Value::toObject() const
{
    // Null both for other types and for an object destroyed since; isObject() stays true in the
    // second case.
    return m_type == Type::Object ? std::get<QPointer<QObject>>(m_data).data() : nullptr;
}

bool Value::operator==(const Value& other) const
{
    // No conversion between types: Integer 1 differs from Number 1, and a text differs from a memo
    // with the same characters.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Null: return true;
    // The pointers are compared, so two values whose objects are both gone are equal.
    case Type::Object: return toObject() == other.toObject();
    case Type::Date: return toDate() == other.toDate();
    case Type::DateTime: return toDateTime() == other.toDateTime();
    default: return m_data == other.m_data;
    }
}

QString Value::debugString() const
{
    QString body;
    switch (m_type) {
    case Type::Null: return QStringLiteral(".NULL.");
    case Type::Logical: body = toBool() ? ".T." : ".F."; break;
    case Type::Integer: body = QString::number(toInt()); break;
    case Type::Number: body = std::get<Decimal>(m_data).toShortest(); break;
    case Type::Currency: body = std::get<::Currency>(m_data).toFixed(); break;
    case Type::Date: body = toDate().isValid() ? DateTimes::formatDate(toDate()) : "{}"; break;
    case Type::DateTime: body = toDateTime().isValid() ? toDateTime().toString("dd.MM.yyyy HH:mm:ss.zzz") : "{}"; break;
    case Type::Text:
    case Type::Memo: body = '"' + toText() + '"'; break;
    // Shows the class name of a live object; one already destroyed reads "O:null".
    case Type::Object: body = toObject() ? toObject()->metaObject()->className() : "null"; break;
    }
    return QString(typeLetter()) + ':' + body;
}

// The caller owns the returned array and must release it with delete[], as QTest does with the
// results of its toString functions.
char* toString(const Value& value)
{
    QByteArray utf8 = value.debugString().toUtf8();
    char* out = new char[utf8.size() + 1];
    // The extra byte copies the terminating zero that QByteArray keeps after its data.
    std::memcpy(out, utf8.constData(), utf8.size() + 1);
    return out;
}
