/*
 * Times three reports against hand-written SQL over the same generated rows. For each of two sizes
 * a fresh database is opened, filled with movements, headers and goods, and then each report and
 * its statement are run as a pair that answers row counts. The times are appended in the order of
 * the cases, and the growth lines read them back by that position. Failures travel up as -1 or
 * false and end the whole run.
 */
#include "cardmeasures.h"

#include "benchdatabase.h"
#include "benchrunner.h"
#include "bulkinserter.h"
#include "datagenerator.h"
#include "measurement.h"

#include "engine/tempcursor.h"
#include "reports/customercard.h"
#include "reports/itemcard.h"
#include "reports/lefts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Items are dealt over groups 1 to 40 by 1 + i % kGroups, so each group key an item names has a
// row in Part.
constexpr int kGroups = 40;

// The plain statements: the same rows as the builders, read and thrown away.
const char* const kCustomerCard = R"(
SELECT u.*, SUM(u.outgo - u.income) OVER (ORDER BY u.date, u.sortorder, u.number, u.docid) AS saldo FROM (
 SELECT h.docid, h.number, h.date, 1 AS sortorder, h.total AS income, 0 AS outgo FROM "Supply" h
  WHERE h.custid = ? AND h._deleted = 0 AND h.archive = 0 AND h.doctype <> 1
 UNION ALL SELECT h.docid, h.number, h.date, 2, 0, h.total FROM "Payment" h
  WHERE h.custid = ? AND h._deleted = 0 AND h.archive = 0
 UNION ALL SELECT h.docid, h.number, h.date, 3, 0, h.total FROM "Invoice" h
  WHERE h.custid = ? AND h._deleted = 0 AND h.archive = 0
 UNION ALL SELECT h.docid, h.number, h.date, 4, h.total, 0 FROM "Order" h
  WHERE h.custid = ? AND h._deleted = 0 AND h.archive = 0) u
ORDER BY u.date, u.sortorder, u.number, u.docid)";

// The item key is bound twice, once per branch. Supplies of doctype 4 and invoices of doctype 5
// still show their amounts but have a move of 0, so they leave the running balance alone. On one
// date sortorder puts supplies before invoices.
const char* const kItemCard = R"(
SELECT u.*, SUM(u.move) OVER (ORDER BY u.date, u.sortorder, u.number, u.docid) AS saldo FROM (
 SELECT h.docid, h.number, h.date, h.name, 1 AS sortorder, d.amount AS income, d.summa AS incomesum,
  0 AS outgo, 0 AS outgosum, d.price, CASE WHEN h.doctype = 4 THEN 0 ELSE d.amount END AS move
  FROM "SupData" d JOIN "Supply" h ON h.docid = d.docid
  WHERE d.itemid = ? AND d._deleted = 0 AND h._deleted = 0 AND h.archive = 0
 UNION ALL SELECT h.docid, h.number, h.date, h.name, 3, 0, 0, d.amount, d.summa, d.price,
  CASE WHEN h.doctype = 5 THEN 0 ELSE -d.amount END
  FROM "InvData" d JOIN "Invoice" h ON h.docid = d.docid
  WHERE d.itemid = ? AND d._deleted = 0 AND h._deleted = 0 AND h.archive = 0) u
ORDER BY u.date, u.sortorder, u.number, u.docid)";

// Remainder and price are both in ten-thousandths, so their product is divided by 10000 once: 5
// pieces (50000) at 1.50 (15000) give 75000, or 7.50. The left joins keep a balance whose group or
// supply line is not found. %1 takes the collation for both sort names.
const char* const kLefts = R"(
SELECT i.*, p.remainder, s.price AS batchprice, s.ship, p.batch, (p.remainder * s.price) / 10000 AS summa,
 g.name AS groupname, h.date AS supplydate, h.docid
FROM (SELECT m.itemid, m.batch, SUM(m.qty) AS remainder FROM (
  SELECT d.itemid, d.batch, d.amount AS qty FROM "SupData" d JOIN "Supply" h ON h.docid = d.docid
   WHERE d._deleted = 0 AND h._deleted = 0 AND h.archive = 0 AND h.doctype <> 4
  UNION ALL SELECT d.itemid, d.batch, -d.amount FROM "InvData" d JOIN "Invoice" h ON h.docid = d.docid
   WHERE d._deleted = 0 AND h._deleted = 0 AND h.archive = 0) m GROUP BY m.itemid, m.batch) p
JOIN "Item" i ON i.itemid = p.itemid AND i._deleted = 0 AND i.unlimited = 0
LEFT JOIN "Part" g ON g.groupid = i.groupid AND g._deleted = 0
LEFT JOIN "SupData" s ON s.batch = p.batch AND s._deleted = 0
LEFT JOIN "Supply" h ON h.docid = s.docid AND h._deleted = 0
ORDER BY g.name%1, i.name%1)";

// Reads every row and column of the statement; the number of rows.
qint64 rawRows(Database& db, const QString& sql, const QVariantList& params)
{
    // A failed statement answers -1, which cannot be mistaken for an empty result of 0 rows.
    auto query = db.run(sql, params);
    if (!query)
        return -1;
    qint64 rows = 0;
    const int columns = query->record().count();
    while (query->next()) {
        // Each value is fetched although unused, so the measured time includes reading the columns
        // and not only stepping through the rows.
        for (int c = 0; c < columns; ++c)
            (void)query->value(c);
        ++rows;
    }
    return rows;
}

// The report's result rows without its opening and total rows.
qint64 built(Report& report, Database& db, int madeRows)
{
    report.direct = true;
    // The result is asked for only after a successful run, and a missing one counts as a failure.
    if (!report.run(db) || !report.result())
        return -1;
    // Callers pass 2 for the two cards and 1 for the balances, which makes the count comparable
    // with that of rawRows.
    return report.result()->recCount() - madeRows;
}

}   // namespace

bool CardMeasures::addGoods(Database& db, QString* error)
{
    // Nothing has been inserted yet, so this exit needs no rollback.
    if (!db.begin_transaction()) {
        *error = db.lastError();
        return false;
    }
    BulkInserter groups(db.connection(), QStringLiteral("Part"), {"groupid", "name", "_deleted"});
    bool ok = true;
    // The loop ends at the first add that fails, and ok then skips the remaining inserts down to
    // the commit.
    for (int g = 1; ok && g <= kGroups; ++g)
        ok = groups.add({DataGenerator::key(g), QStringLiteral("Группа %1").arg(g, 3, 10, QChar('0')), 0});
    ok = ok && groups.finish();
    BulkInserter items(db.connection(), QStringLiteral("Item"), {"itemid", "groupid", "name", "unlimited", "_deleted"});
    // Item 39 goes to group 40 and item 40 to group 1. Every fiftieth item is marked unlimited, so
    // the balances query leaves it out.
    for (int i = 1; ok && i <= DataGenerator::items(); ++i)
        ok = items.add({DataGenerator::key(i), DataGenerator::key(1 + i % kGroups),
                        QStringLiteral("Товар %1").arg(i, 5, 10, QChar('0')), i % 50 == 0 ? 1 : 0, 0});
    ok = ok && items.finish();
    // A failed insert and a failed commit share this exit. The error text is copied before the
    // rollback, which runs another command on the same database.
    if (!ok || !db.commit_transaction()) {
        *error = db.lastError();
        (void)db.rollback_transaction();
        return false;
    }
    // As the generator leaves its tables: the server's statistics daemon would have read
    // the goods by the time a clerk asks for a report. Without them the server takes the
    // goods for one row and sums the movements again for every item, on both sides.
    if (db.kind() == SqlBackend::Kind::PostgreSQL && !db.run(QStringLiteral("ANALYZE \"Item\", \"Part\""))) {
        *error = db.lastError();
        return false;
    }
    return true;
}

bool CardMeasures::measureAll(Database& db, const QString& name, qint64 lines, int repeat, bool print,
                              QList<Times>* times)
{
    DataGenerator data(db);
    QString error;
    // The order matters: the goods come after the generated lines, and a failure in one step skips
    // the rest.
    if (!data.generate(lines) || !data.generateHeaders() || !addGoods(db, &error)) {
        BenchRunner::err() << name << ": cannot generate the data: " << data.error() << error << Qt::endl;
        return false;
    }
    // Needs at least one customer key, since first() may not be called on an empty list.
    const QString customer = data.customerKeys().first();
    // Item 7 is not a multiple of 50, so it is a limited item, in group 8.
    const QString item = DataGenerator::key(7);
    const QString collate = db.backend().collate();
    CustomerCard customerCard;
    customerCard.custid = customer;
    ItemCard itemCard;
    itemCard.itemid = item;
    Lefts lefts;
    struct Case {
        const char* label;
        Measurement::Work ours;
        Measurement::Work raw;
    };
    // The lambdas hold references to the reports and keys above, so they may run only inside this
    // call. The customer is bound four times, once per UNION branch. The labels in run() must keep
    // this order.
    const QList<Case> cases {
        {"customer_card", [&] { return built(customerCard, db, 2); },
         [&] {
             return rawRows(db, QString::fromUtf8(kCustomerCard), {customer, customer, customer, customer});
         }},
        {"item_card", [&] { return built(itemCard, db, 2); },
         [&] {
             return rawRows(db, QString::fromUtf8(kItemCard), {item, item});
         }},
        {"lefts", [&] { return built(lefts, db, 1); },
         [&] { return rawRows(db, QString::fromUtf8(kLefts).arg(collate), {}); }},
    };
    for (const Case& c : cases) {
        // The name and label are filled in together, so a percent sign in the one cannot be taken
        // for the place of the other.
        Measurement m(QStringLiteral("%1_%2_%3").arg(name, QString::fromLatin1(c.label)).arg(lines), repeat);
        if (!m.run(c.ours, c.raw)) {
            BenchRunner::err() << m.error() << Qt::endl;
            return false;
        }
        // Lines of the small size are printed with a leading "# ", those of the full size without
        // it.
        BenchRunner::out() << (print ? QString() : QStringLiteral("# ")) << m.line() << Qt::endl;
        times->append({m.oursMs(), m.rawMs()});
    }
    return true;
}

bool CardMeasures::run(BenchDatabase& like, const QString& name, const BenchOptions& options)
{
    // The given database tells only which backend to use; no measurement here runs on it.
    const auto backend = like.db().kind() == SqlBackend::Kind::PostgreSQL ? BenchDatabase::Backend::PostgreSQL
                                                                          : BenchDatabase::Backend::SQLite;
    const qint64 full = options.rows;
    // 10000 rows give a small size of 100; below 200 rows it stays at 1.
    const qint64 base = qMax<qint64>(1, full / 100);
    QList<Times> small;
    QList<Times> large;
    for (auto [lines, print, times] : {std::tuple {base, false, &small}, std::tuple {full, true, &large}}) {
        // Made inside the loop so that each size starts with its own database and the small one is
        // closed before the large one opens.
        BenchDatabase bench(backend);
        if (!bench.isOpen()) {
            BenchRunner::err() << name << ": cannot open the database: " << bench.error() << Qt::endl;
            return false;
        }
        if (!measureAll(bench.db(), name, lines, options.repeat, print, times))
            return false;
    }
    // Must match the cases in measureAll in number and order, since times are looked up by index.
    const char* labels[] = {"customer_card", "item_card", "lefts"};
    for (int i = 0; i < 3; ++i) {
        // How much longer the full size takes than the small one, ours against the query's.
        const double ours = large[i].ours / qMax(0.001, small[i].ours);
        // The floor of 0.001 ms avoids dividing by zero. If ours grows from 2 to 150 ms and the
        // query from 1 to 90, the line shows 75.00, 90.00 and a ratio of 0.83; below 1 our time
        // grew more slowly.
        const double raw = large[i].raw / qMax(0.001, small[i].raw);
        BenchRunner::out() << QStringLiteral("%1_%2_growth ours=%3 raw=%4 ratio=%5")
                                  .arg(name, QString::fromLatin1(labels[i]))
                                  .arg(ours, 0, 'f', 2)
                                  .arg(raw, 0, 'f', 2)
                                  .arg(ours / qMax(0.001, raw), 0, 'f', 2)
                           << Qt::endl;
    }
    return true;
}
