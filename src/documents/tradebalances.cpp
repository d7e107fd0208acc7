/*
 * Computes the balances of every customer, item or batch with one SQL statement per kind.
 * Customers and items stack signed rows of key `k` and value `v`, which grouped sums per key;
 * batches have one source and group themselves. In each case read turns the rows into a hash of
 * raw currency amounts. The conditions mirror those of TradeRules for a single key, so a change on
 * one side must be made on the other.
 */
#include "documents/tradebalances.h"

#include "engine/database.h"
#include "engine/sql.h"

namespace {

Sql id(const char* name) { return Sql::id(QString::fromLatin1(name)); }
Sql id(const char* qualifier, const char* name)
{
    return Sql::id(QString::fromLatin1(qualifier), QString::fromLatin1(name));
}

Sql live(const char* qualifier) { return Sql::format("%1 = 0", {id(qualifier, "_deleted")}); }

// Dated before the bound: an empty date lies before every date.
Sql datedBefore(const Sql& column, const QDate& bound)
{
    return Sql::format("(%1 IS NULL OR %1 < %2)", {column, Sql::date(bound)});
}

// A header table's `total` per customer, signed, over the live documents not archived
// dated before the bound.
Sql totals(const char* table, const char* sign, const QDate& bound, const Sql& extra = Sql())
{
    // The sign is spliced in before the column, giving "-h.total" or "h.total", so one SUM can
    // both add and subtract. The extra condition must bring its own leading " AND".
    return Sql::format("SELECT h.%1 AS k, %2h.%3 AS v FROM %4 h WHERE %5 AND %6 AND h.%7 = 0%8",
                       {id("custid"), Sql(sign), id("total"), Sql::id(QString::fromLatin1(table)),
                        datedBefore(id("h", "date"), bound), live("h"), id("archive"), extra});
}

// A line table's quantities per item, signed, whose live header of a counted type is
// dated before the bound.
Sql quantities(const char* lines, const char* header, const char* sign, int excludedType, const QDate& bound)
{
    return Sql::format("SELECT d.%1 AS k, %2d.%3 AS v FROM %4 d JOIN %5 h ON h.%6 = d.%6 "
                       "WHERE %7 AND %8 AND %9 AND h.%10 <> %11 AND h.%12 = 0",
                       {id("itemid"), Sql(sign), id("amount"), Sql::id(QString::fromLatin1(lines)),
                        Sql::id(QString::fromLatin1(header)), id("docid"), live("d"), live("h"),
                        datedBefore(id("h", "date"), bound), id("doctype"), Sql::integer(excludedType), id("archive")});
}

Sql grouped(const Sql& rows)
{
    // COALESCE gives 0 for a key whose values are all NULL, and the cast yields the whole number
    // that read expects.
    return Sql::format("SELECT k, CAST(COALESCE(SUM(v), 0) AS BIGINT) FROM (%1) m GROUP BY k", {rows});
}

// The unnamed pointer only selects the overload by key type, since C++ cannot overload on the
// return type.
QString keyOf(const QVariant& value, const QString*) { return value.toString(); }
qint64 keyOf(const QVariant& value, const qint64*) { return value.toLongLong(); }

}   // namespace

template <typename Key> std::optional<QHash<Key, Currency>> TradeBalances::read(const Sql& sql)
{
    std::optional<QSqlQuery> query = m_db.run(sql);
    // Nullopt marks a failed query; a query without rows gives an empty hash instead.
    if (!query)
        return std::nullopt;
    QHash<Key, Currency> balances;
    while (query->next())
        balances.insert(keyOf(query->value(0), static_cast<const Key*>(nullptr)),
                        Currency::fromRaw(query->value(1).toLongLong()));
    return balances;
}

std::optional<QHash<QString, Currency>> TradeBalances::customers(const QDate& bound)
{
    // The opening debt is the customer's first live row's, as a repeated key reads it.
    Sql rows = Sql::format("SELECT c.%1 AS k, c.%2 AS v FROM %3 c WHERE %4 AND c.%5 IN "
                           "(SELECT MIN(f.%5) FROM %3 f WHERE %6 GROUP BY f.%1)",
                           {id("custid"), id("saldo"), id("Customer"), live("c"), id("_recno"), live("f")});
    // Without a valid bound the opening debt stands alone. Otherwise an opening 100, supplies 30,
    // invoices 50, orders 20 and payments 10 give 100 - 30 + 50 - 20 + 10 = 110.
    if (bound.isValid()) {
        rows += " UNION ALL " + totals("Supply", "-", bound, Sql::format(" AND h.%1 <> 1", {id("doctype")}));
        rows += " UNION ALL " + totals("Invoice", "", bound);
        rows += " UNION ALL " + totals("Order", "-", bound);
        rows += " UNION ALL " + totals("Payment", "", bound);
    }
    return read<QString>(grouped(rows));
}

std::optional<QHash<QString, Currency>> TradeBalances::items(const QDate& bound)
{
    // No document lies before an empty bound, so this is a successful answer in which each item's
    // balance is 0.
    if (!bound.isValid())
        return QHash<QString, Currency>();
    // Supplies add and invoices subtract: 10 in and 3 out leave 7. UNION ALL matters, as a plain
    // UNION would merge two lines with the same item and quantity and lose one.
    return read<QString>(grouped(quantities("SupData", "Supply", "", 4, bound) + " UNION ALL "
                                 + quantities("InvData", "Invoice", "-", 5, bound)));
}

std::optional<QHash<qint64, Currency>> TradeBalances::batchSales()
{
    // Batch 0 means no batch and is left out, just as GetBatchSales answers 0 for it.
    return read<qint64>(Sql::format(
        "SELECT d.%1, CAST(COALESCE(SUM(d.%2), 0) AS BIGINT) FROM %3 d JOIN %4 h ON "
        "h.%5 = d.%5 WHERE %6 AND %7 AND h.%8 = 0 AND d.%1 <> 0 GROUP BY d.%1",
        {id("batch"), id("amount"), id("InvData"), id("Invoice"), id("docid"), live("d"), live("h"), id("archive")}));
}
