// The common functions as expressions reach them: each is found by name in the library,
// takes its optional arguments as missing, and gives the same result as in C++.
#include "core/expression.h"
#include "core/functionlibrary.h"
#include "core/globals.h"

#include <QtTest>

// The library is tested at three depths: its registered names and argument bounds, direct calls
// with ready values, and whole expressions given as source text. Each depth is a test function
// with a matching _data function that supplies its rows.
class TestCommonFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before every test function and again for every data row, so global settings
    // changed by one row cannot leak into the next.
    void init() { resetGlobals(); }

    void registered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minArgs");
        QTest::addColumn<int>("maxArgs");
        const struct {
            const char* name;
            int min, max;
        } entries[] = {
            {"NtoC", 0, 2},       {"Num", 1, 2},       {"ToStr", 1, 1},    {"fString", 1, 10}, {"ChkVal", 1, 1},
            {"Hex", 1, 1},        {"B2C", 1, 2},       {"C2B", 1, 1},      {"DWORD", 1, 1},    {"SWord", 1, 1},
            {"DateFormat", 1, 2}, {"LongDate", 0, 2},  {"GetMonth", 1, 2}, {"GetWeek", 1, 1},  {"BOM", 0, 1},
            {"EOM", 0, 1},        {"BOY", 1, 1},       {"EOY", 1, 1},      {"BOW", 0, 1},      {"EOW", 0, 1},
            {"WordVal", 2, 3},    {"WordNumEx", 2, 3}, {"WordsEx", 1, 2},  {"ReadMemo", 2, 3}, {"ReadKeyParm", 2, 2},
            {"ShortName", 1, 1},  {"MyText", 1, 2},    {"Blank", 1, 1},    {"Char", 1, 1},     {"IsObject", 1, 1},
            {"IsCObject", 1, 1},  {"TRANSFORM", 1, 2},
        };
        // The row label and the name column both come from the one spelling in the table, so a
        // failing row shows which function it is.
        for (const auto& e : entries)
            QTest::newRow(e.name) << QString::fromLatin1(e.name) << e.min << e.max;
    }
    void registered()
    {
        QFETCH(QString, name);
        QFETCH(int, minArgs);
        QFETCH(int, maxArgs);
        // The lookup here uses lower case, while called() passes names such as "NTOC", "ntoc" and
        // "Num" as written, so the two tests together need a lookup that accepts all of these
        // spellings.
        const FunctionLibrary::Entry* entry = FunctionLibrary::instance().find(name.toLower());
        // A failed check returns from the test, which keeps the lines below from reading through a
        // null entry.
        QVERIFY2(entry, qPrintable(name));
        QCOMPARE(entry->minArgs, minArgs);
        QCOMPARE(entry->maxArgs, maxArgs);
    }

    void called_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ValueList>("args");
        QTest::addColumn<Value>("expected");
        QTest::newRow("NtoC no args") << "NTOC" << ValueList {} << Value("Ноль рублей 00 копеек");
        QTest::newRow("NtoC mode") << "ntoc" << ValueList {Value(15), Value(3)} << Value("Пятнадцать рублей =");
        // The number is made from text, and the half is rounded up: 12.345 to two places gives
        // 12,35 with a decimal comma.
        QTest::newRow("Num") << "Num" << ValueList {Value::number("12.345"), Value(2)} << Value("12,35");
        QTest::newRow("fString") << "fString" << ValueList {Value("%1 и %2"), Value(1), Value(true)} << Value("1 и ON");
        QTest::newRow("ChkVal") << "ChkVal" << ValueList {Value("123456789")} << Value(47933);
        // The explicit length of 4 is needed: without it the string would end at the first zero
        // byte. The expected order puts the low byte first.
        QTest::newRow("DWORD") << "DWORD" << ValueList {Value(1)} << Value(QString::fromLatin1("\x01\x00\x00\x00", 4));
        // In Windows-1251 the letter я is byte 0xFF, so four of them are a 32-bit value with all
        // bits set, expected as -1 and not as 4294967295.
        QTest::newRow("C2B") << "C2B" << ValueList {Value(QStringLiteral("яяяя"))} << Value(qint64(-1));
        // A lone number is taken as the kind, and the date falls back to today.
        QTest::newRow("LongDate kind only")
            << "LongDate" << ValueList {Value(2)} << Value(QString::number(QDate::currentDate().year()));
        QTest::newRow("GetMonth") << "GetMonth" << ValueList {Value(3), Value(true)} << Value("Март");
        // 7 March 2004 is a Sunday; the expected result is the Monday after it.
        QTest::newRow("EOW") << "EOW" << ValueList {Value(QDate(2004, 3, 7))} << Value(QDate(2004, 3, 8));
        QTest::newRow("WordNumEx default blank") << "WordNumEx" << ValueList {Value("a b"), Value(2)} << Value("b");
        // The empty piece between the two separators counts, so "a;;b" has three words.
        QTest::newRow("WordsEx") << "WordsEx" << ValueList {Value("a;;b"), Value(";")} << Value(3);
        QTest::newRow("WordVal") << "WordVal" << ValueList {Value("a 12"), Value(2), Value(" ")}
                                 << Value(Decimal::fromInt(12));
        // The key "b" finds the line "B=2", so case is ignored.
        QTest::newRow("ReadMemo default =")
            << "ReadMemo" << ValueList {Value("b"), Value::memo("a=1\r\nB=2")} << Value("2");
        QTest::newRow("MyText default ~") << "MyText" << ValueList {Value("a~b")} << Value("a\r\nb");
        QTest::newRow("Blank") << "Blank" << ValueList {Value("abc")} << Value("   ");
        QTest::newRow("Char") << "Char" << ValueList {Value(1)} << Value(false);
        QTest::newRow("TRANSFORM picture")
            << "TRANSFORM" << ValueList {Value::number("1234.5"), Value("999 999.99")} << Value("  1 234,50");
        QTest::newRow("TRANSFORM default") << "TRANSFORM" << ValueList {Value(true)} << Value(".T.");
    }
    void called()
    {
        QFETCH(QString, name);
        QFETCH(ValueList, args);
        QFETCH(Value, expected);
        const FunctionLibrary::Entry* entry = FunctionLibrary::instance().find(name);
        QVERIFY(entry);
        // The second argument is null, so a row added here must suit a function that can work
        // without it.
        QCOMPARE(entry->function(args, nullptr), expected);
    }

    void reachedFromExpressions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Value>("expected");
        QTest::newRow("NtoC") << "NtoC(17)" << Value("Семнадцать рублей 00 копеек");
        QTest::newRow("DateFormat") << "DateFormat({05.03.2004}, \"d MMMM yyyy г.\")" << Value("5 марта 2004 г.");
        // The picture "999 999.99" is ten characters wide, so a zero under @Z becomes ten blanks
        // and not an empty string.
        QTest::newRow("TRANSFORM @Z") << "TRANSFORM(0, \"@Z 999 999.99\")" << Value("          ");
        QTest::newRow("IsCObject unknown") << "IsCObject(\"nothing\")" << Value(false);
        QTest::newRow("ShortName") << "ShortName(\"Иванов Иван Иванович\")" << Value("Иванов И.И.");
    }
    void reachedFromExpressions()
    {
        QFETCH(QString, source);
        QFETCH(Value, expected);
        QCOMPARE(Expression::evaluate(source), expected);
    }
};

QTEST_APPLESS_MAIN(TestCommonFunctions)
#include "tst_commonfunctions.moc"
