/*
 * Records entered values with a use count in a DBF table and returns them by frequency. put()
 * raises the count of a known pair of field and text or appends a new one; get() filters by field,
 * sorts and also keeps the result for values() and count(). Each call opens the table afresh, so
 * nothing but the last result is held between calls.
 */
#include "ui/controls/mru.h"

#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

QString fitted(const QString& text, int width)
{
    // Cut to the column width and stripped of trailing blanks, a key compares equal to what the
    // fixed-width column gives back: a 25-character field name matches by its first 20 characters.
    QString t = text.left(width);
    while (t.endsWith(QChar(' ')))
        t.chop(1);
    return t;
}

QString stored(const DbfTable& table, qint64 record, const char* field)
{
    // The width of 1000 exceeds both text columns, so here only the trailing blanks go.
    return fitted(table.value(record, QString::fromLatin1(field)).toText(), 1000);
}

}   // namespace

// Only the path is worked out here, from the current folder at this moment; put() and get() create
// the table when it is missing.
Mru::Mru(const QString& folder)
    : m_path(QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(QStringLiteral("MRU.DBF")))
{
}

bool Mru::ensureTable()
{
    if (QFile::exists(m_path))
        return true;
    DbfTable table;
    return table.create(m_path,
                        {DbfField::make(QStringLiteral("FIELD"), 'C', kFieldWidth),
                         DbfField::make(QStringLiteral("TEXT"), 'C', kTextWidth),
                         DbfField::make(QStringLiteral("USAGE"), 'I')});
}

bool Mru::put(const QString& field, const QString& text)
{
    const QString key = fitted(field, kFieldWidth);
    const QString value = fitted(text, kTextWidth);
    // The blank check comes first, so an empty entry does not even create the table.
    if (value.trimmed().isEmpty() || !ensureTable())
        return false;
    DbfTable table;
    if (!table.open(m_path))
        return false;
    const int usageField = table.fieldIndex(QStringLiteral("USAGE"));
    bool found = false;
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        if (table.isDeleted(r) || stored(table, r, "FIELD") != key || stored(table, r, "TEXT") != value)
            continue;
        found = true;
        table.setValue(r, usageField, Value(table.value(r, usageField).toInt() + 1));
    }
    if (!found)
        table.appendRecord({Value(key), Value(value), Value(0)});
    return table.save();
}

QStringList Mru::get(const QString& field)
{
    m_values.clear();
    const QString key = fitted(field, kFieldWidth);
    DbfTable table;
    if (!ensureTable() || !table.open(m_path))
        return m_values;
    QList<QPair<qint64, QString>> rows;
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        if (!table.isDeleted(r) && stored(table, r, "FIELD") == key)
            rows.append({table.value(r, QStringLiteral("USAGE")).toInt(), stored(table, r, "TEXT")});
    }
    // The stable sort leaves values with equal counts in record order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < rows.size(); ++i) {
        // Ties with the last value inside the limit are kept. With a limit of 2 and counts 5, 3,
        // 3, 1 the third value stays and the fourth ends the loop.
        if (i >= m_displayCount && rows[i].first != rows[m_displayCount - 1].first)
            break;
        m_values.append(rows[i].second);
    }
    return m_values;
}

int Mru::usage(const QString& field, const QString& text)
{
    DbfTable table;
    if (!table.open(m_path))
        return -1;
    for (qint64 r = 0; r < table.recordCount(); ++r)
        if (stored(table, r, "FIELD") == fitted(field, kFieldWidth)
            && stored(table, r, "TEXT") == fitted(text, kTextWidth))
            return int(table.value(r, QStringLiteral("USAGE")).toInt());
    // A result of -1 means no table or no such pair, while 0 is a value recorded once.
    return -1;
}
