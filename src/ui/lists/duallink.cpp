/*
 * Keeps a temporary copy of the child rows that match the master's key, and translates between
 * copy and child by the record number stored in each copied row. followMaster() compares keys,
 * refills through fill() and then restores the position; moveChild() and findChild() carry the
 * current row in either direction. After a failed fill m_filled is false, so the next call tries
 * again even when the key is the same.
 */
#include "ui/lists/duallink.h"

#include "engine/sqlbackend.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "engine/transactionguard.h"

DualLink::DualLink(Table& master, Table& child, const QString& relation, const QString& order)
    : m_master(master), m_child(child), m_relation(relation.trimmed()), m_order(order.trimmed())
{
    // If either table lacks the relation field, m_copy stays null: rows() returns null and the
    // moving methods return false.
    if (!master.schema().field(m_relation) || !child.schema().field(m_relation))
        return;
    QList<FieldSchema> fields = child.schema().fields();
    fields << FieldSchema(kSourceRow, FieldSchema::Type::Integer);
    // The child's own tags: its headers sort and its columns seek as in any list.
    m_copy = TempCursor::create(child.alias(), fields, child.database().tags(child.name()));
    if (m_copy && !m_order.isEmpty())
        m_copy->setOrder(m_order);
}

DualLink::~DualLink() = default;

Table* DualLink::rows() const { return m_copy.get(); }

Value DualLink::masterKey() const
{
    if (m_master.recNo() <= 0 || m_master.eof())
        return Value();
    return m_master.field(m_relation);
}

bool DualLink::followMaster(bool reread)
{
    if (!m_copy)
        return false;
    const Value key = masterKey();
    if (m_filled && !reread && key == m_key)
        return false;
    // Both the standing row and the key comparison are taken before the refill, because fill()
    // empties the copy and m_key is overwritten below.
    const qint64 standing = m_copy->recNo() > 0 && !m_copy->eof() ? m_copy->field(kSourceRow).toInt() : 0;
    const bool sameKey = m_filled && key == m_key;
    m_key = key;
    m_filled = fill();
    if (!(sameKey && standOnSource(standing)))
        m_copy->goTop();
    return m_filled;
}

bool DualLink::fill()
{
    Database& db = m_copy->database();
    // A master without a current row has no child rows at all.
    const QList<Table::LinkedRow> found =
        m_key.isNull() ? QList<Table::LinkedRow>() : m_child.rowsWhere(m_relation, m_key);
    // Emptying and refilling are committed together, and a failure at any step reports the copy as
    // not filled.
    TransactionGuard transaction(db);
    if (!transaction || !m_copy->zap())
        return false;
    for (const Table::LinkedRow& row : found) {
        Record values = row.values;
        values.insert(kSourceRow, Value(row.recno));
        if (!m_copy->append(values))
            return false;
    }
    return transaction.commit();
}

bool DualLink::standOnSource(qint64 recno)
{
    if (recno <= 0)
        return false;
    // The search may leave the copy on another row, so a miss puts it back where it stood.
    const qint64 before = m_copy->recNo();
    if (m_copy->locate(Record {{kSourceRow, Value(recno)}}))
        return true;
    if (before > 0)
        m_copy->standOn(before);
    return false;
}

bool DualLink::moveChild()
{
    if (!m_copy || m_copy->recNo() <= 0 || m_copy->eof())
        return false;
    return m_child.goTo(m_copy->field(kSourceRow).toInt());
}

bool DualLink::findChild()
{
    if (!m_copy || m_child.recNo() <= 0 || m_child.eof())
        return false;
    return standOnSource(m_child.recNo());
}
