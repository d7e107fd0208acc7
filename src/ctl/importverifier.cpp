/*
 * Checks an imported database against the old folder and returns the differences as texts. Row
 * counts are compared first, then customer, item and batch balances, and last come the integrity
 * rules of the new database itself. The steps append to one shared list, and a query that fails
 * becomes an entry in it, so one unreadable table does not stop the other checks.
 */
#include "ctl/importverifier.h"

#include "ctl/oldbalances.h"
#include "ctl/oldfolder.h"
#include "documents/tradebalances.h"
#include "engine/database.h"
#include "trade/integritycheck.h"

namespace {

// Later than any document: every dated and undated document counts.
const QDate kAfterAll(9999, 12, 31);

// Four decimals show a difference of a single ten-thousandth, which a shorter format would print
// as two equal amounts.
QString amount(Currency value) { return value.toFixed(4); }

}   // namespace

QStringList ImportVerifier::differences()
{
    QStringList found;
    compareCounts(found);
    compareBalances(found);
    for (const QString& broken : IntegrityCheck(m_db).differences())
        found << QStringLiteral("Проверка целостности: ") + broken;
    return found;
}

// Deleted rows are compared too, because the import carries them over with their marks. 10 rows
// with 2 deleted on one side and 10 with 3 on the other is a difference although the totals agree.
void ImportVerifier::compareCounts(QStringList& found)
{
    for (const OldFolder::Table& table : m_folder.tables()) {
        const TableSchema* schema = m_db.schema(table.name);
        // A table the catalogue lacks is looked up under its lower-case name.
        const QString name = schema ? schema->name() : table.name.toLower();
        qint64 deleted = 0;
        for (qint64 r = 0; r < table.dbf->recordCount(); ++r)
            deleted += table.dbf->isDeleted(r) ? 1 : 0;
        // SUM over an empty table is NULL; COALESCE makes it 0, which matches an old table without
        // rows.
        const std::optional<QVariantList> row = m_db.firstRow(Sql::format(
            "SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM %2", {Sql::id(TableSchema::kDeleted), Sql::id(name)}));
        if (!row || row->size() < 2) {
            found << QStringLiteral("Таблица %1 не читается: %2").arg(name, m_db.lastError());
            continue;
        }
        const qint64 rows = row->at(0).toLongLong();
        const qint64 marked = row->at(1).toLongLong();
        if (rows != table.dbf->recordCount() || marked != deleted)
            found << QStringLiteral("Таблица %1: в старой папке строк %2 (удалённых %3), в новой %4 (удалённых %5)")
                         .arg(name)
                         .arg(table.dbf->recordCount())
                         .arg(deleted)
                         .arg(rows)
                         .arg(marked);
    }
}

// The old side drives both loops. A key the new side lacks reads as zero, so it is reported only
// when its old balance is not zero. If the new balances could not be read, the loop is skipped and
// that failure alone is listed.
void ImportVerifier::compareBalances(QStringList& found)
{
    const OldBalances old(m_folder);
    TradeBalances balances(m_db);
    // Each kind's balances of the new side in one grouped query, looked up by the old key.
    const auto customers = balances.customers(kAfterAll);
    if (!customers)
        found << QStringLiteral("Сальдо клиентов не читаются: ") + m_db.lastError();
    for (auto it = old.customers().cbegin(); customers && it != old.customers().cend(); ++it) {
        const Currency now = it.key().isEmpty() ? Currency() : customers->value(it.key());
        if (now != it.value())
            found << QStringLiteral("Клиент %1: сальдо в старой папке %2, в новой %3")
                         .arg(it.key(), amount(it.value()), amount(now));
    }
    const auto items = balances.items(kAfterAll);
    if (!items)
        found << QStringLiteral("Остатки товаров не читаются: ") + m_db.lastError();
    for (auto it = old.items().cbegin(); items && it != old.items().cend(); ++it) {
        const Currency now = it.key().isEmpty() ? Currency() : items->value(it.key());
        if (now != it.value())
            found << QStringLiteral("Товар %1: остаток в старой папке %2, в новой %3")
                         .arg(it.key(), amount(it.value()), amount(now));
    }
    compareBatches(old, balances, found);
}

void ImportVerifier::compareBatches(const OldBalances& old, TradeBalances& balances, QStringList& found)
{
    QHash<qint64, Currency> supplied;
    // Deleted lines and lines without a batch number are left out. In PostgreSQL the sum of a
    // BIGINT column is NUMERIC, so the cast brings it back to the whole raw units that fromRaw()
    // takes.
    auto query = m_db.run(Sql::format("SELECT %1, CAST(SUM(%2) AS BIGINT) FROM %3 WHERE %4 = 0 AND %1 <> 0 GROUP BY %1",
                                      {Sql::id(QStringLiteral("batch")), Sql::id(QStringLiteral("amount")),
                                       Sql::id(QStringLiteral("SupData")), Sql::id(TableSchema::kDeleted)}));
    while (query && query->next())
        supplied.insert(query->value(0).toLongLong(), Currency::fromRaw(query->value(1).toLongLong()));
    if (!query)
        found << QStringLiteral("Строки поставок не читаются: ") + m_db.lastError();
    const auto sales = balances.batchSales();
    if (!sales)
        found << QStringLiteral("Продажи партий не читаются: ") + m_db.lastError();
    for (auto it = old.batches().cbegin(); sales && it != old.batches().cend(); ++it) {
        const Currency now = supplied.value(it.key()) - sales->value(it.key());
        if (now != it.value())
            found << QStringLiteral("Партия %1: остаток в старой папке %2, в новой %3")
                         .arg(it.key())
                         .arg(amount(it.value()), amount(now));
        // Each old batch is struck off once compared, whether or not the amounts agreed, so that
        // the loop below does not report it a second time.
        supplied.remove(it.key());
    }
    // With old batches 1 and 2 and supply lines for 1, 2 and 5, only 5 is left here.
    for (auto it = supplied.cbegin(); it != supplied.cend(); ++it)
        found << QStringLiteral("Партия %1 есть только в новой папке").arg(it.key());
}
