/*
 * Stores typed values as rows of CONFIG and reads them back. A set call builds a key and passes it
 * to store, which finds or appends the row and writes a type letter with the column for that type;
 * a get call builds the same key, and fetch reads the letter to learn which column holds the
 * value. Global calls are local ones with a fixed user, and dated calls add a date to the key.
 * Report parameters bypass store and fetch and use the table directly, with a row kind in their
 * key.
 */
#include "app/preferences.h"

#include "app/preferencetable.h"
#include "core/datetimes.h"
#include "core/globals.h"
#include "core/valuetext.h"

namespace {

const QString kUser = QStringLiteral("userid");
const QString kClsid = QStringLiteral("clsid");
const QString kObjtype = QStringLiteral("objtype");
// Serves twice: as a key column of dated variables and as the value column of type T.
const QString kDatetime = QStringLiteral("datetime");

// A dated variable needs a real date: with none its key would be that of a plain one.
bool isDateKey(const Value& date) { return date.isDateLike() && date.toDateTime().isValid(); }

}   // namespace

// Only the first letter of a forced type counts, in either case: "memo" becomes "M" and is then
// folded to "C". A blank or non-text forced type falls back to the letter of the value itself.
QString Preferences::typeOf(const Value& value, const Value& typeForce)
{
    QString type;
    if (typeForce.isText() && !typeForce.toText().trimmed().isEmpty())
        type = typeForce.toText().trimmed().left(1).toUpper();
    else
        type = QString(value.typeLetter());
    // Whole numbers are told apart when stored; a memo is text, as the language reads it.
    if (type == QLatin1String("I"))
        return QStringLiteral("N");
    if (type == QLatin1String("M"))
        return QStringLiteral("C");
    return type;
}

// Expects a letter already folded by typeOf. Numbers are split again here: 5 is stored as type "I"
// in `integer`, 2.5 as type "N" in `number`. A letter without a branch stores the letter alone,
// and fetch then answers its default.
Record Preferences::valueFields(const QString& type, const Value& value)
{
    if (type == QLatin1String("N")) {
        const Decimal number = value.toDecimal();
        if (number.isWhole())
            return {{QStringLiteral("type"), Value("I")}, {QStringLiteral("integer"), Value(number.toInt64())}};
        return {{QStringLiteral("type"), Value("N")}, {QStringLiteral("number"), Value(number)}};
    }
    Record fields {{QStringLiteral("type"), Value(type)}};
    // Text can be forced on any value, so one that is not text is converted first.
    if (type == QLatin1String("C"))
        fields.insert(QStringLiteral("text"), value.isText() ? value.toText() : ToStr(value));
    else if (type == QLatin1String("L"))
        fields.insert(QStringLiteral("logical"), value.toBool());
    else if (type == QLatin1String("D"))
        fields.insert(QStringLiteral("date"), value.toDate());
    else if (type == QLatin1String("T"))
        fields.insert(kDatetime, value.toDateTime());
    else if (type == QLatin1String("Y"))
        fields.insert(QStringLiteral("currency"), value.toCurrency());
    return fields;
}

Record Preferences::variableKey(const QString& name, const Value& user)
{
    return {{kUser, PreferenceTable::userOf(user)}, {kClsid, name}};
}

// Built on the plain key, so the user is resolved the same way. Dates are compared as date-times:
// two values that convert to the same date-time name the same row.
Record Preferences::datedKey(const Value& date, const QString& name, const Value& user)
{
    Record key = variableKey(name, user);
    key.insert(kDatetime, date.toDateTime());
    return key;
}

// An empty identifier names nothing: nothing is saved under it and nothing read.
bool Preferences::named(const Record& key) { return !key.value(kClsid).toText().trimmed().isEmpty(); }

// The name is checked before the table is touched, so an empty one never appends a row.
// findOrAppend leaves the wanted row current, and write then fills that row; the order cannot be
// changed.
bool Preferences::store(const Record& key, const Value& value, const Value& typeForce, const Value& dateKey)
{
    if (!named(key))
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table || !table->findOrAppend(key))
        return false;
    Record fields = valueFields(typeOf(value, typeForce), value);
    // Must come after valueFields, which fills the same column for type T. Plain variables pass a
    // null date and skip this.
    if (!dateKey.isNull())
        fields.insert(kDatetime, dateKey.toDateTime());   // the key wins over a date-time value
    fields.insert(QStringLiteral("timestamp"), DateTimes::now());
    return table->write(fields);
}

// The default is returned for an empty name, a closed table, a missing row and an unknown type
// letter alike, so a caller cannot tell these apart.
Value Preferences::fetch(const Record& key, const Value& defaultValue)
{
    if (!named(key))
        return defaultValue;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table || !table->find(key))
        return defaultValue;
    // The letter is trimmed and raised to upper case, so padding or case in the column does not
    // matter to the comparisons below.
    const QString type = table->field(QStringLiteral("type")).toText().trimmed().toUpper();
    if (type == QLatin1String("I"))
        return Value(table->field(QStringLiteral("integer")).toInt());
    if (type == QLatin1String("N"))
        return Value(table->field(QStringLiteral("number")).toDecimal());
    if (type == QLatin1String("Y"))
        return Value(table->field(QStringLiteral("currency")).toCurrency());
    if (type == QLatin1String("L"))
        return Value(table->field(QStringLiteral("logical")).toBool());
    if (type == QLatin1String("D"))
        return Value(table->field(QStringLiteral("date")).toDate());
    if (type == QLatin1String("T"))
        return Value(table->field(kDatetime).toDateTime());
    // Blanks at both ends are dropped: "  ab " is read as "ab".
    if (type == QLatin1String("C"))
        return Value(table->field(QStringLiteral("text")).toText().trimmed());
    return defaultValue;
}

bool Preferences::LocalSet(const QString& name, const Value& value, const Value& typeForce, const Value& user)
{
    return store(variableKey(name, user), value, typeForce, Value());
}

Value Preferences::LocalGet(const QString& name, const Value& defaultValue, const Value& user)
{
    return fetch(variableKey(name, user), defaultValue);
}

// The empty type argument leaves the type to the value. The global name is non-empty text, so
// userOf takes it as given instead of the current user.
bool Preferences::GlobalSet(const QString& name, const Value& value)
{
    return LocalSet(name, value, Value(), PreferenceTable::kGlobalUser);
}

Value Preferences::GlobalGet(const QString& name, const Value& defaultValue)
{
    return LocalGet(name, defaultValue, PreferenceTable::kGlobalUser);
}

bool Preferences::DateLocalSet(const Value& date, const QString& name, const Value& value, const Value& typeForce,
                               const Value& user)
{
    if (!isDateKey(date))
        return false;
    return store(datedKey(date, name, user), value, typeForce, date);
}

Value Preferences::DateLocalGet(const Value& date, const QString& name, const Value& defaultValue, const Value& user)
{
    if (!isDateKey(date))
        return defaultValue;
    return fetch(datedKey(date, name, user), defaultValue);
}

bool Preferences::DateGlobalSet(const Value& date, const QString& name, const Value& value)
{
    return DateLocalSet(date, name, value, Value(), PreferenceTable::kGlobalUser);
}

Value Preferences::DateGlobalGet(const Value& date, const QString& name, const Value& defaultValue)
{
    return DateLocalGet(date, name, defaultValue, PreferenceTable::kGlobalUser);
}

// Tests the name itself because it does not pass through store. The row belongs to the current
// user, and the kind 7 in the key keeps it apart from rows of another kind with the same
// identifier.
bool Preferences::SaveQueryPref(const QString& name, const QueryParameters& parameters)
{
    if (name.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table || !table->findOrAppend({{kUser, globals().userid}, {kClsid, name}, {kObjtype, int(Query)}}))
        return false;
    // All six parameters go in one write, under one row lock, and without a type letter.
    return table->write({{QStringLiteral("datemin"), parameters.datemin},
                         {QStringLiteral("datemax"), parameters.datemax},
                         {QStringLiteral("ownerid"), parameters.ownerid},
                         {QStringLiteral("custid"), parameters.custid},
                         {QStringLiteral("groupid"), parameters.groupid},
                         {QStringLiteral("itemid"), parameters.itemid}});
}

// On false the caller's parameters are left untouched, so values set beforehand serve as defaults.
bool Preferences::ReadQueryPref(const QString& name, QueryParameters& parameters)
{
    if (name.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table || !table->find({{kUser, globals().userid}, {kClsid, name}, {kObjtype, int(Query)}}))
        return false;
    // Once a row is found all six members are overwritten, blank ones included. The texts are not
    // trimmed here, unlike those of fetch.
    parameters.datemin = table->field(QStringLiteral("datemin")).toDate();
    parameters.datemax = table->field(QStringLiteral("datemax")).toDate();
    parameters.ownerid = table->field(QStringLiteral("ownerid")).toText();
    parameters.custid = table->field(QStringLiteral("custid")).toText();
    parameters.groupid = table->field(QStringLiteral("groupid")).toText();
    parameters.itemid = table->field(QStringLiteral("itemid")).toText();
    return true;
}
