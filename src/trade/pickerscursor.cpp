/*
 * Walks a table through a private Table object, so that moving it leaves the shared work area
 * where it was. The constructor opens the table, sets the order and goes to the first row; a
 * failure leaves m_table null, and the moves then answer false. With a scope field set, goTop
 * seeks the key and skip runs until inScope fails, which relies on the order keeping the rows of
 * one key together.
 */
#include "trade/pickerscursor.h"

#include "app/workareas.h"
#include "engine/table.h"

namespace {

// The counter gives every cursor a different alias ("_pick1", "_pick2"), so two open at once do
// not share a name.
QString freshAlias()
{
    static int counter = 0;
    return QStringLiteral("_pick%1").arg(++counter);
}

}   // namespace

PickersCursor::PickersCursor(const QString& tableName, const QString& order, const QString& scopeField,
                             const Value& scopeKey)
    : m_scopeField(scopeField), m_scopeKey(scopeKey)
{
    Database* db = WorkAreas::instance().database();
    if (!db)
        return;
    auto table = std::make_unique<Table>(*db, tableName, freshAlias());
    if (!table->isValid() || !table->setOrder(order))
        return;
    // Assigned after both checks, so a non-null m_table means the table is open and in the
    // requested order.
    m_table = std::move(table);
    goTop();
}

PickersCursor::~PickersCursor() = default;

bool PickersCursor::inScope() const
{
    if (m_scopeField.isEmpty())
        return true;
    return m_table->field(m_scopeField).toText().trimmed() == m_scopeKey.toText().trimmed();
}

// The null test has to come first, since inScope dereferences m_table.
bool PickersCursor::onRow() const { return m_table && m_table->recNo() > 0 && !m_table->eof() && inScope(); }

bool PickersCursor::goTop()
{
    if (!m_table)
        return false;
    if (m_scopeField.isEmpty())
        m_table->goTop();
    else
        m_table->seek(m_scopeKey);
    return onRow();
}

bool PickersCursor::skip()
{
    if (!m_table || !onRow())
        return false;
    m_table->skip(1);
    return onRow();
}

bool PickersCursor::startOn(const QString& keyField, const Value& key)
{
    if (!m_table)
        return false;
    // onRow rejects a row that locate found outside the scope; that case and a blank key both fall
    // through to the top.
    if (!key.toText().trimmed().isEmpty() && m_table->locate(Record {{keyField, key}}) && onRow())
        return true;
    goTop();
    return false;
}

Value PickersCursor::field(const QString& name) const { return onRow() ? m_table->field(name) : Value(); }

QList<Record> PickersCursor::rows()
{
    QList<Record> all;
    for (bool more = goTop(); more; more = skip())
        all.append(m_table->record());
    // The loop ends past the last row of the scope, so the cursor is put back on the first.
    goTop();
    return all;
}
