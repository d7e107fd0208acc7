/*
 * Runs a fixed series of read-only queries over supplies, invoices, orders and payments and turns
 * each offending row into one line of text. differences() passes a single list through the checks,
 * which append to it, so the texts come out in the order of the calls. The checks don't depend on
 * one another, and a problem found by one doesn't stop the next.
 */
#include "trade/integritycheck.h"

#include "core/currency.h"
#include "engine/database.h"

namespace {

// Quantities are compared as raw integers, exactly; Currency is used only to print them.
QString amount(qint64 raw) { return Currency::fromRaw(raw).toDecimal().toShortest(); }

}   // namespace

QStringList IntegrityCheck::differences()
{
    QStringList found;
    remainders(found);
    repeatedBatches(found);
    orphanLines(QStringLiteral("SupData"), QStringLiteral("Supply"), found);
    orphanLines(QStringLiteral("InvData"), QStringLiteral("Invoice"), found);
    for (const char* table : {"Invoice", "Order", "Payment"})
        repeatedNumbers(QString::fromLatin1(table), found);
    return found;
}

void IntegrityCheck::remainders(QStringList& found)
{
    // Sold counts live lines of live invoices outside the archive; COALESCE makes it 0 for a batch
    // with no sales. Supply lines without a batch or a document are passed over.
    const Sql sql =
        Sql::format("SELECT d.batch, d.amount, d.remainder, COALESCE((SELECT SUM(l.amount) FROM %1 l JOIN %2 h "
                    "ON h.docid = l.docid WHERE l.batch = d.batch AND l._deleted = 0 AND h._deleted = 0 AND "
                    "h.archive = 0), 0) AS sold FROM %3 d WHERE d._deleted = 0 AND d.batch <> 0 AND d.docid <> '' "
                    "ORDER BY d.batch",
                    {Sql::id("InvData"), Sql::id("Invoice"), Sql::id("SupData")});
    auto query = m_db.run(sql);
    if (!query) {
        found << QStringLiteral("Запрос остатков партий не выполнен: ") + m_db.lastError();
        return;
    }
    while (query->next()) {
        const qint64 batch = query->value(0).toLongLong();
        // With 100 supplied and 30 sold the remainder must be 70; a stored 75 is reported.
        const qint64 expected = query->value(1).toLongLong() - query->value(3).toLongLong();
        const qint64 remainder = query->value(2).toLongLong();
        if (remainder != expected)
            found << QStringLiteral("Партия %1: остаток %2, а поставлено без продаж %3")
                         .arg(batch)
                         .arg(amount(remainder), amount(expected));
        // A separate test, since a negative remainder can agree with the sales: 10 supplied, 12
        // sold and -2 left passes the comparison above. A batch that breaks both rules gets two
        // texts.
        if (remainder < 0)
            found << QStringLiteral("Партия %1: остаток %2 меньше нуля").arg(batch).arg(amount(remainder));
    }
}

void IntegrityCheck::repeatedBatches(QStringList& found)
{
    // A batch number must belong to one live supply line. If two share it, remainders() subtracts
    // the batch's whole sales from each of them, so its differences for that batch can follow from
    // this one.
    auto query = m_db.run(Sql::format("SELECT batch, COUNT(*) FROM %1 WHERE _deleted = 0 AND batch <> 0 "
                                      "GROUP BY batch HAVING COUNT(*) > 1 ORDER BY batch",
                                      {Sql::id("SupData")}));
    while (query && query->next())
        found << QStringLiteral("Партия %1 выдана %2 раз")
                     .arg(query->value(0).toLongLong())
                     .arg(query->value(1).toLongLong());
}

void IntegrityCheck::orphanLines(const QString& lines, const QString& header, QStringList& found)
{
    // A header marked deleted counts as absent, so its live lines are listed. Lines with an empty
    // docid belong to no document and are skipped.
    auto query = m_db.run(Sql::format("SELECT d._recno, d.docid FROM %1 d WHERE d._deleted = 0 AND d.docid <> '' "
                                      "AND NOT EXISTS (SELECT 1 FROM %2 h WHERE h.docid = d.docid AND h._deleted = 0) "
                                      "ORDER BY d._recno",
                                      {Sql::id(lines), Sql::id(header)}));
    while (query && query->next())
        found << QStringLiteral("%1, строка %2: документ %3 не найден")
                     .arg(lines)
                     .arg(query->value(0).toLongLong())
                     .arg(query->value(1).toString().trimmed());
}

void IntegrityCheck::repeatedNumbers(const QString& table, QStringList& found)
{
    // Both forms give year and month, as in 2024-03: PostgreSQL formats the date, while elsewhere
    // the first seven characters of the stored text are taken.
    const Sql month =
        m_db.kind() == SqlBackend::Kind::PostgreSQL ? Sql("TO_CHAR(date, 'YYYY-MM')") : Sql("SUBSTR(date, 1, 7)");
    // Numbers may recur in another month or for another owner. Number 5 used by one owner on 1 and
    // 20 March gives one text with a count of 2. Zero numbers and undated documents are left out.
    auto query = m_db.run(Sql::format("SELECT ownerid, number, %1 AS month, COUNT(*) FROM %2 WHERE _deleted = 0 "
                                      "AND number <> 0 AND date IS NOT NULL GROUP BY ownerid, number, %1 "
                                      "HAVING COUNT(*) > 1 ORDER BY 1, 2, 3",
                                      {month, Sql::id(table)}));
    while (query && query->next())
        found << QStringLiteral("%1: номер %2 владельца %3 повторяется %4 раз в месяце %5")
                     .arg(table)
                     .arg(query->value(1).toLongLong())
                     .arg(query->value(0).toString().trimmed())
                     .arg(query->value(3).toLongLong())
                     .arg(query->value(2).toString());
}
