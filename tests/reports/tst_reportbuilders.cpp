// The customer card, the item card and the stock balances built over real databases: the
// order of a day's documents, opening and total rows, running balances that agree with
// the trade rules' balances, reserves, a start date, archived and deleted documents.
#include "app/scriptedinterface.h"
#include "core/currency.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "reports/customercard.h"
#include "reports/itemcard.h"
#include "reports/lefts.h"
#include "reports/reportwindows.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

// Each name serves twice in the data functions below: as the row's label and as the value of the
// "backend" column, so a name added here makes those tests run once more.
const QStringList kBackends {QStringLiteral("sqlite"), QStringLiteral("postgres")};

// Here and in cur() the parse result is dereferenced unchecked, so the text must be a valid
// amount; both are meant for literals.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }
Currency cur(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// A failing check returns from this helper only, not from the test that called it: the failure is
// recorded and the remaining rows are still added. markDeleted() comes straight after append()
// without a search, so it relies on append() leaving the table on the new row.
void add(Database& db, const QString& table, const Record& values, bool deleted = false)
{
    Table t(db, table);
    QVERIFY2(t.append(values), qPrintable(t.lastError()));
    if (deleted)
        QVERIFY(t.markDeleted());
}

// One shape serves Supply, Invoice, Order and Payment, since the tests give all four the same
// header fields. The note is made from the id, so R1 carries "R1-note", which a test looks up
// later. The name is the same for each document, also for those of C2, so it can't be used to tell
// customers apart.
Record header(const char* docid, const char* owner, const char* cust, QDate date, qint64 number, int doctype,
              const char* total, bool archive = false, int cashtype = 0)
{
    return {{"docid", Value(docid)},
            {"ownerid", Value(owner)},
            {"custid", Value(cust)},
            {"date", Value(date)},
            {"number", Value(number)},
            {"doctype", Value(doctype)},
            {"total", money(total)},
            {"archive", Value(archive)},
            {"cashtype", Value(cashtype)},
            {"name", Value("Альфа")},
            {"note", Value(QString::fromLatin1(docid) + "-note")}};
}

Record line(const char* docid, const char* item, qint64 batch, const char* amount, const char* price = "0")
{
    // Both raw values already carry the scale, so their product carries it twice and one division
    // takes it off again: 5 at 6.05 is 5k * 6.05k / k = 30.25k, or 30.25. The multiplication must
    // come before the division, or the fraction would be lost.
    const Currency sum = Currency::fromRaw(cur(amount).raw() * cur(price).raw() / Currency::kScale);
    return {{"docid", Value(docid)},   {"itemid", Value(item)}, {"batch", Value(batch)},
            {"amount", money(amount)}, {"price", money(price)}, {"summa", Value(sum)}};
}

// Customers C1 (opening debt 100.5) and C2 (only opening stock); items I1 and I3 kept in
// stock in two groups, I2 without stock. One day, 15 March 2004, holds a document of every
// kind, two invoices among them; there are reserves on both sides, an archived and a
// deleted document of each side, and an invoice before every period the tests use.
void fillFirm(Database& db)
{
    // The name ends in a space that the card has to trim: both its customername and its caption
    // are compared with the name without it.
    add(db, "Customer", {{"custid", Value("C1")}, {"name", Value("Альфа ")}, {"saldo", money("100.5")}});
    // No saldo is given, so the opening debt counts as nothing and C2's balance comes from its
    // documents alone.
    add(db, "Customer", {{"custid", Value("C2")}, {"name", Value("Бета")}});
    add(db, "Part", {{"groupid", Value("G1")}, {"name", Value("Крупы")}});
    add(db, "Part", {{"groupid", Value("G2")}, {"name", Value("Бакалея")}});
    add(db, "Item",
        {{"itemid", Value("I1")},
         {"groupid", Value("G1")},
         {"name", Value("Гречка")},
         {"unit", Value("кг")},
         {"unlimited", Value(false)}});
    add(db, "Item",
        {{"itemid", Value("I2")}, {"groupid", Value("G1")}, {"name", Value("Доставка")}, {"unlimited", Value(true)}});
    add(db, "Item",
        {{"itemid", Value("I3")}, {"groupid", Value("G2")}, {"name", Value("Соль")}, {"unlimited", Value(false)}});
    // Type 1 is opening stock. It brings goods in, so the item card lists S1, but it creates no
    // debt, so the customer card leaves out its 1000.
    add(db, "Supply", header("S1", "O1", "C1", QDate(2004, 1, 10), 1, 1, "1000"));
    add(db, "Supply", header("S2", "O1", "C1", QDate(2004, 3, 15), 2, 2, "30.25", false, 2));
    // Type 4 is a reserve on the supply side: the item card shows its 7 units but neither the
    // balance nor the totals take them in.
    add(db, "Supply", header("S3", "O2", "C1", QDate(2004, 2, 1), 1, 4, "40"));
    // The deleted S4 and the archived S5 carry large totals and 100 units each, so a report that
    // let one of them through would miss its expected figures by a wide margin.
    add(db, "Supply", header("S4", "O1", "C1", QDate(2004, 2, 2), 3, 2, "500"), true);
    add(db, "Supply", header("S5", "O1", "C1", QDate(2004, 2, 3), 4, 2, "700", true));
    add(db, "Supply", header("S6", "O1", "C2", QDate(2004, 3, 1), 5, 1, "90"));
    add(db, "Supply", header("S7", "O2", "C2", QDate(2004, 1, 5), 2, 2, "10"));
    // The third argument is the batch. Invoice lines name the batch they sell from, which is how
    // the stock report and GetBatchSales() match sales to a supply line. No two supply lines share
    // a batch number, and a later lookup by batch alone depends on that.
    add(db, "SupData", line("S1", "I1", 1, "10", "5"));
    add(db, "SupData", line("S2", "I1", 2, "5", "6.05"));
    add(db, "SupData", line("S3", "I1", 3, "7", "4"));
    add(db, "SupData", line("S4", "I1", 9, "100", "1"), true);
    add(db, "SupData", line("S5", "I1", 4, "100", "1"));
    add(db, "SupData", line("S6", "I3", 5, "20", "1.5"));
    add(db, "SupData", line("S7", "I2", 6, "3", "2"));
    // V6 sells one unit of batch 1 eleven days before S1 brings that batch in. This gives I1 an
    // opening balance of -1 on 1 January 2004.
    add(db, "Invoice", header("V6", "O1", "C1", QDate(2003, 12, 30), 9, 2, "5"));
    // The header total has four decimals and differs from its line, 2 * 6 = 12. Header totals are
    // set by hand in this data and are not sums of the lines.
    add(db, "Invoice", header("V1", "O1", "C1", QDate(2004, 3, 1), 3, 2, "12.3456", false, 1));
    // Type 5 is a reserve invoice. The customer card counts its 20 in full, while the item card
    // shows its 3 units without moving the stock.
    add(db, "Invoice", header("V2", "O1", "C1", QDate(2004, 3, 2), 5, 5, "20"));
    add(db, "Invoice", header("V3", "O1", "C1", QDate(2004, 2, 20), 7, 2, "800", true));
    add(db, "Invoice", header("V4", "O1", "C1", QDate(2004, 2, 21), 8, 2, "900"), true);
    // V7 has number 12 and is added before V8 with number 11 on the same day. The cards must list
    // V8 first, so rows left in the order of entry would fail the test.
    add(db, "Invoice", header("V7", "O1", "C1", QDate(2004, 3, 15), 12, 2, "7"));
    add(db, "Invoice", header("V8", "O1", "C1", QDate(2004, 3, 15), 11, 3, "6"));
    add(db, "Invoice", header("V9", "O2", "C2", QDate(2004, 3, 20), 1, 2, "4"));
    add(db, "InvData", line("V6", "I1", 1, "1", "5"));
    add(db, "InvData", line("V1", "I1", 1, "2", "6"));
    add(db, "InvData", line("V2", "I1", 1, "3", "6"));
    add(db, "InvData", line("V3", "I1", 2, "4", "7"));
    // The header of V4 is deleted but this line is not, and the line of the archived V3 is
    // likewise a plain one. Whether a sale counts therefore has to be decided from its header.
    add(db, "InvData", line("V4", "I1", 2, "4", "7"));
    add(db, "InvData", line("V7", "I1", 2, "1", "7"));
    add(db, "InvData", line("V8", "I1", 1, "0.5", "6"));
    add(db, "InvData", line("V9", "I3", 5, "2", "2"));
    add(db, "Order", header("R1", "O1", "C1", QDate(2004, 3, 10), 1, 0, "50"));
    add(db, "Order", header("R2", "O1", "C1", QDate(2004, 3, 15), 2, 0, "3"));
    add(db, "Payment", header("P1", "O2", "C1", QDate(2004, 3, 11), 1, 0, "8"));
    add(db, "Payment", header("P2", "O1", "C1", QDate(2004, 3, 15), 2, 0, "2", false, 3));
}

// A result row with the common fields already converted. The docname member holds whichever field
// rowsOf() was asked for, which is "name" for the stock report; columns that belong to one report
// are read from the whole record in all.
struct Row {
    QString docid;
    QString docname;
    Currency income;
    Currency outgo;
    Currency saldo;
    Record all;
};

// Reads the whole result from the top and leaves the cursor at its end, so a test that needs a
// current row afterwards must move it again. A null cursor gives an empty list. The id is trimmed,
// so opening and total rows, which have no document, come out as an empty string.
QList<Row> rowsOf(TempCursor* cursor, const char* name = "docname")
{
    QList<Row> rows;
    if (!cursor)
        return rows;
    cursor->goTop();
    for (; !cursor->eof(); cursor->skip()) {
        const Record r = cursor->record();
        rows.append({cursor->field("docid").toText().trimmed(), cursor->field(QString::fromLatin1(name)).toText(),
                     cursor->field("income").toCurrency(), cursor->field("outgo").toCurrency(),
                     cursor->field("saldo").toCurrency(), r});
    }
    return rows;
}

// Reduces a result to its order of documents, so one comparison checks which rows are there, their
// sequence, and the empty ids of the opening and total rows.
QStringList docids(const QList<Row>& rows)
{
    QStringList ids;
    for (const Row& r : rows)
        ids << r.docid;
    return ids;
}

}   // namespace

class TestReportBuilders : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests of the class, and its messages pile up, so a test that counts them
    // must first note how many there were.
    ScriptedInterface m_ui;

    // The report built without its window, for these parameters.
    static bool built(Report& report, Database& db, const QueryParameters& parameters)
    {
        // The flag stays set on the report, which lets a test change the parameters later and call
        // run() again without a window. The parameters go in this order: start date, end date,
        // owner, customer, group, item; an invalid date or an empty text sets no limit.
        report.direct = true;
        report.setParameters(parameters);
        return report.run(db);
    }

    static void backends()
    {
        QTest::addColumn<QString>("backend");
        for (const QString& b : kBackends)
            QTest::newRow(qPrintable(b)) << b;
    }

private Q_SLOTS:
    // The reports tell the user about missing choices through the current interface, so it must be
    // set before the first test runs. It is a pointer to a member, and the cleanup takes it back
    // before the member is destroyed.
    void initTestCase() { UserInterface::setCurrent(&m_ui); }
    void cleanupTestCase() { UserInterface::setCurrent(nullptr); }

    void customerCardOrdersADayAndKeepsTheBalance_data() { backends(); }
    void customerCardOrdersADayAndKeepsTheBalance()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        CustomerCard card;
        // No owner is given, so P1 of owner O2 stands among the documents of O1.
        QVERIFY(built(card, data.db(), {QDate(2004, 3, 1), QDate(2004, 3, 31), "", "C1", "", ""}));
        const QList<Row> rows = rowsOf(card.result());
        // Opening stock (S1), the archived and the deleted documents are left out; one day
        // reads supply, payment, invoices by number, cash receipt order.
        QCOMPARE(docids(rows), QStringList({"", "V1", "V2", "R1", "P1", "S2", "P2", "V8", "V7", "R2", ""}));
        QCOMPARE(rows.first().docname, QStringLiteral("Начальное сальдо"));
        QCOMPARE(rows.last().docname, QStringLiteral("ВСЕГО"));
        QCOMPARE(card.customername, QStringLiteral("Альфа"));
        QCOMPARE(card.caption(), QStringLiteral("Карточка клиента \"Альфа\""));
        TradeRules rules(data.db());
        // The rules give the balance before the date asked for. V1 is dated 1 March and is a row
        // of its own, so it must not be part of the opening balance; for the same reason the
        // closing balance below is asked for 1 April, not 31 March.
        QCOMPARE(rows.first().saldo, rules.GetCustomerBalance("C1", QDate(2004, 3, 1)));
        Currency saldo = rows.first().saldo;
        Currency income, outgo;
        // The loop passes over the opening row and the total row. A positive balance is what the
        // customer owes: income lowers it and outgo raises it, so the 20 of V2 adds 20.
        for (int i = 1; i + 1 < rows.size(); ++i) {
            saldo = saldo - rows[i].income + rows[i].outgo;
            income = income + rows[i].income;
            outgo = outgo + rows[i].outgo;
            QCOMPARE(rows[i].saldo, saldo);
        }
        // The total row sums the documents only. The opening balance enters its saldo but neither
        // its income nor its outgo.
        QCOMPARE(rows.last().income, income);
        QCOMPARE(rows.last().outgo, outgo);
        QCOMPARE(rows.last().saldo, rules.GetCustomerBalance("C1", QDate(2004, 4, 1)));
        // The reserve invoice counts fully; the texts come from the type and payment lists.
        QCOMPARE(rows[2].outgo, cur("20"));
        // Indexes count the opening row as 0, so 1 is V1, 2 is V2, 3 is the cash order R1 and 5 is
        // the supply S2. A document added to the period in fillFirm() would shift them.
        QCOMPARE(rows[2].all.value("typeofdoc").toText(), QStringLiteral("Резерв"));
        QCOMPARE(rows[1].all.value("typeofcash").toText(), QStringLiteral("Наличный расчет"));
        QCOMPARE(rows[5].all.value("typeofdoc").toText(), QStringLiteral("Поставка"));
        QCOMPARE(rows[5].all.value("typeofcash").toText(), QStringLiteral("Через Банк"));
        // Cash orders are stored with type 0, which must give an empty text and not a name from
        // the invoice types.
        QCOMPARE(rows[3].all.value("typeofdoc").toText(), QString());
        QCOMPARE(rows[3].all.value("object").toText(), QStringLiteral("ORDER"));
        QCOMPARE(rows[3].all.value("alias").toText(), QStringLiteral("ORDER"));
        QCOMPARE(rows[3].all.value("note").toText(), QStringLiteral("R1-note"));
        QCOMPARE(rows[5].all.value("sortorder").toInt(), 1);
    }

    void cardBalancesAgreeWithTheRulesOverPeriods_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("owner");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            QTest::addRow("%s all dates", n.constData()) << b << QDate() << QDate() << "";
            QTest::addRow("%s february on", n.constData()) << b << QDate(2004, 2, 1) << QDate() << "";
            // The closing balance is then asked for 11 March, the date of P1, which must stay out
            // of both the card and the rules' figure.
            QTest::addRow("%s up to march 10", n.constData()) << b << QDate() << QDate(2004, 3, 10) << "";
            QTest::addRow("%s one owner", n.constData()) << b << QDate(2004, 1, 1) << QDate(2004, 12, 31) << "O1";
            // Only P1 of C1 falls into this period for O2; the other cards have nothing between
            // their opening and total rows.
            QTest::addRow("%s other owner", n.constData()) << b << QDate(2004, 3, 2) << QDate(2004, 3, 15) << "O2";
        }
    }
    void cardBalancesAgreeWithTheRulesOverPeriods()
    {
        OPEN_TEST_DATABASE(data);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, owner);
        fillFirm(data.db());
        TradeRules rules(data.db());
        // The rules stop before the date given, so the closing balance needs the day after the
        // end. With an open end a far date takes its place and lets each document count.
        const QDate after = to.isValid() ? to.addDays(1) : QDate(9999, 12, 31);
        for (const char* cust : {"C1", "C2"}) {
            CustomerCard card;
            QVERIFY(built(card, data.db(), {from, to, owner, cust, "", ""}));
            const QList<Row> rows = rowsOf(card.result());
            QCOMPARE(rows.first().saldo, rules.GetCustomerBalance(cust, from, owner));
            QCOMPARE(rows.last().saldo, rules.GetCustomerBalance(cust, after, owner));
        }
        for (const char* item : {"I1", "I3"}) {
            ItemCard card;
            QVERIFY(built(card, data.db(), {from, to, owner, "", "", item}));
            const QList<Row> rows = rowsOf(card.result());
            QCOMPARE(rows.first().saldo, rules.GetItemBalance(item, from, owner));
            QCOMPARE(rows.last().saldo, rules.GetItemBalance(item, after, owner));
        }
    }

    void aCustomerWithOnlyOpeningStockHasTheOpeningAndTotalRows_data() { backends(); }
    void aCustomerWithOnlyOpeningStockHasTheOpeningAndTotalRows()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        CustomerCard card;
        // C2 does have a document in this period, S6 of 1 March, but as opening stock it gives no
        // row. V9 comes after the end, and S7 lies before the start and goes into the opening
        // balance.
        QVERIFY(built(card, data.db(), {QDate(2004, 2, 1), QDate(2004, 3, 10), "", "C2", "", ""}));
        const QList<Row> rows = rowsOf(card.result());
        QCOMPARE(docids(rows), QStringList({"", ""}));
        QCOMPARE(rows.last().docname, QStringLiteral("ВСЕГО"));
        QCOMPARE(rows.last().income, Currency());
        // S7 before the start: the opening balance is what C2 is owed for it.
        QCOMPARE(rows.first().saldo, -cur("10"));
        QCOMPARE(rows.last().saldo, -cur("10"));
        // The argument is a row index counted from zero: 1 is the total here, and the opening row
        // at 0 is not one although it has no document either.
        QVERIFY(card.isTotalRow(1));
        QVERIFY(!card.isTotalRow(0));
    }

    // A card built again fills its previous result afresh with the new parameters' rows;
    // inside a transaction it sees the rows this connection has not committed yet.
    void aCardBuiltAgainShowsTheNewRowsOnly_data() { backends(); }
    void aCardBuiltAgainShowsTheNewRowsOnly()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        CustomerCard card;
        QVERIFY(built(card, data.db(), {QDate(2004, 2, 1), QDate(2004, 3, 10), "", "C2", "", ""}));
        const TempCursor* first = card.result();
        card.setParameters({QDate(), QDate(), "", "C1", "", ""});
        QVERIFY(card.run(data.db()));
        // The same cursor object is filled again, not replaced, so whoever holds a pointer to the
        // result keeps a valid one after a second run.
        QCOMPARE(card.result(), first);
        const QList<Row> all = rowsOf(card.result());
        // More than the opening and total rows means the documents of C1 have come in; the earlier
        // result for C2 had just those two.
        QVERIFY(all.size() > 2);
        QVERIFY(data.db().begin_transaction());
        add(data.db(), "Order", header("R9", "O1", "C1", QDate(2004, 4, 1), 9, 0, "5"));
        QVERIFY(card.run(data.db()));
        const QList<Row> more = rowsOf(card.result());
        // The rows are already copied into the list, so the change can be undone before the
        // comparisons. A failing comparison leaves the test at once and would otherwise leave the
        // transaction open.
        QVERIFY(data.db().rollback_transaction());
        QCOMPARE(more.size(), all.size() + 1);
        QVERIFY(docids(more).contains("R9"));
        // A cash order is income for the customer, so R9 lowers the closing balance by its 5.
        QCOMPARE(more.last().saldo, all.last().saldo - cur("5"));
    }

    void itemCardShowsReservesWithoutMovingStock_data() { backends(); }
    void itemCardShowsReservesWithoutMovingStock()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        ItemCard card;
        QVERIFY(built(card, data.db(), {QDate(2004, 1, 1), QDate(), "", "", "", "I1"}));
        const QList<Row> rows = rowsOf(card.result());
        QCOMPARE(docids(rows), QStringList({"", "S1", "S3", "V1", "V2", "S2", "V8", "V7", ""}));
        QCOMPARE(card.itemname, QStringLiteral("Гречка"));
        QCOMPARE(rows[0].docname, QStringLiteral("Начальный остаток"));
        QCOMPARE(rows[0].saldo, -cur("1"));   // V6 sold before any supply
        // The balance runs from -1 through S1 to 9, through V1 to 7, through S2 to 12, through V8
        // to 11.5 and through V7 to 10.5; S3 and V2 leave it as it was.
        QCOMPARE(rows[1].saldo, cur("9"));
        // The reserve supply shows 7 and leaves the balance; so does the reserve invoice.
        QCOMPARE(rows[2].income, cur("7"));
        QCOMPARE(rows[2].saldo, cur("9"));
        QCOMPARE(rows[2].all.value("typeofdoc").toText(), QStringLiteral("Резерв"));
        QCOMPARE(rows[3].saldo, cur("7"));
        QCOMPARE(rows[4].outgo, cur("3"));
        QCOMPARE(rows[4].saldo, cur("7"));
        QCOMPARE(rows[5].saldo, cur("12"));
        // The sum is amount times price, 5 * 6.05; for V8 below it is 0.5 * 6 = 3.
        QCOMPARE(rows[5].all.value("incomesum").toCurrency(), cur("30.25"));
        QCOMPARE(rows[5].all.value("price").toCurrency(), cur("6.05"));
        QCOMPARE(rows[5].all.value("name").toText(), QStringLiteral("Альфа"));
        QCOMPARE(rows[6].all.value("outgosum").toCurrency(), cur("3"));
        QCOMPARE(rows[7].saldo, cur("10.5"));
        // Totals leave the reserves out.
        QCOMPARE(rows.last().income, cur("15"));
        QCOMPARE(rows.last().outgo, cur("3.5"));
        QCOMPARE(rows.last().saldo, cur("10.5"));
    }

    void stockIsWhatRemainsOfEveryBatchAtTheEndDate_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("from");
        for (const QString& b : kBackends) {
            QTest::newRow(qPrintable(b + " without start")) << b << QDate();
            // This start lies after S1 and S6, whose batches must still be listed: stock counts
            // everything up to the end date.
            QTest::newRow(qPrintable(b + " with start")) << b << QDate(2004, 3, 5);
        }
    }
    void stockIsWhatRemainsOfEveryBatchAtTheEndDate()
    {
        OPEN_TEST_DATABASE(data);
        QFETCH(QDate, from);
        fillFirm(data.db());
        Lefts lefts;
        QVERIFY(built(lefts, data.db(), {from, QDate(2004, 3, 31), "", "", "", ""}));
        QList<Row> rows = rowsOf(lefts.result(), "name");
        // Batches 5, 1 and 2 and the total. Batch 6 belongs to the unlimited item, 3 to the
        // reserve, 4 to the archived supply and 9 to the deleted one.
        QCOMPARE(rows.size(), 4);
        // Groups by name (Бакалея before Крупы), the unlimited item and the reserve left out,
        // the total last; the start date changes nothing.
        const auto batch = [](const Row& r) { return r.all.value("batch").toInt(); };
        QCOMPARE(batch(rows[0]), qint64(5));
        QCOMPARE(rows[0].all.value("groupname").toText(), QStringLiteral("Бакалея"));
        // V9 sold 2 of the 20 units, which leaves 18, and 18 at the batch price of 1.5 makes 27.
        QCOMPARE(rows[0].all.value("remainder").toCurrency(), cur("18"));
        QCOMPARE(rows[0].all.value("summa").toCurrency(), cur("27"));
        QCOMPARE(rows[0].all.value("docid").toText(), QStringLiteral("S6"));
        QCOMPARE(rows[0].all.value("supplydate").toDate(), QDate(2004, 3, 1));
        QCOMPARE(rows[0].all.value("batchprice").toCurrency(), cur("1.5"));
        QCOMPARE(rows[0].all.value("partsort").toText(), QStringLiteral("Бакалея"));
        QCOMPARE(rows.last().docname, QStringLiteral("ВСЕГО"));
        TradeRules rules(data.db());
        Currency total;
        for (int i = 0; i + 1 < rows.size(); ++i) {
            const qint64 b = batch(rows[i]);
            Table lines(data.db(), "SupData");
            QVERIFY(lines.locate({{"batch", Value(b)}}));
            // GetBatchSales() is given no date, so it can be set against the report only because
            // no invoice in the data is later than the end date of 31 March.
            const Currency remainder = lines.field("amount").toCurrency() - rules.GetBatchSales(b);
            QCOMPARE(rows[i].all.value("remainder").toCurrency(), remainder);
            total = total + rows[i].all.value("summa").toCurrency();
        }
        QCOMPARE(QList<qint64>({batch(rows[1]), batch(rows[2])}), QList<qint64>({1, 2}));
        QCOMPARE(rows.last().all.value("summa").toCurrency(), total);
        QCOMPARE(lefts.documentOfRow().first, QString());   // on the total row after the build
        // rowsOf() ran the cursor to its end, so it has to go back to the first row, batch 5,
        // before there is a document to name.
        lefts.result()->goTop();
        QCOMPARE(lefts.documentOfRow(), qMakePair(QStringLiteral("SUPPLY"), QStringLiteral("S6")));
    }

    void stockBalancesFilterGroupsItemsAndTheEndDate_data() { backends(); }
    void stockBalancesFilterGroupsItemsAndTheEndDate()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        Lefts lefts;
        QVERIFY(built(lefts, data.db(), {QDate(), QDate(2004, 3, 1), "", "", "G1", ""}));
        QList<Row> rows = rowsOf(lefts.result(), "name");
        QCOMPARE(docids(rows), QStringList({"S1", ""}));
        // The end date itself counts: 10 units less 1 for V6 and 2 for V1, which is dated 1 March.
        // S2 arrives only on 15 March, so its batch isn't listed.
        QCOMPARE(rows[0].all.value("remainder").toCurrency(), cur("7"));
        // No supply is that old, so only the total row is left, and it must hold zero. The group
        // is cleared as well, since setParameters() replaces the whole set.
        lefts.setParameters({QDate(), QDate(2003, 1, 1), "", "", "", "I1"});
        QVERIFY(lefts.run(data.db()));
        rows = rowsOf(lefts.result(), "name");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].all.value("summa").toCurrency(), Currency());
    }

    void missingChoicesAreTold_data() { backends(); }
    void missingChoicesAreTold()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        CustomerCard customer;
        ItemCard item;
        // Neither report goes through built(), so the flag is set by hand, and custid and itemid
        // start out empty.
        customer.direct = item.direct = true;
        const int before = int(m_ui.messages().size());
        QVERIFY(!customer.run(data.db()));
        QVERIFY(!item.run(data.db()));
        // An id that is filled in but matches no item has a message of its own and stops the
        // report, unlike the unknown customer below.
        item.itemid = QStringLiteral("NONE");
        QVERIFY(!item.run(data.db()));
        const QList<ScriptedInterface::Message> shown = m_ui.messages().mid(before);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].text, QStringLiteral("Клиент не выбран"));
        QCOMPARE(shown[0].title, QStringLiteral("Карточка клиента"));
        QCOMPARE(shown[0].code, 64);
        QCOMPARE(shown[1].text, QStringLiteral("Товар не выбран"));
        QCOMPARE(shown[2].text, QStringLiteral("Товар не найден"));
        // A customer that no longer exists is no error: an empty name.
        customer.custid = QStringLiteral("GONE");
        QVERIFY(customer.run(data.db()));
        QCOMPARE(customer.customername, QString());
        // The unknown customer still gets its opening and total rows, the same shape as a card
        // without documents.
        QCOMPARE(rowsOf(customer.result()).size(), 2);
    }
};

// An application without a GUI will do, because the reports run without their windows. The moc
// file has to be included after the class since a Q_OBJECT class defined in a .cpp needs it there.
QTEST_GUILESS_MAIN(TestReportBuilders)
#include "tst_reportbuilders.moc"
