// Byte strings, hexadecimal text and checksums as the registry access and the rights
// table store them: exact bytes, signed 32-bit reads, CRC-16 over Windows-1251 bytes.
#include "core/binarytext.h"

#include "core/codepage.h"
#include "core/expressionerror.h"

#include <QtTest>

namespace {

// A byte string as CHR builds it: one Windows-1251 character per byte.
QString bytes(std::initializer_list<int> list)
{
    QString s;
    // Going through the code page matters from 128 up: byte 255 becomes "я", while a plain
    // QChar(255) would be another character and fail the comparison.
    for (int b : list)
        s += CodePage::windows1251().toChar(uchar(b));
    return s;
}

}   // namespace

// Each function ending in _data fills the table for its namesake. Byte strings are compared as
// QString, one character per byte, with bytes() building the expected side.
class TestBinaryText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checksum_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<int>("expected");
        // Reference values of CRC-16/ARC; the Cyrillic ones over Windows-1251 bytes.
        QTest::newRow("check string") << Value("123456789") << 47933;
        // This CRC starts from 0, so with no bytes to process it stays 0.
        QTest::newRow("empty text") << Value("") << 0;
        QTest::newRow("cyrillic") << Value("Иванов") << 17026;
        QTest::newRow("object name") << Value("INVOICE") << 59304;
        QTest::newRow("1251 punctuation") << Value("Ёж №5 «тест»") << 41940;
        QTest::newRow("memo") << Value::memo("INVOICE") << 59304;
        QTest::newRow("outside the page is ?") << Value(QString(QChar(0x4E2D))) << 4160;
        QTest::newRow("number over its hex") << Value(10) << 8623;
        // Same checksum as for 10 above: the fraction is dropped before the number is turned into
        // text.
        QTest::newRow("decimal number") << Value::number("10.7") << 8623;
        QTest::newRow("negative number") << Value(-1) << 17761;
        // Dates, logicals and null give 0, so the result cannot tell them from empty text.
        QTest::newRow("date") << Value(QDate(2004, 3, 5)) << 0;
        QTest::newRow("logical") << Value(true) << 0;
        QTest::newRow("null") << Value() << 0;
    }
    void checksum()
    {
        QFETCH(Value, value);
        QFETCH(int, expected);
        QCOMPARE(ChkVal(value), expected);
    }

    // The result has eight upper-case digits whatever the size of the number, negatives in two's
    // complement.
    void hex_data()
    {
        QTest::addColumn<Value>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ten") << Value(10) << "0x0000000A";
        QTest::newRow("zero") << Value(0) << "0x00000000";
        QTest::newRow("minus one") << Value(-1) << "0xFFFFFFFF";
        QTest::newRow("top bit") << Value(qint64(0x80000000LL)) << "0x80000000";
        // Only the low 32 bits count: 0x1000000FF loses its leading 1 and leaves 0xFF.
        QTest::newRow("wraps at 32 bits") << Value(qint64(0x1000000FFLL)) << "0x000000FF";
        // Rounding instead of cutting would give 0x00000100.
        QTest::newRow("fraction dropped") << Value::number("255.9") << "0x000000FF";
        QTest::newRow("currency") << Value(Currency::fromInt(4096)) << "0x00001000";
    }
    void hex()
    {
        QFETCH(Value, number);
        QFETCH(QString, expected);
        QCOMPARE(Hex(number), expected);
    }

    // A missing length means four bytes, and the lowest byte comes first.
    void toBytes_data()
    {
        QTest::addColumn<Value>("number");
        QTest::addColumn<Value>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << Value(0) << Value() << bytes({0, 0, 0, 0});
        QTest::newRow("minus one") << Value(-1) << Value(4) << bytes({255, 255, 255, 255});
        QTest::newRow("least significant first") << Value(0x01020304) << Value() << bytes({4, 3, 2, 1});
        // Shortening drops the high bytes: of 4, 3, 2, 1 the first two remain.
        QTest::newRow("cut") << Value(0x01020304) << Value(2) << bytes({4, 3});
        // 258 is 1 * 256 + 2, hence 2, 1 and then zeros up to the length.
        QTest::newRow("padded") << Value(258) << Value(6) << bytes({2, 1, 0, 0, 0, 0});
        QTest::newRow("length zero") << Value(5) << Value(0) << QString();
        // A text length falls back to four bytes, unlike a length of 0, which gives an empty
        // string.
        QTest::newRow("length not a number") << Value(5) << Value("x") << bytes({5, 0, 0, 0});
    }
    void toBytes()
    {
        QFETCH(Value, number);
        QFETCH(Value, length);
        QFETCH(QString, expected);
        QCOMPARE(B2C(number, length), expected);
    }

    void fromBytes_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("four FF") << bytes({255, 255, 255, 255}) << qint64(-1);
        // 128 in the fourth byte sets bit 31, the sign bit, so the result is negative.
        QTest::newRow("top bit set") << bytes({0, 0, 0, 128}) << qint64(INT32_MIN);
        QTest::newRow("least significant first") << bytes({4, 3, 2, 1}) << qint64(0x01020304);
        QTest::newRow("longer: first four") << bytes({1, 0, 0, 0, 9, 9}) << qint64(1);
        // The sign applies only when four bytes are present; two bytes of 255 read as 65535, not
        // -1.
        QTest::newRow("two bytes unsigned") << bytes({255, 255}) << qint64(65535);
        QTest::newRow("empty") << QString() << qint64(0);
    }
    void fromBytes()
    {
        // This local variable hides the helper bytes() for the rest of the function.
        QFETCH(QString, bytes);
        QFETCH(qint64, expected);
        QCOMPARE(C2B(bytes), expected);
    }

    void roundTripAndWords()
    {
        // The values stay within signed 32 bits, including both ends, because four bytes read back
        // as a signed number.
        for (qint64 v : {qint64(0), qint64(1), qint64(-1), qint64(INT32_MAX), qint64(INT32_MIN), qint64(123456789)})
            QCOMPARE(C2B(DWord(Value(v))), v);
        QCOMPARE(DWord(Value(0x0A0B0C0D)), bytes({0x0D, 0x0C, 0x0B, 0x0A}));
        QCOMPARE(SWord(Value(0x1234)), bytes({0x34, 0x12}));
        QCOMPARE(SWord(Value(65535)), bytes({255, 255}));
        // 2004 is 0x07D4, so the low byte D4 leads.
        QCOMPARE(SWord(Value(2004)), bytes({0xD4, 0x07}));
    }

    // The shift is done in qint64, as 2^40 does not fit an int. B2C must throw for such a length
    // and not try to build the string.
    void hugeLengthIsRefused() { QVERIFY_THROWS_EXCEPTION(ExpressionError, B2C(Value(1), Value(qint64(1) << 40))); }
};

QTEST_APPLESS_MAIN(TestBinaryText)
#include "tst_binarytext.moc"
