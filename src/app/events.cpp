/*
 * Keeps a table of operation codes, each leading to a method, a caption and a flag. Load reads a
 * section key by key, parses each value and passes it through Add, so entries from the profile
 * obey the same rules as those added in code. The table is never empty: a single blank row with
 * code 0 stands for "no entries", and Add and Remove both keep it so.
 */
#include "app/events.h"

#include "core/globals.h"
#include "core/profile.h"

#include <QStringList>

Events::Events(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Events"));
    Clear();
}

void Events::Clear() { m_rows = {Row {}}; }

bool Events::isBlank() const { return m_rows.size() == 1 && m_rows.first() == Row {}; }

std::optional<int> Events::codeOf(const Value& value)
{
    // Zero is refused because it marks the blank row; fractions and values that are not numeric
    // are refused as well.
    if (!value.isNumeric() || !value.toDecimal().isWhole() || value.toDecimal().isZero())
        return std::nullopt;
    return int(value.toInt());
}

int Events::codeOfKey(const QString& key)
{
    const Decimal number = Decimal::leadingNumber(key, globals().point);
    // A key that reads as a fraction gives 0, which parseEntry then rejects.
    return number.isWhole() ? int(number.toInt64()) : 0;
}

std::optional<Events::Row> Events::parseEntry(int code, const QString& value)
{
    // Empty parts are dropped before the fields are counted, so a blank holds a place: "Show; ;ON"
    // sets the flag, while "Show;;ON" makes ON the caption.
    const QStringList fields = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (code == 0 || fields.isEmpty() || fields.first().trimmed().isEmpty())
        return std::nullopt;
    Row row;
    row.code = code;
    row.method = fields.first().trimmed();
    row.description = fields.value(1).trimmed();
    const QString flag = fields.value(2).trimmed().toUpper();
    row.alwaysAsks = flag.startsWith(QLatin1String("ON")) || flag.startsWith(QLatin1String("YES"))
        || flag.startsWith(QLatin1String("TRUE"));
    return row;
}

void Events::Load()
{
    Clear();
    QStringList keys;
    if (localevents)
        Profiles::GetLocalSection(keys, QStringLiteral("Events"));
    else
        Profiles::GetGlobalSection(keys, QStringLiteral("Events"));
    for (const QString& key : keys) {
        // A bad key or value skips just that entry, and the loop goes on.
        const int code = codeOfKey(key);
        const Value text = localevents ? Profiles::GetLocalProfile(QStringLiteral("Events"), key, Value(QString()))
                                       : Profiles::GetGlobalProfile(QStringLiteral("Events"), key, Value(QString()));
        if (const std::optional<Row> row = parseEntry(code, text.toText()))
            Add(Value(row->code), Value(row->method), Value(row->description), Value(row->alwaysAsks));
    }
}

bool Events::Add(const Value& nopcode, const Value& cmethod, const Value& cdescription, const Value& lskiptop)
{
    const std::optional<int> code = codeOf(nopcode);
    if (!code || !cmethod.isText() || cmethod.toText().trimmed().isEmpty())
        return false;
    // The first row with a code wins; a duplicate is refused and leaves the table as it was.
    for (const Row& row : m_rows) {
        if (row.code == *code)
            return false;
    }
    Row row {*code, cmethod.toText().trimmed(), cdescription.isText() ? cdescription.toText() : QString(),
             lskiptop.toBool()};
    // The table always holds a row; the first real code takes the place of the blank one.
    if (isBlank())
        m_rows.first() = row;
    else
        m_rows.append(row);
    return true;
}

void Events::Remove(const Value& xwhat)
{
    int found = -1;
    for (int i = 0; i < m_rows.size() && found < 0; ++i) {
        const Row& row = m_rows.at(i);
        if (xwhat.isText()) {
            // The given text must begin with the row's method, ignoring case: "show(1)" finds
            // "Show", but "Sh" does not. The blank row's empty method matches any text, which
            // merely resets it below.
            if (xwhat.toText().toUpper().startsWith(row.method.toUpper()))
                found = i;
        } else if (xwhat.isNumeric() && xwhat.toDecimal() == Decimal::fromInt(row.code)) {
            found = i;
        }
    }
    if (found < 0)
        return;
    // The last row is blanked instead of removed, which keeps the one-row minimum that isBlank
    // relies on.
    if (m_rows.size() > 1)
        m_rows.removeAt(found);
    else
        m_rows[found] = Row {};
}

bool Events::GetEvent(const Value& nopcode, QString& method, QString& description, bool& alwaysAsks) const
{
    const std::optional<int> code = codeOf(nopcode);
    if (!code)
        return false;
    for (const Row& row : m_rows) {
        // On false the three results are left untouched.
        if (row.code == *code && !row.method.isEmpty()) {
            method = row.method;
            description = row.description;
            alwaysAsks = row.alwaysAsks;
            return true;
        }
    }
    return false;
}
