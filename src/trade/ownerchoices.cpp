/*
 * Rebuilds the owner list by scanning the customer table through a Table object of its own and
 * keeping the rows with the owner bit. Keys are held as trimmed text whatever the field's type,
 * and the key type recorded beside them tells a caller how to turn them back.
 */
#include "trade/ownerchoices.h"

#include "app/workareas.h"
#include "engine/table.h"
#include "trade/customer.h"

void OwnerChoices::requery()
{
    // Cleared before the checks, so a missing database or table leaves an empty list instead of
    // stale entries.
    m_entries.clear();
    Database* db = WorkAreas::instance().database();
    if (!db)
        return;
    Table customers(*db, QStringLiteral("Customer"), QStringLiteral("_owners"));
    if (!customers.isValid())
        return;
    // The order the customer table's work area shows, when it is open.
    if (const Table* shared = WorkAreas::instance().table(QStringLiteral("Customer")))
        customers.setOrder(shared->order());
    const FieldSchema* key = customers.schema().field(QStringLiteral("custid"));
    // A missing custid field counts as text, the same as the member's initial value.
    m_keyType = key && !key->isText() ? QStringLiteral("N") : QStringLiteral("C");
    customers.scan([this](const Table& row) {
        if (Customer::hasBit(row.field(QStringLiteral("bits")), Customer::kOwnerBit)) {
            const Value id = row.field(QStringLiteral("custid"));
            m_entries.append({row.field(QStringLiteral("name")).toText().trimmed(),
                              id.isText() ? id.toText().trimmed() : QString::number(id.toInt())});
        }
        return true;
    });
}

int OwnerChoices::indexOf(const QString& key) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key.trimmed())
            return i;
    }
    return -1;
}
