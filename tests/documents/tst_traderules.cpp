// The trade rules over real databases: numbering per owner, table and year, the month
// rule of the number check, batch numbers and sales, the reserve test, customer and
// stock balances at a bound, every key's balance at once agreeing with the rules, the
// formatters, and the rules as expression functions.
#include "support_documents.h"

#include "core/expression.h"
#include "core/functionlibrary.h"
#include "core/globals.h"
#include "documents/tradebalances.h"
#include "documents/tradefunctions.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tablecontext.h"

#include <QTest>

namespace {

// QVERIFY2 returns from the function it stands in, so this has to be a macro: inside a helper
// function it would end only the helper, and the test would go on without a database. QFETCH
// declares a local named backend, which requires a column of that name in the test's data
// function. The expected numbers in the tests assume a newly filled firm for each data row.
#define OPEN_TRADE_DATABASE(var)                                                                                       \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    DocDatabase var(backend);                                                                                          \
    QVERIFY2(var.isOpen(), qPrintable(var.error()));                                                                   \
    fillFirm(var.db())

const QStringList kBackends {QStringLiteral("sqlite"), QStringLiteral("postgres")};

// The parse result is unwrapped without a test, so the text must be a valid amount. Amounts have
// at most four decimals, as in 12.3456.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

// A deleted row is appended first and then marked while it is still the current record, so it
// stays stored with its mark. A failed check returns from this helper only: the test is recorded
// as failed, but its body goes on.
void add(Database& db, const QString& table, const Record& values, bool deleted = false)
{
    Table t(db, table);
    QVERIFY2(t.append(values), qPrintable(t.lastError()));
    if (deleted)
        QVERIFY(t.markDeleted());
}

// Supply, Invoice, Order and Payment rows share this shape, so what a rule does with a document
// depends on its table, doctype, owner, date and flags. Doctype 4 on a supply and 5 on an invoice
// mark the reserves of the firm below.
Record header(const char* docid, const char* owner, const char* cust, QDate date, qint64 number, int doctype,
              const char* total, bool archive = false)
{
    return {{"docid", Value(docid)}, {"ownerid", Value(owner)},  {"custid", Value(cust)},
            {"date", Value(date)},   {"number", Value(number)},  {"doctype", Value(doctype)},
            {"total", money(total)}, {"archive", Value(archive)}};
}

// The amount here is a quantity, held in the same fixed-point type as money. A line is given no
// owner, date or archive flag; those are set on the header that shares its docid.
Record line(const char* docid, const char* item, qint64 batch, const char* amount)
{
    return {{"docid", Value(docid)}, {"itemid", Value(item)}, {"batch", Value(batch)}, {"amount", money(amount)}};
}

// A small firm: owners O1 and O2 (and documents without owner), customer C1 with an
// opening debt, items I1 (stock-kept) and I2 (unlimited).
void fillFirm(Database& db)
{
    // The opening debt enters C1's balance whatever the owner or bound: customerBalance still
    // expects 100.5 for an empty bound, where no document counts.
    add(db, "Customer", {{"custid", Value("C1")}, {"saldo", money("100.5")}});
    add(db, "Item", {{"itemid", Value("I1")}, {"unlimited", Value(false)}});
    add(db, "Item", {{"itemid", Value("I2")}, {"unlimited", Value(true)}});
    // Supplies: S1 opening stock, S2 ordinary, S3 reserve, S4 deleted, S5 archived.
    add(db, "Supply", header("S1", "O1", "C1", QDate(2004, 1, 10), 1, 1, "1000"));
    // The 30.25 of this ordinary supply lowers the customer's balance, while the 1000 of the
    // opening stock S1 does not enter it.
    add(db, "Supply", header("S2", "O1", "C1", QDate(2004, 3, 15), 2, 2, "30.25"));
    add(db, "Supply", header("S3", "O2", "C1", QDate(2004, 2, 1), 1, 4, "40"));
    add(db, "Supply", header("S4", "O1", "C1", QDate(2004, 2, 2), 3, 2, "500"), true);
    // Number 4 is O1's highest among the supplies of 2004 and counts for numbering although the
    // document is archived, so the next supply gets 5. Its total of 700 stays out of the
    // customer's balance.
    add(db, "Supply", header("S5", "O1", "C1", QDate(2004, 2, 3), 4, 2, "700", true));
    add(db, "SupData", line("S1", "I1", 1, "10"));
    add(db, "SupData", line("S2", "I1", 2, "5"));
    add(db, "SupData", line("S3", "I1", 3, "7"));
    // Batch 9 stands on this deleted line alone, so NewBatch can answer 10 only by looking at
    // deleted lines too.
    add(db, "SupData", line("S4", "I1", 9, "100"), true);
    add(db, "SupData", line("S5", "I2", 4, "100"));
    // Invoices: V1 sale, V2 reserve, V3 archived, V4 without owner, V5 of the unlimited item.
    add(db, "Invoice", header("V1", "O1", "C1", QDate(2004, 3, 1), 3, 2, "12.3456"));
    add(db, "Invoice", header("V2", "O1", "C1", QDate(2004, 3, 2), 5, 5, "20"));
    add(db, "Invoice", header("V3", "O1", "C1", QDate(2004, 2, 20), 7, 2, "800", true));
    // Without an owner this invoice counts when a balance is asked for all owners and drops out as
    // soon as one is named.
    add(db, "Invoice", header("V4", "", "C1", QDate(2004, 2, 21), 0, 2, "3"));
    add(db, "Invoice", header("V5", "O2", "C1", QDate(2004, 4, 2), 5, 2, "1"));
    // The only invoice of 2003. Its 9 makes the next number of that year 10 and must not leak into
    // 2004, where O1's highest is 7.
    add(db, "Invoice", header("V6", "O1", "C1", QDate(2003, 12, 30), 9, 2, "0"));
    add(db, "InvData", line("V1", "I1", 1, "2"));
    add(db, "InvData", line("V2", "I1", 1, "3"));
    add(db, "InvData", line("V3", "I1", 2, "4"));
    add(db, "InvData", line("V4", "I1", 1, "1"));
    // Batch 3 is sold here under the unlimited item I2, although S3 supplied it as I1. That is why
    // the reserve test still expects true for S3.
    add(db, "InvData", line("V5", "I2", 3, "1"));
    add(db, "Order", header("R1", "O1", "C1", QDate(2004, 3, 10), 1, 0, "50"));
    add(db, "Payment", header("P1", "O2", "C1", QDate(2004, 3, 11), 1, 0, "8"));
}

}   // namespace

class TestTradeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row, so global state changed by one row does not reach
    // the next.
    void init() { resetGlobals(); }

    void newNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("expected");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            // O1's invoices of 2004 carry 3, 5 and 7, the last one archived. The answer 8 shows
            // that archived documents count and that the highest number decides, not the number of
            // documents, which would give 4.
            QTest::addRow("%s year's highest + 1", n.constData()) << b << "Invoice"
                                                                  << "O1" << QDate(2004, 12, 31) << qint64(8);
            QTest::addRow("%s first of a new year", n.constData()) << b << "Invoice"
                                                                   << "O1" << QDate(2005, 1, 1) << qint64(1);
            QTest::addRow("%s previous year", n.constData()) << b << "Invoice"
                                                             << "O1" << QDate(2003, 6, 1) << qint64(10);
            // O2's only invoice is dated 2 April, after the date asked about, yet its 5 still
            // counts: the whole calendar year is searched, not just the part before the date.
            QTest::addRow("%s other owner", n.constData()) << b << "Invoice"
                                                           << "O2" << QDate(2004, 1, 1) << qint64(6);
            QTest::addRow("%s other table", n.constData()) << b << "Supply"
                                                           << "O1" << QDate(2004, 1, 1) << qint64(5);
            // No owner means no numbering, so the answer is 0 even though V4 is an invoice without
            // owner.
            QTest::addRow("%s blank owner", n.constData()) << b << "Invoice"
                                                           << "" << QDate(2004, 1, 1) << qint64(0);
            // An empty date belongs to no year, so none of O1's numbers counts and numbering
            // starts at 1.
            QTest::addRow("%s undated", n.constData()) << b << "Invoice"
                                                       << "O1" << QDate() << qint64(1);
        }
    }
    void newNumber()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QString, table);
        QFETCH(QString, owner);
        QFETCH(QDate, date);
        QFETCH(qint64, expected);
        TradeRules rules(data.db());
        QCOMPARE(rules.GetNewDocumentNumber(table, {{"ownerid", Value(owner)}, {"date", Value(date)}}), expected);
    }

    void numberCheck_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("docid");
        QTest::addColumn<bool>("makeNew");
        QTest::addColumn<bool>("result");
        QTest::addColumn<qint64>("numberAfter");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            // V1 holds number 3 on 1 March. The same number is refused on 20 March but accepted on
            // 1 April in the next row, because a repeat is looked for within the calendar month.
            QTest::addRow("%s repeat in month", n.constData())
                << b << "O1" << qint64(3) << QDate(2004, 3, 20) << "NEW" << false << false << qint64(3);
            QTest::addRow("%s same number next month", n.constData())
                << b << "O1" << qint64(3) << QDate(2004, 4, 1) << "NEW" << false << true << qint64(3);
            // The docid is V1's own, so the stored document is not taken for a repeat of itself.
            // Without that exception no saved document could pass the check again.
            QTest::addRow("%s the document itself", n.constData())
                << b << "O1" << qint64(3) << QDate(2004, 3, 20) << "V1" << false << true << qint64(3);
            // The clash is found within the month, but the replacement is drawn from the whole
            // year: O1's highest in 2004 is 7, so the record leaves with 8.
            QTest::addRow("%s renumbered over the year", n.constData())
                << b << "O1" << qint64(3) << QDate(2004, 3, 20) << "NEW" << true << true << qint64(8);
            QTest::addRow("%s zero renumbered", n.constData())
                << b << "O1" << qint64(0) << QDate(2004, 8, 1) << "NEW" << true << true << qint64(8);
            QTest::addRow("%s zero refused", n.constData())
                << b << "O1" << qint64(0) << QDate(2004, 8, 1) << "NEW" << false << false << qint64(0);
            // Asking for a new number does not help without an owner: the check fails and the
            // record keeps its 1.
            QTest::addRow("%s blank owner", n.constData())
                << b << "" << qint64(1) << QDate(2004, 8, 1) << "NEW" << true << false << qint64(1);
        }
    }
    void numberCheck()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QString, owner);
        QFETCH(qint64, number);
        QFETCH(QDate, date);
        QFETCH(QString, docid);
        QFETCH(bool, makeNew);
        QFETCH(bool, result);
        QFETCH(qint64, numberAfter);
        // The record is not const because the check writes the replacement number into it; the
        // last comparison reads it back from there.
        Record record {
            {"ownerid", Value(owner)}, {"number", Value(number)}, {"date", Value(date)}, {"docid", Value(docid)}};
        TradeRules rules(data.db());
        QCOMPARE(rules.CheckDocumentNumber("Invoice", record, makeNew), result);
        QCOMPARE(record.value("number").toInt(), numberAfter);
    }

    void batches_data() { TestServer::addBackendRows(); }
    // The steps build on each other, so their order matters. Each result is one above the greater
    // of the stored counter and the highest batch in SupData. At first the highest batch is 9,
    // giving 10; once the lines are gone only the counter, at 11, is left, giving 12; a counter
    // set back to 3 against a stored batch 40 gives 41.
    void batches()
    {
        OPEN_TRADE_DATABASE(data);
        TradeRules rules(data.db());
        // The deleted supply's batch 9 is never given again, nor is a number once drawn,
        // whatever becomes of the lines that held it.
        QCOMPARE(rules.NewBatch(), qint64(10));
        QVERIFY(data.db().run("UPDATE \"SupData\" SET \"_deleted\" = 1"));
        QCOMPARE(rules.NewBatch(), qint64(11));
        QVERIFY(data.db().run("DELETE FROM \"SupData\""));
        QCOMPARE(rules.NewBatch(), qint64(12));
        // A batch stored above the counter (written by hand or by an older program) is passed.
        QVERIFY(data.db().run("UPDATE \"_counters\" SET number = 3"));
        QVERIFY(data.db().run("INSERT INTO \"SupData\" (docid, itemid, batch) VALUES ('S', 'I', 40)"));
        QCOMPARE(rules.NewBatch(), qint64(41));
    }

    void batchSales_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<qint64>("batch");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<Value>("expected");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            QTest::addRow("%s batch 0", n.constData()) << b << qint64(0) << "" << money("0");
            // A blank owner means all owners here: V1 sells 2, V2 reserves 3 and V4 without owner
            // takes 1, together 6. For O1 in the next row V4 falls away, leaving 5.
            QTest::addRow("%s sale, reserve and no owner", n.constData()) << b << qint64(1) << "" << money("6");
            QTest::addRow("%s one owner", n.constData()) << b << qint64(1) << "O1" << money("5");
            // Only V3 sold from batch 2, and its 4 does not count because the invoice is archived.
            QTest::addRow("%s archived only", n.constData()) << b << qint64(2) << "" << money("0");
        }
    }
    void batchSales()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(qint64, batch);
        QFETCH(QString, owner);
        QFETCH(Value, expected);
        QCOMPARE(Value(TradeRules(data.db()).GetBatchSales(batch, owner)), expected);
    }

    void reserve_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<bool>("expected");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            // The supply is judged by the batches on its own lines: batch 1 of S1 stands on
            // invoices that are not archived, and that rules out a reserve.
            QTest::addRow("%s batch sold", n.constData()) << b << "S1" << false;
            QTest::addRow("%s sold in archived invoices only", n.constData()) << b << "S2" << true;
            QTest::addRow("%s sold as unlimited item", n.constData()) << b << "S3" << true;
            // A supply that does not exist has no lines and so no sold batch, which makes the
            // answer true.
            QTest::addRow("%s unknown supply", n.constData()) << b << "NONE" << true;
        }
    }
    void reserve()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QString, supply);
        QFETCH(bool, expected);
        QCOMPARE(TradeRules(data.db()).CanSupplyBeReserved(supply), expected);
    }

    void customerBalance_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QDate>("bound");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<Value>("expected");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            // 100.5 - 30.25 - 40 + 12.3456 + 20 + 3 + 1 + 0 - 50 + 8
            QTest::addRow("%s everything", n.constData()) << b << "C1" << QDate(2005, 1, 1) << "" << money("24.5956");
            // Naming O1 drops S3, V4, V5 and P1 but keeps the opening debt: 100.5 - 30.25 +
            // 12.3456 + 20 - 50 = 52.5956. All four decimals must survive the summing.
            QTest::addRow("%s owner O1", n.constData()) << b << "C1" << QDate(2005, 1, 1) << "O1" << money("52.5956");
            // V1 on 01.03 counts, V2 dated on the bound does not.
            QTest::addRow("%s at the bound", n.constData())
                << b << "C1" << QDate(2004, 3, 2) << "O1" << money("112.8456");
            // An empty bound does not mean "no limit": it lets no document in, and the opening
            // debt alone remains.
            QTest::addRow("%s empty bound", n.constData()) << b << "C1" << QDate() << "" << money("100.5");
            QTest::addRow("%s unknown customer", n.constData()) << b << "C9" << QDate(2005, 1, 1) << "" << money("0");
            QTest::addRow("%s blank customer", n.constData()) << b << "" << QDate(2005, 1, 1) << "" << money("0");
        }
    }
    void customerBalance()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QString, customer);
        QFETCH(QDate, bound);
        QFETCH(QString, owner);
        QFETCH(Value, expected);
        QCOMPARE(Value(TradeRules(data.db()).GetCustomerBalance(customer, bound, owner)), expected);
    }

    void itemBalance_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("bound");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<Value>("expected");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            // 10 + 5 (reserve S3 left out) - 2 - 1 (reserve V2 and archived V3 left out)
            QTest::addRow("%s everything", n.constData()) << b << "I1" << QDate(2005, 1, 1) << "" << money("12");
            // V4 has no owner, so its 1 is no longer taken off: 10 + 5 - 2 = 13.
            QTest::addRow("%s owner O1", n.constData()) << b << "I1" << QDate(2005, 1, 1) << "O1" << money("13");
            // S2 is dated on the bound itself and is left out, as for customers: 10 - 2 - 1 = 7.
            QTest::addRow("%s supply on the bound", n.constData())
                << b << "I1" << QDate(2004, 3, 15) << "" << money("7");
            QTest::addRow("%s empty bound", n.constData()) << b << "I1" << QDate() << "" << money("0");
            QTest::addRow("%s blank item", n.constData()) << b << "" << QDate(2005, 1, 1) << "" << money("0");
        }
    }
    void itemBalance()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QString, item);
        QFETCH(QDate, bound);
        QFETCH(QString, owner);
        QFETCH(Value, expected);
        QCOMPARE(Value(TradeRules(data.db()).GetItemBalance(item, bound, owner)), expected);
    }

    // Each kind's balances of every key in one query give what the rules give key by key.
    void allBalances_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("bound");
        for (const QString& b : kBackends) {
            const QByteArray n = b.toUtf8();
            QTest::addRow("%s after all", n.constData()) << b << QDate(2005, 1, 1);
            QTest::addRow("%s between documents", n.constData()) << b << QDate(2004, 3, 2);
            QTest::addRow("%s on a supply", n.constData()) << b << QDate(2004, 3, 15);
            QTest::addRow("%s empty bound", n.constData()) << b << QDate();
        }
    }
    // The expected side is computed by TradeRules, not written down, so a change to a rule there
    // must be made in TradeBalances as well or this test fails.
    void allBalances()
    {
        OPEN_TRADE_DATABASE(data);
        QFETCH(QDate, bound);
        // A repeated key whose later row must not count, and a customer with a debt only.
        add(data.db(), "Customer", {{"custid", Value("C1")}, {"saldo", money("999")}});
        add(data.db(), "Customer", {{"custid", Value("C2")}, {"saldo", money("7")}});
        // A deleted customer with a debt: both ways of computing must treat the mark alike.
        add(data.db(), "Customer", {{"custid", Value("C3")}, {"saldo", money("5")}}, true);
        TradeRules rules(data.db());
        TradeBalances all(data.db());
        const auto customers = all.customers(bound);
        const auto items = all.items(bound);
        const auto sales = all.batchSales();
        // A failed query leaves its result empty, so all three are tested before they are
        // dereferenced below.
        QVERIFY2(customers && items && sales, qPrintable(data.db().lastError()));
        // C9 and I9 occur in no table, so what the lookup gives for a missing key must equal the
        // rule's answer, which for C9 is zero.
        for (const char* customer : {"C1", "C2", "C3", "C9"})
            QCOMPARE(Value(customers->value(customer)), Value(rules.GetCustomerBalance(customer, bound)));
        for (const char* item : {"I1", "I2", "I9"})
            QCOMPARE(Value(items->value(item)), Value(rules.GetItemBalance(item, bound)));
        // Batch 4 was supplied but not sold, 9 stands only on a deleted supply line, and 2 was
        // sold only in an archived invoice.
        for (qint64 batch : {0, 1, 2, 3, 4, 9})
            QCOMPARE(Value(sales->value(batch)), Value(rules.GetBatchSales(batch)));
    }

    void expressionFunctions_data() { TestServer::addBackendRows(); }
    // The functions must be registered before the first evaluation, since expressions reach the
    // rules by name. BOM turns 15 April into 1 April, and all of O1's documents lie before that
    // bound, so the result is the 52.5956 of customerBalance.
    void expressionFunctions()
    {
        OPEN_TRADE_DATABASE(data);
        TradeFunctions::registerAll(FunctionLibrary::instance());
        std::unique_ptr<TableContext> context = TableContext::forDatabase(data.db());
        QCOMPARE(Expression::evaluate("GetCustomerBalance(\"C1\", BOM(CTOD(\"15.04.2004\")), \"O1\")", context.get()),
                 money("52.5956"));
        QCOMPARE(Expression::evaluate("GetItemBalance('I1', CTOD('01.01.2005'))", context.get()), money("12"));
        // This is the first draw in this database, hence 10. Evaluating the expression draws a
        // batch for good, so a second call would give 11.
        QCOMPARE(Expression::evaluate("NewBatch()", context.get()), Value(qint64(10)));
    }

    void formatters_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<Value>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amount") << "Amount" << Value(qint64(1234)) << "1 234";
        // Thousands are set apart, the decimal sign is a comma and the fraction is filled up to
        // two digits.
        QTest::newRow("price") << "Price" << Value::number("1234.5") << "1 234,50";
        QTest::newRow("number") << "Number" << Value(qint64(15)) << "15";
    }
    void formatters()
    {
        QFETCH(QString, routine);
        QFETCH(Value, number);
        QFETCH(QString, expected);
        // A new formatter needs its own branch here, because any name other than Amount or Price
        // ends in Number.
        const QString shown = routine == "Amount" ? TradeRules::Amount(number)
            : routine == "Price"                  ? TradeRules::Price(number)
                                                  : TradeRules::Number(number);
        QCOMPARE(shown, expected);
    }

    // The day is padded to two digits and the month stands in the genitive, as Russian dates are
    // written.
    void caption()
    {
        QCOMPARE(TradeRules::Caption(Value(qint64(15)), Value(QDate(2004, 3, 5))),
                 QStringLiteral("№ 15 от 05 марта 2004 г."));
    }

    void reportsWithoutKernel()
    {
        // Keeps the messages it is given, so the test can look at them afterwards.
        ScriptedInterface ui;
        UserInterface::setCurrent(&ui);
        TradeRules::ReportsSelection(1);
        // The interface is taken off before the comparisons: a failing QCOMPARE returns at once
        // and would leave the current interface pointing at a destroyed local.
        UserInterface::setCurrent(nullptr);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("Приложение отключено."));
        QCOMPARE(ui.messages().first().code, 48);
        QCOMPARE(ui.messages().first().title, ui.mainCaption());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTradeRules)
#include "tst_traderules.moc"
