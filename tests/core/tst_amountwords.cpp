// The amount in Russian words: every example of the word tables, the empty groups, the
// kopeck words, the modes, and the amounts outside the range of the words.
#include "core/amountwords.h"
#include "core/globals.h"

#include <QtTest>

// Checks the wording that NtoC gives an amount against a table of exact strings. QtTest calls
// words() once for each row that words_data() adds, and init() resets the global settings before
// each of those calls. The table therefore expects a comma in amounts written in figures, the
// separator in force after a reset. outsideRangeFollowsDecimalPoint() changes the shared point
// setting without putting it back, and relies on that reset to keep the change out of other tests.
class TestAmountWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetGlobals(); }

    // The values streamed by row() must match these columns in order and type, and words() fetches
    // them by the same names.
    void words_data()
    {
        QTest::addColumn<Value>("amount");
        QTest::addColumn<Value>("mode");
        QTest::addColumn<QString>("expected");
        // Amounts start as decimal text because a double could not hold 0.005 or
        // 999999999999999.99 exactly, and the rounding rows depend on the exact digits.
        auto n = [](const char* text) { return Value::number(QString::fromLatin1(text)); };
        auto row = [](const char* name, const Value& amount, const Value& mode, const char* text) {
            QTest::newRow(name) << amount << mode << QString::fromUtf8(text);
        };
        const Value m0(0);
        // The examples of the tables, with "семнадцать" and "четыре миллиарда" spelled right.
        row("0", n("0"), m0, "Ноль рублей 00 копеек");
        row("1", n("1"), m0, "Один рубль 00 копеек");
        row("20", n("20"), m0, "Двадцать рублей 00 копеек");
        row("5000", n("5000"), m0, "Пять тысяч рублей 00 копеек");
        row("100000", n("100000"), m0, "Сто тысяч рублей 00 копеек");
        // Gender differs by group: the thousands take feminine "две", the rubles masculine "один".
        // The kopeck noun follows its own number, 01.
        row("2001.01", n("2001.01"), m0, "Две тысячи один рубль 01 копейка");
        row("22.22", n("22.22"), m0, "Двадцать два рубля 22 копейки");
        // 11 to 14 take the plural form although they end in 1 to 4, for rubles and kopecks alike.
        row("11.12", n("11.12"), m0, "Одиннадцать рублей 12 копеек");
        row("5.03", n("5.03"), m0, "Пять рублей 03 копейки");
        row("17", n("17"), m0, "Семнадцать рублей 00 копеек");
        row("4e9", n("4000000000"), m0, "Четыре миллиарда рублей 00 копеек");
        // Mode 1 leaves out the rubles only when there are none; 1.5 in the next row keeps them.
        row("0.5 mode 1", n("0.5"), Value(1), "50 копеек");
        row("1.5 mode 1", n("1.5"), Value(1), "Один рубль 50 копеек");
        // Mode 2 drops the kopecks only when they are zero, so 2.5 below still shows 50.
        row("1e6 mode 2", n("1000000"), Value(2), "Один миллион рублей");
        row("2.5 mode 2", n("2.5"), Value(2), "Два рубля 50 копеек");
        // Mode 3 writes "=" in place of zero kopecks.
        row("15 mode 3", n("15"), Value(3), "Пятнадцать рублей =");
        row("1001.99 mode 4", n("1001.99"), Value(4), "Одна тысяча один рубль");
        row("0.7 mode 4", n("0.7"), Value(4), "Ноль рублей");
        row("1234.56", n("1234.56"), m0, "Одна тысяча двести тридцать четыре рубля 56 копеек");

        // Empty groups leave no trace.
        row("1000001", n("1000001"), m0, "Один миллион один рубль 00 копеек");
        // The lowest group is empty, yet the ruble noun must still follow, in its plural form.
        row("1000000", n("1000000"), m0, "Один миллион рублей 00 копеек");
        row("3e12", n("3000000000000"), m0, "Три триллиона рублей 00 копеек");
        // The largest amount still written in words: five full groups of three digits, one kopeck
        // below 10^15.
        row("every group", n("999999999999999.99"), m0,
            "Девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов "
            "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч "
            "девятьсот девяносто девять рублей 99 копеек");
        row("teens in groups", n("211014"), m0, "Двести одиннадцать тысяч четырнадцать рублей 00 копеек");
        row("four thousand", n("4004"), m0, "Четыре тысячи четыре рубля 00 копеек");
        // The groups are 2, 001, 000 and 000, so neither "тысяч" nor a numeral for it may appear.
        row("joined milliards", n("2001000000"), m0, "Два миллиарда один миллион рублей 00 копеек");
        row("seventeen thousand", n("17000"), m0, "Семнадцать тысяч рублей 00 копеек");

        // Kopeck words.
        row("21 kop", n("0.21"), m0, "Ноль рублей 21 копейка");
        row("11 kop", n("3.11"), m0, "Три рубля 11 копеек");
        row("12 kop", n("3.12"), m0, "Три рубля 12 копеек");
        row("02 kop", n("3.02"), m0, "Три рубля 02 копейки");
        row("03 kop", n("3.03"), m0, "Три рубля 03 копейки");
        row("04 kop", n("3.04"), m0, "Три рубля 04 копейки");
        row("05 kop", n("3.05"), m0, "Три рубля 05 копеек");
        row("10 kop", n("3.10"), m0, "Три рубля 10 копеек");
        row("13 kop", n("3.13"), m0, "Три рубля 13 копеек");
        row("14 kop", n("3.14"), m0, "Три рубля 14 копеек");
        row("20 kop", n("3.20"), m0, "Три рубля 20 копеек");
        row("22 kop", n("3.22"), m0, "Три рубля 22 копейки");
        row("24 kop", n("3.24"), m0, "Три рубля 24 копейки");
        row("25 kop", n("3.25"), m0, "Три рубля 25 копеек");
        row("33 kop", n("3.33"), m0, "Три рубля 33 копейки");
        row("91 kop", n("3.91"), m0, "Три рубля 91 копейка");
        row("0.99 mode 1", n("0.99"), Value(1), "99 копеек");

        // Modes that do not apply behave as mode 0.
        row("mode 1 above one", n("2"), Value(1), "Два рубля 00 копеек");
        // With 50 kopecks left there is nothing for "=" to replace, so the text is that of mode 0.
        row("mode 3 with fraction", n("15.5"), Value(3), "Пятнадцать рублей 50 копеек");
        row("mode 4 drops, not rounds", n("2.99"), Value(4), "Два рубля");
        row("mode 2 zero", n("0"), Value(2), "Ноль рублей");
        row("mode 3 zero", n("0"), Value(3), "Ноль рублей =");
        // Were the text read as the number 2, the zero kopecks would disappear.
        row("mode text counts 0", n("2"), Value("2"), "Два рубля 00 копеек");
        row("mode 5 counts 0", n("2"), Value(5), "Два рубля 00 копеек");
        // Rounded to kopecks first: 0.999 is one ruble, and mode 1 must not lose it.
        row("rounds to a ruble", n("0.995"), Value(1), "Один рубль 00 копеек");
        // The one row that tells rounding half up from half to even, which would give 00 kopecks
        // here.
        row("half kopeck up", n("0.005"), m0, "Ноль рублей 01 копейка");

        // Types and missing values.
        row("missing", Value(), Value(), "Ноль рублей 00 копеек");
        row("integer", Value(21), m0, "Двадцать один рубль 00 копеек");
        row("currency", Value(*Currency::parse("42.42")), m0, "Сорок два рубля 42 копейки");
        row("text counts 0", Value("12"), m0, "Ноль рублей 00 копеек");

        // Outside the range of the words.
        row("negative", n("-1234.56"), m0, "Минус одна тысяча двести тридцать четыре рубля 56 копеек");
        // Mode 1 goes by the size of the amount without its sign, and "Минус" takes the capital
        // letter.
        row("negative below one", n("-0.5"), Value(1), "Минус 50 копеек");
        // The sign is settled after rounding: -0.001 becomes 0.00 and must not read "Минус ноль".
        row("negative rounds to zero", n("-0.001"), m0, "Ноль рублей 00 копеек");
        row("10^15", n("1000000000000000"), m0, "1000000000000000,00 руб.");
        // The range is also tested after rounding: .995 carries into 10^15, which has no words and
        // comes out in figures.
        row("rounds up to 10^15", n("999999999999999.995"), m0, "1000000000000000,00 руб.");
        row("huge negative", n("-12345678901234567.891"), m0, "Минус 12345678901234567,89 руб.");
    }
    void words()
    {
        QFETCH(Value, amount);
        QFETCH(Value, mode);
        QFETCH(QString, expected);
        QCOMPARE(NtoC(amount, mode), expected);
    }

    // Same amount as the "10^15" row, here given with an exponent, so only the separator in the
    // result differs.
    void outsideRangeFollowsDecimalPoint()
    {
        globals().point = QChar('.');
        QCOMPARE(NtoC(Value::number("1e15")), QString("1000000000000000.00 руб."));
    }
};

// No application object is created. The moc include after this line must stay, since the Q_OBJECT
// class is defined in a source file.
QTEST_APPLESS_MAIN(TestAmountWords)
#include "tst_amountwords.moc"
