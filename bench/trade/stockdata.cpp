/*
 * Fills groups, items, supply headers and supply lines in that order, each by its own bulk insert
 * that must finish before the next starts. Keys and prices come from the loop counters, so every
 * run gives the same rows. The trade measures work an item key back from a batch number and rely
 * on the numbering used here.
 */
#include "stockdata.h"

#include "bulkinserter.h"
#include "engine/database.h"

#include <QDate>

namespace {

constexpr qint64 kUnit = 10000;   // stored ten-thousandths

}   // namespace

// Lets a caller store the reason and return false in one statement.
bool StockData::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool StockData::generate(qint64 supplyLines)
{
    m_lines = supplyLines;
    const QSqlDatabase connection = m_db.connection();
    BulkInserter parts(connection, QStringLiteral("Part"), {"groupid", "name"});
    for (int g = 1; g <= kGroups; ++g)
        parts.add({QStringLiteral("G%1").arg(g, 3, 10, QChar('0')), QStringLiteral("Группа %1").arg(g)});
    if (!parts.finish())
        return fail(parts.error());
    BulkInserter items(connection, QStringLiteral("Item"),
                       {"itemid", "name", "groupid", "unit", "Nds", "Price1", "Minprice"});
    // Groups run from G001 to G020: item 19 is in G020, item 20 in G001.
    for (int i = 1; i <= kItems; ++i)
        items.add({itemKey(i), QStringLiteral("Товар %1").arg(i),
                   QStringLiteral("G%1").arg(i % kGroups + 1, 3, 10, QChar('0')), QStringLiteral("шт"), 20 * kUnit,
                   (100 + i % 900) * kUnit, 0});
    if (!items.finish())
        return fail(items.error());
    // Rounds up, so 25 lines get 3 supplies and the last holds 5.
    const qint64 supplies = (supplyLines + kLinesPerSupply - 1) / kLinesPerSupply;
    BulkInserter headers(connection, QStringLiteral("Supply"), {"docid", "number", "date", "name", "doctype", "total"});
    // Spreads the dates evenly; the last supply falls 365 days after the first of January.
    for (qint64 s = 1; s <= supplies; ++s)
        headers.add({supplyKey(s), s, QDate(2024, 1, 1).addDays(s * 365 / supplies).toString(Qt::ISODate),
                     QStringLiteral("Поставщик"), 2, 1000 * kUnit});
    if (!headers.finish())
        return fail(headers.error());
    BulkInserter lines(connection, QStringLiteral("SupData"),
                       {"docid", "itemid", "batch", "amount", "price", "summa", "remainder", "ship"});
    for (qint64 l = 0; l < supplyLines; ++l) {
        const qint64 price = (50 + l % 500) * kUnit;
        lines.add({supplyKey(l / kLinesPerSupply + 1), itemKey(l % kItems + 1), l + 1, remainderUnits() * kUnit, price,
                   remainderUnits() * price, remainderUnits() * kUnit, 0});
    }
    if (!lines.finish())
        return fail(lines.error());
    // Refreshes the planner's statistics after the bulk load, before anything is timed.
    if (m_db.kind() == SqlBackend::Kind::PostgreSQL
        && !m_db.run(QStringLiteral("ANALYZE \"Part\", \"Item\", \"Supply\", \"SupData\"")))
        return fail(m_db.lastError());
    return true;
}
