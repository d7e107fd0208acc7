// Words and fields of texts: words by runs of delimiters, fields that keep empty places
// (the TAGS.INF lines), keyed memo lines, command-line switches, short names, line breaks.
#include "core/expressionerror.h"
#include "core/globals.h"
#include "core/wordfields.h"

#include <QtTest>

class TestWordFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetGlobals(); }

    void fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiters");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty field kept") << "a;;b"
                                          << ";" << 3 << QStringList {"a", "", "b"};
        QTest::newRow("blank default") << "one two  three"
                                       << " " << 4 << QStringList {"one", "two", "", "three"};
        QTest::newRow("several delimiters") << "a,b;c"
                                            << ",;" << 3 << QStringList {"a", "b", "c"};
        QTest::newRow("leading and trailing") << ";a;"
                                              << ";" << 3 << QStringList {"", "a", ""};
        QTest::newRow("no delimiter") << "abc"
                                      << ";" << 1 << QStringList {"abc"};
        QTest::newRow("tags line") << "Customer;custid;UPPER(name);"
                                   << ";" << 4 << QStringList {"Customer", "custid", "UPPER(name)", ""};
        QTest::newRow("empty text") << ""
                                    << ";" << 0 << QStringList {};
        QTest::newRow("blank text") << "   "
                                    << ";" << 0 << QStringList {};
    }
    void fields()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiters);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        QCOMPARE(WordsEx(text, delimiters), count);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(WordNumEx(text, i + 1, delimiters), expected[i]);
        QCOMPARE(WordNumEx(text, 0, delimiters), QString());
        QCOMPARE(WordNumEx(text, expected.size() + 1, delimiters), QString());
    }

    void defaultDelimiterIsBlank()
    {
        QCOMPARE(WordsEx("a b c"), 3);
        QCOMPARE(WordNumEx("a b c", 2), QString("b"));
        QCOMPARE(WordNumEx("a b c", -1), QString());
    }

    void wordValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("delimiters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runs are one separator") << "10;;20;30" << 2 << ";"
                                                << "20";
        QTest::newRow("leading number") << "a 12шт b" << 2 << " "
                                        << "12";
        QTest::newRow("no number") << "a b" << 1 << " "
                                   << "0";
        QTest::newRow("decimal comma") << "x 12,5" << 2 << " "
                                       << "12.5";
        QTest::newRow("negative") << "-3 4" << 1 << " "
                                  << "-3";
        QTest::newRow("past the end") << "1 2" << 3 << " "
                                      << "0";
        QTest::newRow("word zero") << "1 2" << 0 << " "
                                   << "0";
        QTest::newRow("default delimiters") << "1\t2\r\n3" << 3 << ""
                                            << "3";
    }
    void wordValues()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, delimiters);
        QFETCH(QString, expected);
        QCOMPARE(WordVal(text, number, delimiters).toShortest(), expected);
    }

    void memoLines_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("expected");
        const QString memo = "FULLNAME=ООО Ромашка\r\nNAME=Ромашка\r\nInn=7701234567\r\nEMPTY=\r\n  Form=INVOICE.FRX";
        QTest::newRow("key") << "NAME" << memo << "="
                             << "Ромашка";
        QTest::newRow("letter case ignored") << "inn" << memo << "="
                                             << "7701234567";
        QTest::newRow("first line") << "FullName" << memo << "="
                                    << "ООО Ромашка";
        QTest::newRow("empty value") << "EMPTY" << memo << "="
                                     << "";
        QTest::newRow("indented") << "FORM" << memo << "="
                                  << "INVOICE.FRX";
        QTest::newRow("not found") << "KPP" << memo << "="
                                   << "";
        QTest::newRow("empty key") << "" << memo << "="
                                   << "";
        QTest::newRow("other delimiter") << "a"
                                         << "a: 1\nb: 2"
                                         << ":"
                                         << " 1";
        QTest::newRow("lone line feed") << "b"
                                        << "a=1\nb=2\n"
                                        << "="
                                        << "2";
        QTest::newRow("value keeps delimiters") << "url"
                                                << "URL=a=b"
                                                << "="
                                                << "a=b";
    }
    void memoLines()
    {
        QFETCH(QString, key);
        QFETCH(QString, memo);
        QFETCH(QString, delimiter);
        QFETCH(QString, expected);
        QCOMPARE(ReadMemo(key, memo, delimiter), expected);
    }

    void switches_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("minus") << "u"
                               << "-uIvanov -p123"
                               << "Ivanov";
        QTest::newRow("slash, other case") << "P"
                                           << "/u:x,/p123;/q"
                                           << "123";
        QTest::newRow("first of two") << "d"
                                      << "-dC:\\DATA -dD:\\OTHER"
                                      << "C:\\DATA";
        QTest::newRow("bare switch") << "q"
                                     << "-u1 /q"
                                     << "";
        QTest::newRow("none") << "x"
                              << "-u1 /q"
                              << "";
        QTest::newRow("not a switch") << "u"
                                      << "u1 xu2"
                                      << "";
        QTest::newRow("empty letter") << ""
                                      << "-u1"
                                      << "";
    }
    void switches()
    {
        QFETCH(QString, letter);
        QFETCH(QString, commandLine);
        QFETCH(QString, expected);
        QCOMPARE(ReadKeyParm(letter, commandLine), expected);
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full") << "Иванов Иван Иванович"
                              << "Иванов И.И.";
        QTest::newRow("points and commas") << "Петров,П.  С."
                                           << "Петров П.С.";
        QTest::newRow("two words") << "Сидоров Пётр"
                                   << "Сидоров П.";
        QTest::newRow("lone surname") << "Сидоров"
                                      << "Сидоров ";
        QTest::newRow("fourth word ignored") << "Ким Ен Сок Ли"
                                             << "Ким Е.С.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shortNames()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, expected);
        QCOMPARE(ShortName(fullName), expected);
    }

    void lineBreaks()
    {
        QCOMPARE(MyText("Строка 1~Строка 2~"), QString("Строка 1\r\nСтрока 2\r\n"));
        QCOMPARE(MyText("a|b", "|"), QString("a\r\nb"));
        QCOMPARE(MyText("a<br>b", "<br>"), QString("a\r\nb"));
        QCOMPARE(MyText("a~b", ""), QString("a~b"));
        QVERIFY_THROWS_EXCEPTION(ExpressionError, MyText(QString(9 * 1024 * 1024, QChar('~'))));
    }
};

QTEST_APPLESS_MAIN(TestWordFields)
#include "tst_wordfields.moc"
