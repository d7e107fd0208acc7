/*
 * Finds one live item by its trimmed key in a single statement, together with the row number of
 * the first live row of a batch. Values are bound while the text is built, so building order is
 * binding order.
 */
#include "trade/supplyitemfacts.h"

#include "trade/supplysql.h"

std::optional<ItemFacts> ItemFacts::find(Database& db, const QString& itemid, qint64 batch)
{
    const QString key = itemid.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    using Q = SupplySql;
    SupplySql sql(db);
    // The batch is bound here, before the key, because its placeholder stands in the select list,
    // ahead of the one in WHERE.
    const QString batchRow = batch == 0
        ? QStringLiteral("0")
        : QStringLiteral("(SELECT d.%1 FROM %2 d WHERE d.%3 = %4 AND d.%5 = 0 ORDER BY d.%1 LIMIT 1)")
              .arg(Q::q("_recno"), Q::q("SupData"), Q::q("batch"), sql.integer(batch), Q::q("_deleted"));
    const std::optional<QVariantList> row =
        sql.first(QStringLiteral("SELECT i.%1, i.%2, i.%3, %4 FROM %5 i WHERE i.%6 = %7 AND i.%8 = 0 "
                                 "ORDER BY i.%9 LIMIT 1")
                      .arg(Q::q("name"), Q::q("unit"), Q::q("unlimited"), batchRow, Q::q("Item"), Q::q("itemid"),
                           sql.text(key), Q::q("_deleted"), Q::q("_recno")));
    if (!row || row->isEmpty())
        return std::nullopt;
    ItemFacts facts;
    facts.name = row->at(0).toString().trimmed();
    facts.unit = row->at(1).toString().trimmed();
    facts.unlimited = row->at(2).toLongLong() != 0;
    // Null means the batch has no live row; it becomes 0, the same as when no batch was asked for.
    facts.batchRow = row->at(3).isNull() ? 0 : row->at(3).toLongLong();
    return facts;
}
