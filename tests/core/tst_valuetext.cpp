// ToStr: values as messages show them; whole numbers without decimals, fractions with
// three, dates in the fixed form, logicals ON/OFF, and no digit ever lost.
#include "core/datetimes.h"
#include "core/globals.h"
#include "core/valuetext.h"

#include <QtTest>

class TestValueText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetGlobals(); }

    void texts_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text as is") << Value("  abc ") << "  abc ";
        QTest::newRow("memo") << Value::memo("a\r\nb") << "a\r\nb";
        QTest::newRow("date") << Value(QDate(2004, 3, 5)) << "05.03.2004";
        QTest::newRow("empty date") << Value::emptyDate() << "";
        QTest::newRow("date-time") << Value(DateTimes::make(QDate(2004, 3, 5), QTime(14, 5, 30))) << "05.03.2004 14:05";
        QTest::newRow("whole number") << Value::number("42") << "42";
        QTest::newRow("negative whole") << Value::number("-42") << "-42";
        QTest::newRow("fraction three decimals") << Value::number("12.5") << "12,500";
        QTest::newRow("fraction rounded") << Value::number("2.0005") << "2,001";
        QTest::newRow("small fraction") << Value::number("-0.25") << "-0,250";
        QTest::newRow("fifteen digits kept") << Value::number("123456789012345") << "123456789012345";
        QTest::newRow("integer") << Value(qint64(-7)) << "-7";
        QTest::newRow("currency whole") << Value(Currency::fromInt(5)) << "5";
        QTest::newRow("currency fraction") << Value(*Currency::parse("5.25")) << "5,250";
        QTest::newRow("true") << Value(true) << "ON";
        QTest::newRow("false") << Value(false) << "OFF";
        QTest::newRow("null") << Value() << ".NULL.";
    }
    void texts()
    {
        QFETCH(Value, value);
        QFETCH(QString, expected);
        QCOMPARE(ToStr(value), expected);
    }

    void followsTheDecimalPoint()
    {
        globals().point = QChar('.');
        QCOMPARE(ToStr(Value::number("12.5")), QString("12.500"));
    }
};

QTEST_APPLESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
