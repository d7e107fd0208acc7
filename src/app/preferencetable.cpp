/*
 * Gives access to the open CONFIG table one row at a time. A factory yields an object only when
 * the table can be used; find or findOrAppend then sets the current row, on which field and write
 * act, so a search must come first. The object holds only a pointer to the table.
 */
#include "app/preferencetable.h"

#include "app/workareas.h"
#include "core/globals.h"
#include "engine/table.h"

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}   // namespace

std::optional<PreferenceTable> PreferenceTable::forReading()
{
    Table* table = WorkAreas::instance().table(kAlias);
    if (!table)
        return std::nullopt;
    return PreferenceTable(table);
}

std::optional<PreferenceTable> PreferenceTable::forWriting()
{
    Table* table = WorkAreas::instance().table(kAlias);
    if (!table || table->isReadOnly())
        return std::nullopt;
    return PreferenceTable(table);
}

// A text of blanks counts as empty and gives the current user.
QString PreferenceTable::userOf(const Value& user)
{
    if (user.isText() && !withoutTrailingBlanks(user.toText()).isEmpty())
        return user.toText();
    return globals().userid;
}

// Used for searching and appending alike, so a row appended for "ab  " is found again by "ab".
Record PreferenceTable::normalised(const Record& key)
{
    Record result;
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        result.insert(it.key(), it.value().isText() ? Value(withoutTrailingBlanks(it.value().toText())) : it.value());
    return result;
}

bool PreferenceTable::find(const Record& key)
{
    // The first matching row in record order, whatever order another caller set.
    const QString order = m_table->order();
    // Read before the order is cleared, so that both can be put back, also when nothing is found.
    const bool descending = m_table->isDescending();
    if (!order.isEmpty())
        m_table->setOrder(QString());
    const bool found = m_table->locate(normalised(key));
    if (!order.isEmpty())
        m_table->setOrder(order, descending);
    return found;
}

bool PreferenceTable::findOrAppend(const Record& key) { return find(key) || m_table->append(normalised(key)); }

bool PreferenceTable::write(const Record& values)
{
    if (!m_table->lockRow())
        return false;
    // The result is held so that the lock is released even when the write fails.
    const bool written = m_table->replace(values);
    m_table->unlockRow();
    return written;
}

Value PreferenceTable::field(const QString& name) const { return m_table->field(name); }
