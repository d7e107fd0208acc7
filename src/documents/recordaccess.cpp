/*
 * Reaches record fields by name without regard to letter case, makes blank records from a schema,
 * and compares values as a field's type sees them. Lookup, reading and writing all resolve the
 * name through keyOf, so a field keeps the spelling it was first stored under. firstDifference
 * builds on these, walking the schema in its order and stopping at the first mismatch.
 */
#include "documents/recordaccess.h"

#include <QDate>
#include <QDateTime>

QString RecordAccess::keyOf(const Record& record, const QString& field)
{
    // An exact spelling wins over the slower scan, which takes the first key that differs only in
    // case.
    if (record.contains(field))
        return field;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

Value RecordAccess::get(const Record& record, const QString& field)
{
    const QString key = keyOf(record, field);
    return key.isEmpty() ? Value() : record.value(key);
}

void RecordAccess::set(Record& record, const QString& field, const Value& value)
{
    const QString key = keyOf(record, field);
    // Writing under the existing key replaces its value; inserting under the caller's spelling
    // would leave two entries, such as "Date" and "date".
    record.insert(key.isEmpty() ? field : key, value);
}

Value RecordAccess::blankOf(const FieldSchema& field)
{
    switch (field.type()) {
    case FieldSchema::Type::Text: return Value(QString());
    case FieldSchema::Type::Memo: return Value::memo(QString());
    case FieldSchema::Type::Integer: return Value(qint64(0));
    case FieldSchema::Type::Currency: return Value(Currency());
    case FieldSchema::Type::Date: return Value::emptyDate();
    case FieldSchema::Type::DateTime: return Value::emptyDateTime();
    case FieldSchema::Type::Logical: return Value(false);
    }
    return Value();
}

Record RecordAccess::blank(const TableSchema& schema)
{
    Record record;
    for (const FieldSchema& field : schema.fields())
        record.insert(field.name(), blankOf(field));
    return record;
}

bool RecordAccess::same(const Value& a, const Value& b, const FieldSchema& field)
{
    switch (field.type()) {
    case FieldSchema::Type::Text: {
        QString x = a.toText();
        QString y = b.toText();
        // Only spaces at the end are dropped: "AB  " equals "AB", but " AB" does not.
        while (x.endsWith(QChar(' ')))
            x.chop(1);
        while (y.endsWith(QChar(' ')))
            y.chop(1);
        return x == y;
    }
    case FieldSchema::Type::Memo: return a.toText() == b.toText();
    case FieldSchema::Type::Integer:
        // A logical is turned into 1 or 0 first, so true equals a stored 1.
        return (a.isLogical() ? qint64(a.toBool()) : a.toInt()) == (b.isLogical() ? qint64(b.toBool()) : b.toInt());
    case FieldSchema::Type::Currency: return a.toCurrency() == b.toCurrency();
    case FieldSchema::Type::Date: return a.toDate() == b.toDate();
    case FieldSchema::Type::DateTime: return a.toDateTime() == b.toDateTime();
    case FieldSchema::Type::Logical: return a.toBool() == b.toBool();
    }
    return a == b;
}

QString RecordAccess::firstDifference(const Record& record, const Record& row, const TableSchema& schema)
{
    for (const FieldSchema& field : schema.fields()) {
        // A field the record lacks is no difference, so a partial record is compared only on what
        // it carries.
        if (!has(record, field.name()))
            continue;
        if (!same(get(record, field.name()), get(row, field.name()), field))
            return field.name();
    }
    return QString();
}
