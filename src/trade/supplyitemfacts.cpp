#include "trade/supplyitemfacts.h"

#include "trade/supplysql.h"

std::optional<ItemFacts> ItemFacts::find(Database& db, const QString& itemid)
{
    const QString key = itemid.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    SupplySql sql(db);
    auto query = sql.run(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = %6 AND %7 = 0 ORDER BY %8 LIMIT 1")
                             .arg(SupplySql::q("name"), SupplySql::q("unit"), SupplySql::q("unlimited"),
                                  SupplySql::q("Item"), SupplySql::q("itemid"), sql.text(key),
                                  SupplySql::q("_deleted"), SupplySql::q("_recno")));
    if (!query || !query->next())
        return std::nullopt;
    ItemFacts facts;
    facts.name = query->value(0).toString().trimmed();
    facts.unit = query->value(1).toString().trimmed();
    facts.unlimited = query->value(2).toLongLong() != 0;
    return facts;
}
