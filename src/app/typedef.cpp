/*
 * Builds a record from a name in two steps: the table of fixed shapes is searched first, then the
 * open work areas. Both routes fill a TypedRecord field by field with empty values, so a caller
 * gets the full set of fields before it sets any. Lists of two or more names take a separate route
 * and become logical flags.
 */
#include "app/typedef.h"

#include "app/workareas.h"
#include "core/currency.h"
#include "core/decimal.h"
#include "engine/database.h"
#include "engine/table.h"

namespace {

enum class Kind { Text, Integer, Double, Currency, Date, Logical };

struct Field {
    const char* name;
    Kind kind;
};

struct Shape {
    const char* name;
    QList<Field> fields;
};

// Owners and accounts are keyed by integers here, unlike the ten-character keys of the
// documents: the records are kept as the routines that take them expect.
const QList<Shape>& shapeTable()
{
    // Built at the first call and shared by later ones. The order of the fields here is their
    // order in the finished record.
    static const QList<Shape> shapes {
        {"REPORTPARMOBJ",
         {{"datemin", Kind::Date},
          {"datemax", Kind::Date},
          {"ownerid", Kind::Integer},
          {"accountid", Kind::Integer},
          {"name", Kind::Text}}},
        {"REPORTEXPOBJ", {{"ownerid", Kind::Integer}, {"accountid", Kind::Integer}, {"date", Kind::Text}}},
        {"MINMAX", {{"min", Kind::Text}, {"max", Kind::Text}}},
        {"PRINTPARMOBJ",
         {{"name", Kind::Text},
          {"title", Kind::Text},
          {"reportname", Kind::Text},
          {"copies", Kind::Integer},
          {"orientation", Kind::Integer},
          {"forexpr", Kind::Text},
          {"preview", Kind::Logical},
          {"edit", Kind::Logical},
          {"showdialog", Kind::Logical},
          {"printprompt", Kind::Logical}}},
        {"USERINFO",
         {{"user_id", Kind::Integer},
          {"name", Kind::Text},
          {"group_id", Kind::Integer},
          {"group", Kind::Text},
          {"time_balance", Kind::Double},
          {"money_balance", Kind::Currency}}},
    };
    return shapes;
}

// The start value fixes the type a reader of the field meets. Text starts as one space, not as an
// empty string.
Value emptyOf(Kind kind)
{
    switch (kind) {
    case Kind::Text: return Value(QStringLiteral(" "));
    case Kind::Integer: return Value(qint64(0));
    case Kind::Double: return Value(Decimal());
    case Kind::Currency: return Value(Currency());
    case Kind::Date: return Value::emptyDate();
    case Kind::Logical: return Value(false);
    }
    return Value();
}

std::optional<TypedRecord> shapeNamed(const QString& name)
{
    // Shape names are stored in upper case, so " minmax " is trimmed and raised to MINMAX before
    // the comparison.
    const QString wanted = name.trimmed().toUpper();
    for (const Shape& shape : shapeTable()) {
        if (wanted != QLatin1String(shape.name))
            continue;
        // For USERINFO the name field ends up as "USERINFO", not a space; MINMAX has no such
        // field, so the later set changes nothing.
        TypedRecord record;
        for (const Field& field : shape.fields)
            record.add(QString::fromLatin1(field.name), emptyOf(field.kind));
        // A record with a name field carries the name of its shape.
        record.set(QStringLiteral("name"), Value(wanted));
        return record;
    }
    return std::nullopt;
}

std::optional<TypedRecord> emptyRowOf(const QString& alias)
{
    const QString name = alias.trimmed();
    // A blank alias is turned away here, so it does not come to mean the current table. The table
    // must already be open; it is not opened for this.
    Table* table = name.isEmpty() ? nullptr : WorkAreas::instance().table(name);
    if (!table)
        return std::nullopt;
    // Each field as the table gives it for a row that holds nothing.
    const SqlBackend& backend = table->database().backend();
    // Decoding a null through the backend gives the values the table itself would give, which may
    // differ from those of emptyOf.
    TypedRecord record;
    for (const FieldSchema& field : table->schema().fields())
        record.add(field.name(), backend.decode(QVariant(), field));
    return record;
}

}   // namespace

std::optional<TypedRecord> TypeDef::make(const QString& name)
{
    // A fixed shape wins over an open table whose alias is the same, for example MINMAX.
    if (std::optional<TypedRecord> shape = shapeNamed(name))
        return shape;
    return emptyRowOf(name);
}

std::optional<TypedRecord> TypeDef::make(const QList<Value>& arguments)
{
    if (arguments.size() == 1 && arguments.first().isText())
        return make(arguments.first().toText());
    // One argument that is not text also ends here, since 1 is below 2; 50 names pass and 51 do
    // not.
    if (arguments.size() < 2 || arguments.size() > kMostNames)
        return std::nullopt;
    QStringList names;
    for (const Value& argument : arguments) {
        if (!argument.isText())
            return std::nullopt;
        names << argument.toText();
    }
    return flags(names);
}

std::optional<TypedRecord> TypeDef::flags(const QStringList& names)
{
    if (names.isEmpty())
        return std::nullopt;
    // One blank name discards the whole record. A repeated name adds nothing: "a", "b", "A" give
    // the two fields a and b.
    TypedRecord record;
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            return std::nullopt;
        record.add(name.trimmed(), Value(false));
    }
    return record;
}

QStringList TypeDef::shapes()
{
    QStringList names;
    for (const Shape& shape : shapeTable())
        names << QString::fromLatin1(shape.name);
    return names;
}
