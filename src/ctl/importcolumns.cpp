/*
 * Plans how each field of a DBF table is stored in the new database and converts single values to
 * fit. The constructor walks the DBF fields once and builds a column list that keeps their
 * positions; a field without a match in the schema gets a type from typeOf(), or a note if it has
 * none. convert() is then applied to one value at a time and needs no object.
 */
#include "ctl/importcolumns.h"

#include "core/decimal.h"
#include "ctl/dbfvaluetext.h"

ImportColumns::ImportColumns(const DbfTable& dbf, const TableSchema* schema)
{
    for (int i = 0; i < dbf.fieldCount(); ++i) {
        const DbfField& field = dbf.fields().at(i);
        const FieldSchema* known = schema ? schema->field(field.name) : nullptr;
        // The schema's type wins over the DBF's here, which is why convert() has to cope with a
        // text field landing in a number or logical column.
        if (known) {
            m_columns.append({i, *known, false});
            continue;
        }
        FieldSchema::Type type;
        if (!typeOf(field, &type)) {
            m_notes.append(QStringLiteral("поле %1 (тип %2) не перенесено: двоичные данные и объекты OLE не "
                                          "переносятся")
                               .arg(field.name, QString(QChar(field.type))));
            continue;
        }
        m_columns.append({i, FieldSchema(field.name.toLower(), type, field.length), true});
    }
}

QList<FieldSchema> ImportColumns::extras() const
{
    QList<FieldSchema> found;
    for (const Column& c : m_columns) {
        if (c.extra)
            found.append(c.target);
    }
    return found;
}

// The type is meaningful only when the result is true: a binary C, V or M field sets it and still
// returns false.
bool ImportColumns::typeOf(const DbfField& field, FieldSchema::Type* type)
{
    switch (field.type) {
    case 'C':
    case 'V': *type = FieldSchema::Type::Text; return !field.isBinary();
    case 'M': *type = FieldSchema::Type::Memo; return !field.isBinary();
    case 'I': *type = FieldSchema::Type::Integer; return true;
    case 'Y': *type = FieldSchema::Type::Currency; return true;
    // A field of length 10 becomes Integer with 0 decimals and Currency with 2; one with 6
    // decimals becomes Text. Whole numbers of up to 18 digits fit a 64-bit integer.
    case 'N':
    case 'F':
        // Ten-thousandths keep four decimals exactly; more are kept as their digits.
        *type = field.decimals == 0 && field.length <= 18 ? FieldSchema::Type::Integer
            : field.decimals <= 4                         ? FieldSchema::Type::Currency
                                                          : FieldSchema::Type::Text;
        return true;
    case 'B': *type = FieldSchema::Type::Text; return true;
    case 'D': *type = FieldSchema::Type::Date; return true;
    case 'T': *type = FieldSchema::Type::DateTime; return true;
    case 'L': *type = FieldSchema::Type::Logical; return true;
    default: return false;
    }
}

Value ImportColumns::convert(const Value& value, const DbfField& from, FieldSchema::Type to)
{
    switch (to) {
    case FieldSchema::Type::Text:
    case FieldSchema::Type::Memo: return value.isText() ? value : Value(DbfValueText::text(value, from));
    case FieldSchema::Type::Integer:
    case FieldSchema::Type::Currency:
        // Text that does not parse as a number is stored as 0 and raises no error.
        if (value.isText()) {
            const std::optional<Decimal> number = Decimal::parse(value.toText().trimmed());
            return number ? Value(*number) : Value(qint64(0));
        }
        return value;
    case FieldSchema::Type::Logical:
        // Only the first letter counts, in either case: T, Y or the Cyrillic Д means true, and
        // everything else, empty text included, means false.
        if (value.isText()) {
            const QString t = value.toText().trimmed().toUpper();
            return Value(t.startsWith(QChar('T')) || t.startsWith(QChar('Y')) || t.startsWith(QChar(0x0414)));
        }
        return value;
    case FieldSchema::Type::Date:
    case FieldSchema::Type::DateTime: return value;
    }
    return value;
}
