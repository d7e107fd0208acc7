// Exact numbers, money and values: rounding, arithmetic and the text forms.
#include "core/currency.h"
#include "core/datetimes.h"
#include "core/decimal.h"
#include "core/value.h"

#include <QtTest>

// Tests Decimal, Currency, Value and DateTimes directly, without the expression evaluator. Most
// checks compare text forms, so that a digit lost to binary rounding shows up. Only the rounding
// test is driven by a table; the other slots build their values in place and share no state.
class TestValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decimalRounding_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << "2.345" << 2 << "2.35";
        QTest::newRow("half away negative") << "-2.345" << 2 << "-2.35";
        // The digits after the second place are just under a half, so the number goes down.
        // Rounding digit by digit from the right would wrongly reach 2.35.
        QTest::newRow("below half") << "2.3449999" << 2 << "2.34";
        QTest::newRow("whole") << "2.5" << 0 << "3";
        QTest::newRow("tens") << "1250" << -2 << "1300";
        QTest::newRow("float trap") << "1.005" << 2 << "1.01";
    }
    void decimalRounding()
    {
        QFETCH(QString, number);
        QFETCH(int, places);
        QFETCH(QString, expected);
        // The result of parse is dereferenced unchecked, so each number in the table must be
        // valid.
        QCOMPARE(Decimal::parse(number)->rounded(places).toShortest(), expected);
    }

    void decimalArithmetic()
    {
        auto d = [](const char* t) { return *Decimal::parse(QString::fromLatin1(t)); };
        QCOMPARE((d("0.1") + d("0.2")).toShortest(), QString("0.3"));
        QCOMPARE((d("1234.56") * d("100")).toShortest(), QString("123456"));
        QCOMPARE((d("1") / d("3")).toFixed(10), QString("0.3333333333"));
        // The last digit kept is rounded, not cut: the endless row of sixes ends in 7.
        QCOMPARE((d("2") / d("3")).toFixed(10), QString("0.6666666667"));
        QCOMPARE((d("-7")).mod(d("3")).toShortest(), QString("2"));
        // 1050 * 20 = 21000, and 21000 / 120 is exactly 175; toShortest then adds no trailing
        // zeros.
        QCOMPARE((d("1050") * d("20") / d("120")).rounded(2).toShortest(), QString("175"));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, d("1") / d("0"));
        // The product, 10 to the power 40, is out of range and must throw rather than lose digits
        // silently.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, d("1e20") * d("1e20"));
        QCOMPARE(Decimal::parse("12,5", QChar(','))->toFixed(2, QChar(',')), QString("12,50"));
        // parse accepts only a text that is a number as a whole, while leadingNumber below stops
        // at the first character that does not fit.
        QVERIFY(!Decimal::parse("12abc"));
        int used = 0;
        QCOMPARE(Decimal::leadingNumber("  42abc", QChar(','), &used).toShortest(), QString("42"));
        // The count includes the skipped blanks: two blanks and two digits make 4.
        QCOMPARE(used, 4);
    }

    void currencyIsExactTenThousandths()
    {
        Currency price = *Currency::parse("19.99");
        Currency qty = Currency::fromInt(3);
        QCOMPARE((price * qty).toFixed(2), QString("59.97"));
        // raw() counts ten-thousandths. 0.00005 is half of one such unit and rounds away from zero
        // to 1, and its negative to -1.
        QCOMPARE(Currency::parse("0.00005")->raw(), qint64(1));
        QCOMPARE(Currency::parse("-0.00005")->raw(), qint64(-1));
        // The quotient is cut to the four decimals that a currency can hold.
        QCOMPARE((Currency::fromInt(10) / Currency::fromInt(3)).toFixed(), QString("3.3333"));
        QCOMPARE(price.rounded(0).toFixed(0), QString("20"));
    }

    void valuesKnowTheirType()
    {
        QCOMPARE(Value().typeLetter(), QChar('X'));
        QCOMPARE(Value("a").typeLetter(), QChar('C'));
        QCOMPARE(Value::memo("a").typeLetter(), QChar('M'));
        QCOMPARE(Value(3).typeLetter(), QChar('I'));
        QCOMPARE(Value::number("2.5").typeLetter(), QChar('N'));
        QCOMPARE(Value(Currency::fromInt(1)).typeLetter(), QChar('Y'));
        QCOMPARE(Value::emptyDate().typeLetter(), QChar('D'));
        QVERIFY(Value::emptyDate().isEmpty());
        QVERIFY(Value("   ").isEmpty());
        QVERIFY(!Value(true).isEmpty());
        // A plain date read as a date-time equals what make gives for the date without a time.
        QCOMPARE(Value(QDate(2004, 3, 5)).toDateTime(), DateTimes::make(QDate(2004, 3, 5)));
    }

    void datesInTheFixedForm()
    {
        QCOMPARE(DateTimes::formatDate(QDate(2004, 3, 5)), QString("05.03.2004"));
        QCOMPARE(DateTimes::parseDate("5.3.2004"), QDate(2004, 3, 5));
        // An impossible day gives a null QDate, and so does the unfilled input mask in the next
        // check.
        QCOMPARE(DateTimes::parseDate("31.02.2004"), QDate());
        QCOMPARE(DateTimes::parseDate("  .  .    "), QDate());
        // The seconds are dropped, not rounded: 14:05:33 stays 14:05.
        QCOMPARE(DateTimes::formatDateTime(DateTimes::make(QDate(2004, 3, 5), QTime(14, 5, 33))),
                 QString("05.03.2004 14:05"));
        QCOMPARE(DateTimes::parseDateTime("05.03.2004 14:05").time(), QTime(14, 5));
        // Weekdays count from Sunday as 1, whereas QDate::dayOfWeek gives 7 for this Sunday.
        QCOMPARE(DateTimes::sundayWeekday(QDate(2004, 3, 7)), 1);
    }
};

QTEST_APPLESS_MAIN(TestValues)
#include "tst_values.moc"
