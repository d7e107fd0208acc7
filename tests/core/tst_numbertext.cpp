// Numbers as short texts and message placeholders: rounding half away, the current
// decimal point, every digit kept, and the pass-by-pass substitution of %1..%9.
#include "core/expressionerror.h"
#include "core/globals.h"
#include "core/numbertext.h"

#include <QtTest>

// Checks two text helpers: Num, which turns a number into text with a given count of decimals, and
// fString, which puts values into numbered placeholders. Both are driven by tables of input and
// expected text. They depend on the global settings, so these are reset before each row, and one
// test changes the decimal point to show that Num follows it.
class TestNumberText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needed because numbersFollowTheDecimalPoint() changes a setting that outlives it; without
    // the reset, later rows expecting a comma would fail.
    void init() { resetGlobals(); }

    void numbers_data()
    {
        QTest::addColumn<Value>("number");
        QTest::addColumn<Value>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << Value::number("12.345") << Value(2) << "12,35";
        QTest::newRow("no decimals given") << Value::number("12.5") << Value() << "13";
        // The count is the text "2", not a number, so it is treated like a missing one and the
        // result has no decimals.
        QTest::newRow("decimals not a number") << Value::number("12.345") << Value("2") << "12";
        QTest::newRow("half away negative") << Value::number("-2.5") << Value(0) << "-3";
        QTest::newRow("padded decimals") << Value(7) << Value(3) << "7,000";
        // The sign is judged after rounding: -0.001 becomes zero, and zero is shown without a
        // minus.
        QTest::newRow("negative rounds to zero") << Value::number("-0.001") << Value(2) << "0,00";
        QTest::newRow("negative decimals count 0") << Value::number("3.7") << Value(-2) << "4";
        QTest::newRow("currency") << Value(*Currency::parse("1234.5678")) << Value(2) << "1234,57";
        QTest::newRow("more than twenty characters")
            << Value::number("123456789012345678901.25") << Value(2) << "123456789012345678901,25";
        QTest::newRow("beyond ten places") << Value::number("1.5") << Value(12) << "1,500000000000";
    }
    void numbers()
    {
        QFETCH(Value, number);
        QFETCH(Value, decimals);
        QFETCH(QString, expected);
        QCOMPARE(Num(number, decimals), expected);
    }

    void numbersFollowTheDecimalPoint()
    {
        globals().point = QChar('.');
        QCOMPARE(Num(Value::number("12.345"), Value(2)), QString("12.35"));
    }

    // Values are substituted one after the other, each pass working on the text that the pass
    // before left.
    void placeholders_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<ValueList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table not connected")
            << "Таблица %1 не подключена" << ValueList {Value("Invoice")} << "Таблица Invoice не подключена";
        QTest::newRow("every occurrence") << "%1-%1" << ValueList {Value(5)} << "5-5";
        // Placeholders without a value stay in the text as they are.
        QTest::newRow("fewer values") << "%1 %2 %3" << ValueList {Value("a")} << "a %2 %3";
        QTest::newRow("logical") << "Режим %1" << ValueList {Value(true)} << "Режим ON";
        QTest::newRow("number with fraction") << "%1" << ValueList {Value::number("12.5")} << "12,500";
        QTest::newRow("date") << "на %1" << ValueList {Value(QDate(2004, 3, 5))} << "на 05.03.2004";
        // Pass one gives "<%2>", and pass two then finds the %2 that came in with the first value.
        QTest::newRow("pass by pass") << "%1" << ValueList {Value("<%2>"), Value("x")} << "<x>";
        // The reverse case: %1 arrives in pass two, when the pass for %1 is already over, so it
        // stays.
        QTest::newRow("later value not re-read") << "%2" << ValueList {Value("a"), Value("%1")} << "%1";
        QTest::newRow("nine values") << "%9%8%7%6%5%4%3%2%1"
                                     << ValueList {Value(1), Value(2), Value(3), Value(4), Value(5),
                                                   Value(6), Value(7), Value(8), Value(9)}
                                     << "987654321";
        QTest::newRow("no values") << "100%1" << ValueList {} << "100%1";
    }
    void placeholders()
    {
        QFETCH(QString, pattern);
        QFETCH(ValueList, values);
        QFETCH(QString, expected);
        QCOMPARE(fString(pattern, values), expected);
    }

    void placeholdersFromArguments() { QCOMPARE(fString("%1 из %2", 3, QString("10")), QString("3 из 10")); }

    void runawayGrowthIsRefused()
    {
        // Each pass multiplies the text: 1000 x 1000 x 1000 characters would follow.
        const QString many1 = QString("%1").repeated(1000);
        const QString many2 = QString("%2").repeated(1000);
        const QString many3 = QString("%3").repeated(1000);
        // Pass one alone gives 1000 x 2000 = 2,000,000 characters, and pass two would give
        // 2,000,000,000. The call must stop with an error before memory runs out.
        QVERIFY_THROWS_EXCEPTION(ExpressionError, fString(many1, ValueList {Value(many2), Value(many3), Value("xyz")}));
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
