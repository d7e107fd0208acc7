// Display pictures as grids, reports and exports use them: the pictures of the globals,
// group blanks only between digits, rounding half away, asterisks for numbers too wide,
// the @ functions, text templates with and without @R (long texts cut), and TRANSFORM's
// default forms.
#include "core/datetimes.h"
#include "core/globals.h"
#include "core/picture.h"

#include <QtTest>

// Runs Picture::transform over tables of value, picture and expected text, split by the kind of
// value: numbers, texts, and dates, logicals and nulls. Further tests change the global decimal
// point and the number of decimals, which the results depend on, so the settings are reset before
// each row. The last test looks at how a picture is split into its function letters and its
// template.
class TestPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetGlobals(); }

    // Blanks in the expected texts count: a number fills the width of its template, so columns
    // line up.
    void numbers_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        // The number is passed as decimal text, not as a double. A half such as 0.005 has no exact
        // double, and the rounding rows would then test a value slightly off the half.
        auto n = [](const char* t) { return Value::number(QString::fromLatin1(t)); };
        auto row = [](const char* name, const Value& v, const char* pic, const char* out) {
            QTest::newRow(name) << v << QString::fromUtf8(pic) << QString::fromUtf8(out);
        };
        // The pictures of the globals.
        row("price groups", n("1234.5"), "999 999.99", "  1 234,50");
        // A group blank appears only with digits on both sides. For 12.5 its place is simply
        // padding, so the text still has ten characters.
        row("price no group", n("12.5"), "999 999.99", "     12,50");
        row("price negative", n("-12.5"), "999 999.99", "    -12,50");
        // The minus stands directly before the first digit and here takes the place of the group
        // blank.
        row("sign beside digits", n("-123.5"), "999 999.99", "   -123,50");
        row("price zero", n("0"), "999 999.99", "      0,00");
        row("price rounds half away", n("0.005"), "999 999.99", "      0,01");
        row("negative rounds half away", n("-0.005"), "999 999.99", "     -0,01");
        // Rounding comes first and the sign after it, so a value that rounds to zero has no minus.
        row("negative zero has no sign", n("-0.001"), "999 999.99", "      0,00");
        // The value fits before rounding but not after: 999999.995 becomes 1000000.00, seven whole
        // digits for six slots. The whole width is filled with asterisks, so a cut number can't be
        // taken for a real one.
        row("price too wide", n("999999.995"), "999 999.99", "**********");
        // Six digits take all six slots and leave nowhere for the minus.
        row("no room for the sign", n("-999999"), "999 999.99", "**********");
        row("amount", n("1234567"), "999 999 999", "  1 234 567");
        row("amount zero", n("0"), "999 999 999", "          0");
        row("amount rounds", n("2.5"), "999 999 999", "          3");
        row("summa", n("1234567.891"), "999 999 999.99", "  1 234 567,89");
        row("summa full", n("999999999.99"), "999 999 999.99", "999 999 999,99");
        row("percent", n("20"), "999.9%", " 20,0%");
        row("percent fraction", n("18.25"), "999.9%", " 18,3%");
        // The asterisks cover the percent sign too, six in all.
        row("percent too wide", n("1000"), "999.9%", "******");
        row("number", n("123"), "999999999", "      123");
        row("bucks", n("1.2345"), "999 999.999", "      1,235");
        row("integer", Value(7), "999.99", "  7,00");
        row("currency", Value(*Currency::parse("1234.5678")), "999 999.99", "  1 234,57");
        // Without a slot before the point the leading zero is dropped. The next row has a whole
        // part that can't be shown, so it counts as too wide.
        row("fraction only", n("0.5"), ".99", ",50");
        row("fraction only too wide", n("1.5"), ".99", "***");
        // Functions.
        row("@Z zero", n("0"), "@Z 999 999.99", "          ");
        // A blanked zero keeps the width of the template, eleven blanks here; with no template, as
        // in "@Z alone", the result is empty.
        row("@Z currency zero", Value(Currency()), "@Z 999 999 999", "           ");
        row("@Z not zero", n("5"), "@Z 999 999.99", "      5,00");
        row("@Z alone", Value(0), "@Z", "");
        row("@B left", n("12.5"), "@B 999 999.99", "12,50     ");
        row("@T trim", n("12.5"), "@T 999 999.99", "12,50");
        row("@ZT", n("0"), "@ZT 999.99", "");
        row("@L zeros", n("123"), "@L 999999", "000123");
        row("@L groups", n("123"), "@L 999 999", "000 123");
        // The minus uses up one of the six places, so two zeros are left before 123. With six
        // digits, in the next row, there is no place for it.
        row("@L negative", n("-123"), "@L 999999", "-00123");
        row("@L no room for sign", n("-123456"), "@L 999999", "******");
        // The opening bracket uses a padding place and the closing one is added after the
        // template, so the negative text is one character longer than the positive one.
        row("@( negative", n("-5"), "@( 999.99", " (5,00)");
        row("@( positive", n("5"), "@( 999.99", "  5,00");
        // The mark is added after the number: CR for a positive value, DB for a negative one,
        // which then loses its minus.
        row("@C", n("5"), "@C 999", "  5 CR");
        row("@X", n("-5"), "@X 999", "  5 DB");
        row("@$ currency sign", n("5"), "@$ 999.99", "  5,00 p.");
        row("lower-case functions", n("0"), "@z 999", "   ");
        // Asterisks in the template are digit slots whose unused places show an asterisk. Five
        // places are unused here, the group separator among them, so this is not the too-wide
        // case.
        row("asterisk fill", n("12.5"), "***,***.99", "*****12,50");
        // Unlike a group blank, another literal stays even with no digit before it.
        row("literal kept", n("12"), "99-99", "  -12");
        row("no digit slots", n("12.5"), "@B", "12,5");
    }
    void numbers()
    {
        QFETCH(Value, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(Picture::transform(value, picture), expected);
    }

    // A comma in the picture stands for the group separator, not for itself: it shows as a blank
    // while the decimal point is a comma, and as a comma once the point is a dot. A blank in the
    // picture stays a blank in both cases.
    void pointAndCommaFollowTheSettings()
    {
        QCOMPARE(Picture::transform(Value::number("12345.5"), "99,999.99"), QString("12 345,50"));
        globals().point = QChar('.');
        QCOMPARE(Picture::transform(Value::number("12345.5"), "99,999.99"), QString("12,345.50"));
        QCOMPARE(Picture::transform(Value::number("1234.5"), "999 999.99"), QString("  1 234.50"));
    }

    // A computed number shows at most the run's decimals (BASE.INF [Format] Decimal).
    void decimalsOfTheRun_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("expected");
        // Divided as decimals, so that the value has more places than any setting shows.
        const Value third(Decimal::fromInt(1) / Decimal::fromInt(3));
        QTest::newRow("a third, default 2") << 2 << third << "0,33";
        QTest::newRow("a third, 3") << 3 << third << "0,333";
        QTest::newRow("a third, 0") << 0 << third << "0";
        // The setting is an upper limit and not a fixed width, so 12.5 isn't padded with zeros.
        QTest::newRow("shorter keeps its own") << 4 << Value::number("12.5") << "12,5";
        QTest::newRow("rounded half away") << 1 << Value::number("-2.25") << "-2,3";
        // A setting of 40 still gives ten places.
        QTest::newRow("beyond the engine's places") << 40 << third << "0,3333333333";
        QTest::newRow("currency keeps four") << 1 << Value(*Currency::parse("12.5")) << "12,5000";
    }
    void decimalsOfTheRun()
    {
        QFETCH(int, decimals);
        QFETCH(Value, value);
        QFETCH(QString, expected);
        globals().decimals = decimals;
        QCOMPARE(Picture::transform(value), expected);
        // A picture with functions but no template falls back to the same default form, so both
        // calls must agree.
        QCOMPARE(Picture::transform(value, "@B"), expected);
    }

    // Two ways of treating literals are covered: with @R they are put between the characters of
    // the text, without it they take the place of a character.
    void texts_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("@! upper") << Value("абв abc") << "@!"
                                  << "АБВ ABC";
        QTest::newRow("@R inserts literals") << Value("1234567") << "@R 999-99-99"
                                             << "123-45-67";
        // The fourth and seventh characters, 4 and 7, are lost under the dashes: 123456789 becomes
        // 123-56-89.
        QTest::newRow("literal in place of a char") << Value("123456789") << "999-99-99"
                                                    << "123-56-89";
        // The literal shows even where the data has run out, and the empty slots are filled with
        // blanks.
        QTest::newRow("@R short data") << Value("12") << "@R 99-99"
                                       << "12-  ";
        QTest::newRow("padded") << Value("ab") << "XXXXX"
                                << "ab   ";
        QTest::newRow("trailing blanks fit") << Value("ab      ") << "XXX"
                                             << "ab ";
        // A text longer than its template is cut to it; asterisks are for numbers.
        QTest::newRow("too wide cut") << Value("abcdef") << "XXX"
                                      << "abc";
        QTest::newRow("russian cut") << Value("Иванов Иван") << "XXXXXX"
                                     << "Иванов";
        QTest::newRow("@R cut") << Value("abc") << "@R XX"
                                << "ab";
        QTest::newRow("@R ! slots cut") << Value("abcdefgh") << "@R !!!!!!"
                                        << "ABCDEF";
        QTest::newRow("@R literals cut") << Value("1234567") << "@R 99-99"
                                         << "12-34";
        QTest::newRow("literal in place cut") << Value("123456789") << "99-99"
                                              << "12-45";
        // The dash replaces the 2, and the lower-case x is a literal, so @! must not raise it. The
        // last slot has no data left.
        QTest::newRow("@! keeps literals") << Value("12") << "@! 9-x9"
                                           << "1-x ";
        // With @R the dash and the x use up no data, so the slots get a, b and c, raised, and d is
        // cut.
        QTest::newRow("@! raises the data") << Value("abcd") << "@R! XX-xX"
                                            << "AB-xC";
        // The Unicode upper case of the micro sign is the Greek capital Mu, which would look like
        // an M, so the sign is left as it is.
        QTest::newRow("@! micro sign stays") << Value(QString::fromUtf8("µg")) << "@!" << QString::fromUtf8("µG");
        // The date is first turned into 05.03.2004, and the template then works on that text.
        QTest::newRow("date template cut") << Value(QDate(2004, 3, 5)) << "99.99"
                                           << "05.03";
        QTest::newRow("! slot") << Value("abc") << "!XX"
                                << "Abc";
        QTest::newRow("@T") << Value("  abc  ") << "@T"
                            << "abc";
        QTest::newRow("@J") << Value("ab") << "@J XXXXX"
                            << "   ab";
        // The four spare places are split evenly, two on each side.
        QTest::newRow("@I") << Value("ab") << "@I XXXXXX"
                            << "  ab  ";
        QTest::newRow("@S ignored") << Value("abcdefghij") << "@S3 XXXXXXXXXX"
                                    << "abcdefghij";
        QTest::newRow("memo") << Value::memo("abc") << "@!"
                              << "ABC";
        QTest::newRow("no picture") << Value("as is ") << ""
                                    << "as is ";
    }
    void texts()
    {
        QFETCH(Value, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(Picture::transform(value, picture), expected);
    }

    void otherTypes_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        const QDate d(2004, 3, 5);
        QTest::newRow("date") << Value(d) << ""
                              << "05.03.2004";
        QTest::newRow("date @E") << Value(d) << "@E"
                                 << "05.03.2004";
        QTest::newRow("date @YL") << Value(d) << "@YL"
                                  << "5 марта 2004 г.";
        // The slashes fall on the points of 05.03.2004 and replace them, as literals do without
        // @R.
        QTest::newRow("date template") << Value(d) << "99/99/9999"
                                       << "05/03/2004";
        QTest::newRow("empty date") << Value::emptyDate() << "@D"
                                    << "";
        QTest::newRow("date-time") << Value(DateTimes::make(d, QTime(14, 5, 9))) << ""
                                   << "05.03.2004 14:05";
        QTest::newRow("true") << Value(true) << ""
                              << ".T.";
        QTest::newRow("false") << Value(false) << ""
                               << ".F.";
        QTest::newRow("Y") << Value(true) << "Y"
                           << "Y";
        QTest::newRow("N") << Value(false) << "Y"
                           << "N";
        QTest::newRow("L") << Value(false) << "L"
                           << "F";
        // A null gives its own text whatever the picture says, and is neither padded nor cut to
        // the template.
        QTest::newRow("null") << Value() << "999.99"
                              << ".NULL.";
        QTest::newRow("number default") << Value::number("12.50") << ""
                                        << "12,5";
        // With the settings just reset the limit is two decimals, and the half in -0.125 goes away
        // from zero.
        QTest::newRow("negative default, two decimals") << Value::number("-0.125") << ""
                                                        << "-0,13";
        QTest::newRow("integer default") << Value(42) << ""
                                         << "42";
        QTest::newRow("currency default") << Value(*Currency::parse("12.5")) << ""
                                          << "12,5000";
    }
    void otherTypes()
    {
        QFETCH(Value, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(Picture::transform(value, picture), expected);
    }

    // The letters after @ end at the first blank, and what follows is the template, whose own
    // blank must survive. Either part may be missing and is then empty.
    void parsesFunctionsAndTemplate()
    {
        const Picture p("@ZB 999 999.99");
        QCOMPARE(p.functions(), QString("ZB"));
        QCOMPARE(p.mask(), QString("999 999.99"));
        QCOMPARE(Picture("999").functions(), QString());
        QCOMPARE(Picture("@!").mask(), QString());
    }
};

// No application object is made, so the tests here can't use anything that needs one, such as an
// event loop.
QTEST_APPLESS_MAIN(TestPicture)
#include "tst_picture.moc"
