// Cash receipt orders and payments over real databases: the defaults of a new document,
// each refusal of the save checks, silent renumbering (also when a repeat appears between
// the checks and the save's lock), and the taxes contained in the total.
#include "tst_cashfixture.h"

#include "trade/cashorder.h"
#include "trade/cashtax.h"
#include "trade/order.h"
#include "trade/payment.h"

#include <QTest>

namespace {

// The text must be a valid amount, because the result of parse() is dereferenced without a check.
// The callers pass literals only.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

// The caller owns the new document. Any type other than "ORDER" gives a Payment, so the data rows
// must spell the type exactly.
std::unique_ptr<CashOrder> makeCash(const QString& type)
{
    CashOrder* made = nullptr;
    if (type == QLatin1String("ORDER"))
        made = BaseClass::make<Order>();
    else
        made = BaseClass::make<Payment>();
    return std::unique_ptr<CashOrder>(made);
}

// A stored row for the numbering tests, where owner, date and number are what counts. The name and
// the total are filled in so that the row looks like a finished document.
Record cashRow(const char* docid, const char* owner, QDate date, qint64 number)
{
    return {{"docid", Value(docid)},   {"ownerid", Value(owner)}, {"date", Value(date)},
            {"number", Value(number)}, {"name", Value("Клиент")}, {"total", money("10")}};
}

// A receipt during whose save another workstation stores a receipt with the same number
// after the checks have passed and before this save takes its locks.
class RacingOrder : public Order {
public:
    std::function<void()> beforeLock;
    // Save() reaches this override through the virtual call. The hook runs before Order::Lock(),
    // while this document holds no lock yet, so the other row can be written without waiting for
    // it.
    bool Lock() override
    {
        if (beforeLock) {
            beforeLock();
            // Cleared after its first use: a further Lock() must not store the other workstation's
            // row a second time.
            beforeLock = nullptr;
        }
        return Order::Lock();
    }
};

}   // namespace

// The tax cases work on plain values and records, while the others open a catalogue on a database
// given by the row and save real documents there. Data functions repeat their rows for sqlite and
// postgres, so both must give the same numbers and messages.
class TestCash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void containedTax_data();
    void containedTax();
    void calculate_data();
    void calculate();
    void defaults_data();
    void defaults();
    void refusals_data();
    void refusals();
    void renumbering_data();
    void renumbering();
    void repeatUnderLockRenumbered_data() { TestServer::addBackendRows(); }
    void repeatUnderLockRenumbered();
    void gridColumns();
};

// The tax is already inside the sum, so it is sum * rate / (100 + rate) and not a plain
// percentage: 1050 * 5 / 105 = 50.
void TestCash::containedTax_data()
{
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("tax");
    QTest::newRow("5 of 1050") << "1050"
                               << "5" << 2 << "50";
    QTest::newRow("20 of 1000, repeating") << "1000"
                                           << "20" << 2 << "166.67";
    // 0.125 * 25 / 125 is exactly 0.025, the middle between two cents. It goes away from zero, to
    // 0.03, and the negative row goes to -0.03 in the same way.
    QTest::newRow("half rounds away") << "0.125"
                                      << "25" << 2 << "0.03";
    QTest::newRow("negative half rounds away") << "-0.125"
                                               << "25" << 2 << "-0.03";
    // 0.1249 * 25 / 125 = 0.02498, which must go down. Rounding to three places first would make
    // it 0.025 and then wrongly 0.03.
    QTest::newRow("just under half") << "0.1249"
                                     << "25" << 2 << "0.02";
    QTest::newRow("no decimals") << "1000"
                                 << "20" << 0 << "167";
    QTest::newRow("four decimals") << "1000"
                                   << "20" << 4 << "166.6667";
    // Six decimals are asked for, but an amount holds four, so the result equals that of the row
    // before.
    QTest::newRow("more than money keeps") << "1000"
                                           << "20" << 6 << "166.6667";
    // The result has sixteen digits, more than the fifteen a double is sure to keep, so arithmetic
    // in double could miss the last cent.
    QTest::newRow("huge sum stays exact") << "90000000000000"
                                          << "18" << 2 << "13728813559322.03";
    // 100 * 0.5 / 100.5 = 0.4975..., rounded to 0.50. A rate cut to whole numbers would give no
    // tax at all.
    QTest::newRow("fractional rate") << "100"
                                     << "0.5" << 2 << "0.5";
}

void TestCash::containedTax()
{
    QFETCH(QString, sum);
    QFETCH(QString, rate);
    QFETCH(int, decimals);
    QFETCH(QString, tax);
    QCOMPARE(CashTax::contained(*Currency::parse(sum), *Currency::parse(rate), decimals), *Currency::parse(tax));
}

// The sales tax is taken out of the total first, and VAT out of what remains: 1050 holds 50 at 5
// percent, the remaining 1000 holds 166.67 at 20 percent, and 1000 - 166.67 = 833.33 is the net
// sum.
void TestCash::calculate_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("nds");
    QTest::addColumn<QString>("typedTaxsum");
    QTest::addColumn<QString>("typedNdssum");
    QTest::addColumn<QString>("taxsum");
    QTest::addColumn<QString>("ndssum");
    QTest::addColumn<QString>("summa");
    QTest::newRow("1050 at 5 and 20") << "1050"
                                      << "5"
                                      << "20"
                                      << "0"
                                      << "0"
                                      << "50"
                                      << "166.67"
                                      << "833.33";
    QTest::newRow("rates overwrite typed sums") << "1050"
                                                << "5"
                                                << "20"
                                                << "7"
                                                << "9"
                                                << "50"
                                                << "166.67"
                                                << "833.33";
    // A zero rate does not clear the sum beside it. The typed 100 is kept and deducted: 1050 - 50
    // - 100 = 900.
    QTest::newRow("zero VAT rate keeps a typed VAT sum") << "1050"
                                                         << "5"
                                                         << "0"
                                                         << "0"
                                                         << "100"
                                                         << "50"
                                                         << "100"
                                                         << "900";
    // The kept sales tax of 50 still lowers the base for VAT. Taken from the full 1050 instead of
    // 1000, VAT would be 175.
    QTest::newRow("cleared sales tax rate keeps its sum") << "1050"
                                                          << "0"
                                                          << "20"
                                                          << "50"
                                                          << "0"
                                                          << "50"
                                                          << "166.67"
                                                          << "833.33";
    QTest::newRow("no rates") << "99.99"
                              << "0"
                              << "0"
                              << "0"
                              << "0"
                              << "0"
                              << "0"
                              << "99.99";
}

void TestCash::calculate()
{
    QFETCH(QString, total);
    QFETCH(QString, tax);
    QFETCH(QString, nds);
    QFETCH(QString, typedTaxsum);
    QFETCH(QString, typedNdssum);
    QFETCH(QString, taxsum);
    QFETCH(QString, ndssum);
    QFETCH(QString, summa);
    resetGlobals();
    const auto y = [](const QString& text) { return Value(*Currency::parse(text)); };
    // The record is built by hand, as calculate() needs no document or database. summa starts at
    // 0, so a correct figure in it can only come from the calculation.
    Record record {{"total", y(total)},        {"tax", y(tax)},  {"nds", y(nds)}, {"taxsum", y(typedTaxsum)},
                   {"ndssum", y(typedNdssum)}, {"summa", y("0")}};
    CashOrder::calculate(record);
    QCOMPARE(record.value("taxsum").toCurrency(), *Currency::parse(taxsum));
    QCOMPARE(record.value("ndssum").toCurrency(), *Currency::parse(ndssum));
    QCOMPARE(record.value("summa").toCurrency(), *Currency::parse(summa));
}

// Receipts and payments go through the same checks on both databases, four rows in all.
void TestCash::defaults_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("type");
    for (const char* backend : {"sqlite", "postgres"}) {
        for (const char* type : {"ORDER", "PAYMENT"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(backend, type))) << backend << type;
    }
}

void TestCash::defaults()
{
    QFETCH(QString, type);
    OPEN_CATALOGUE(f);
    f.setDefault("Common.Owner", Value("O1"));
    f.setDefault("Common.NDS", Value(20));
    f.setDefault("Common.Tax", Value(5));
    const QDate today = QDate::currentDate();
    const QString table = type == QLatin1String("ORDER") ? QStringLiteral("Order") : QStringLiteral("Payment");
    Table rows(f.db(), table);
    // This year's highest of the owner counts; other owners, years and deleted rows do not.
    QVERIFY(rows.append(cashRow("D1", "O1", QDate(today.year(), 1, 1), 7)));
    QVERIFY(rows.append(cashRow("D2", "O2", today, 40)));
    QVERIFY(rows.append(cashRow("D3", "O1", QDate(today.year() - 1, 12, 31), 90)));
    QVERIFY(rows.append(cashRow("D4", "O1", today, 50)));
    // Deletes the row appended last, D4. Keep it directly after that append, or another row would
    // be taken out of the numbering.
    QVERIFY(rows.markDeleted());

    std::unique_ptr<CashOrder> cash = makeCash(type);
    QVERIFY(cash);
    QVERIFY(cash->Create());
    QCOMPARE(cash->field("ownerid").toText(), QStringLiteral("O1"));
    QCOMPARE(cash->field("date").toDate(), today);
    QCOMPARE(cash->field("number").toInt(), 8);
    QCOMPARE(cash->field("nds").toCurrency(), Currency::fromInt(20));
    QCOMPARE(cash->field("tax").toCurrency(), Currency::fromInt(5));
    QCOMPARE(cash->field("cashtype").toInt(), 1);
    QCOMPARE(cash->field("taxsum").toCurrency(), Currency());
    QCOMPARE(cash->field("ndssum").toCurrency(), Currency());

    // Without settings: no owner, number 0, rates 0.
    QVERIFY(Profiles::SetGlobalProfile("Default", "Common.Owner", Value(Profiles::nullMarker())));
    QVERIFY(Profiles::SetGlobalProfile("Default", "Common.NDS", Value(Profiles::nullMarker())));
    // The same object is used again: Create() must start a fresh document, with neither the owner
    // nor the number 8 of the first one left in it.
    QVERIFY(cash->Create());
    QCOMPARE(cash->field("ownerid").toText(), QString());
    QCOMPARE(cash->field("number").toInt(), 0);
    QCOMPARE(cash->field("nds").toCurrency(), Currency());
}

// Each row names one field, the value that spoils it, and the message expected for it.
void TestCash::refusals_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("message");
    for (const char* backend : {"sqlite", "postgres"}) {
        const QString b = QString::fromLatin1(backend);
        // Adds the first two columns and hands back the row, so that the calls below can go on
        // with field, value and message. Columns must be filled in the order they were declared.
        const auto row = [&](const char* type, const char* name) -> QTestData* {
            return &(QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(b, type, name)))
                     << b << QString::fromLatin1(type));
        };
        // These refusals are worded alike for both types. A missing owner is reported with the
        // text about repeating numbers. The name has its own wording for each type below, and for
        // a receipt blanks alone count as no name.
        for (const char* type : {"ORDER", "PAYMENT"}) {
            *row(type, "no date") << "date" << Value::emptyDate() << "Не указана дата документа.";
            *row(type, "no owner") << "ownerid" << Value("") << "Номера документов повторяются";
            *row(type, "no total") << "total" << money("0") << "Не указана сумма по документу";
        }
        *row("ORDER", "no payer") << "name" << Value("  ") << "Не указан плательщик.";
        *row("PAYMENT", "no recipient") << "name" << Value("") << "Не указан получатель платежа.";
    }
}

void TestCash::refusals()
{
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(Value, value);
    QFETCH(QString, message);
    OPEN_CATALOGUE(f);
    f.setDefault("Common.Owner", Value("O1"));
    std::unique_ptr<CashOrder> cash = makeCash(type);
    QVERIFY(cash->Create());
    cash->setField("name", Value("Иванов"));
    cash->setField("total", money("1050"));
    // Must come after the good values above, since it may overwrite the name or the total. All but
    // this one field are then fit for saving, so the message can have no other cause.
    cash->setField(field, value);
    QVERIFY(!cash->Save());
    // One message only: the first failed check ends the save.
    QCOMPARE(f.ui.messages().size(), 1);
    QCOMPARE(f.ui.messages().first().text, message);
    QCOMPARE(f.ui.messages().first().code, 64);
    QCOMPARE(f.ui.messages().first().title, cash->title);
    // The refused document has left no row in its table.
    QVERIFY(f.column(type == QLatin1String("ORDER") ? "Order" : "Payment", "docid").isEmpty());
}

// A number is a repeat only within the same month, but its replacement is one more than the
// highest of the whole year. On 20 March the 3 is taken, so the document gets 5 + 1 = 6; in April
// the same 3 is free and stays. Zero counts as no number and also gives 6.
void TestCash::renumbering_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qint64>("saved");
    for (const char* backend : {"sqlite", "postgres"}) {
        const QString b = QString::fromLatin1(backend);
        // The table holds numbers 3 (in March) and 5 (in January) of owner O1 in 2004, and
        // a payment numbered 3 in March.
        QTest::newRow(qPrintable(b + " repeat in the month"))
            << b << "ORDER" << QDate(2004, 3, 20) << qint64(3) << qint64(6);
        QTest::newRow(qPrintable(b + " same number other month"))
            << b << "ORDER" << QDate(2004, 4, 1) << qint64(3) << qint64(3);
        QTest::newRow(qPrintable(b + " zero number")) << b << "ORDER" << QDate(2004, 4, 1) << qint64(0) << qint64(6);
        QTest::newRow(qPrintable(b + " payment numbers apart"))
            << b << "PAYMENT" << QDate(2004, 3, 20) << qint64(5) << qint64(5);
    }
}

void TestCash::renumbering()
{
    QFETCH(QString, type);
    QFETCH(QDate, date);
    QFETCH(qint64, number);
    QFETCH(qint64, saved);
    OPEN_CATALOGUE(f);
    f.add("Order", cashRow("R1", "O1", QDate(2004, 3, 1), 3));
    f.add("Order", cashRow("R2", "O1", QDate(2004, 1, 9), 5));
    f.add("Payment", cashRow("P1", "O1", QDate(2004, 3, 1), 3));
    std::unique_ptr<CashOrder> cash = makeCash(type);
    QVERIFY(cash->Create());
    // No default owner is set here, so the owner is given by hand, together with a date in 2004 in
    // place of today's.
    cash->setField("ownerid", Value("O1"));
    cash->setField("date", Value(date));
    cash->setField("number", Value(number));
    cash->setField("name", Value("Иванов"));
    cash->setField("total", money("1"));
    QVERIFY(cash->Save());
    // Renumbering is silent: the user is told neither that the number was taken nor that it
    // changed.
    QVERIFY(f.ui.messages().isEmpty());
    // The document in memory and the stored row must agree on the new number. The row just saved
    // is expected last in the column, after the ones added above.
    QCOMPARE(cash->field("number").toInt(), saved);
    QCOMPARE(f.column(type == QLatin1String("ORDER") ? "Order" : "Payment", "number").last(), QString::number(saved));
}

void TestCash::repeatUnderLockRenumbered()
{
    OPEN_CATALOGUE(f);
    f.setDefault("Common.Owner", Value("O1"));
    std::unique_ptr<RacingOrder> order(BaseClass::make<RacingOrder>());
    QVERIFY(order->Create());
    // The catalogue starts without receipts, so the first number drawn is 1. The hook below stores
    // the other receipt with this same number.
    const qint64 drawn = order->field("number").toInt();
    QCOMPARE(drawn, 1);
    order->setField("name", Value("Иванов"));
    order->setField("total", money("1050"));
    // The other workstation's receipt, drawn with the same number, is stored first.
    order->beforeLock = [&] { f.add("Order", cashRow("OTHER", "O1", QDate::currentDate(), drawn)); };
    // The checks before the lock still find number 1 free; the repeat appears only inside Lock().
    // The save passes only if the number is looked at again once the locks are held.
    QVERIFY(order->Save());
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(order->field("number").toInt(), 2);
    // Both receipts are kept, the other one with 1 and this one with 2.
    QCOMPARE(f.column("Order", "number"), (QStringList {"1", "2"}));
}

void TestCash::gridColumns()
{
    resetGlobals();
    // Grid definitions come from bare objects, with no Create() and no database opened.
    const GridDefinition receipt = Order().gridDefinition();
    const GridDefinition payment = Payment().gridDefinition();
    QCOMPARE(receipt.columns.size(), 5);
    // The third column shows the same field under a heading that depends on the type, payer or
    // recipient.
    QCOMPARE(receipt.columns.at(2).header, QStringLiteral("Плательщик"));
    QCOMPARE(payment.columns.at(2).header, QStringLiteral("Получатель"));
    QCOMPARE(receipt.columns.at(2).searchStyle, 3);
    QCOMPARE(receipt.columns.at(4).cellControl, QStringLiteral("cbocashtype"));
    // The kind of cash is shown through its own control but cannot be changed in the grid.
    QVERIFY(receipt.columns.at(4).readOnly);
    QCOMPARE(receipt.summary, QStringLiteral("Total"));
}

QTEST_GUILESS_MAIN(TestCash)
#include "tst_cash.moc"
