/*
 * Looks up an item by its trimmed key among rows not marked deleted, and folds the search for its
 * batch's supply line into the same statement as a subquery. Where several rows match, the lowest
 * record number wins, for the item and the supply line alike.
 */
#include "trade/itemfacts.h"

#include "engine/database.h"

std::optional<ItemFacts> ItemFacts::find(Database& db, const QString& itemid, qint64 batch)
{
    const QString key = itemid.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const Sql batchRow = batch == 0
        ? Sql("0")
        : Sql::format(
            "(SELECT d.%1 FROM %2 d WHERE d.%3 = %4 AND d.%5 = 0 ORDER BY d.%1 LIMIT 1)",
            {Sql::id("_recno"), Sql::id("SupData"), Sql::id("batch"), Sql::integer(batch), Sql::id("_deleted")});
    const std::optional<QVariantList> row =
        db.firstRow(Sql::format("SELECT i.%1, i.%2, i.%3, %4 FROM %5 i WHERE i.%6 = %7 AND i.%8 = 0 "
                                "ORDER BY i.%9 LIMIT 1",
                                {Sql::id("name"), Sql::id("unit"), Sql::id("unlimited"), batchRow, Sql::id("Item"),
                                 Sql::id("itemid"), Sql::text(key), Sql::id("_deleted"), Sql::id("_recno")}));
    if (!row || row->isEmpty())
        return std::nullopt;
    ItemFacts facts;
    facts.name = row->at(0).toString().trimmed();
    facts.unit = row->at(1).toString().trimmed();
    facts.unlimited = row->at(2).toLongLong() != 0;
    // The subquery gives NULL when no live supply line has the batch; that becomes 0, the same
    // value as when no batch was asked for.
    facts.batchRow = row->at(3).isNull() ? 0 : row->at(3).toLongLong();
    return facts;
}
