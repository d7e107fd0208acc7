// The xBase standard functions as expressions call them: results and their types, the
// .NULL. rule, Russian names, the decimal point of the run, and the size limits.
#include "core/datetimes.h"
#include "core/expression.h"
#include "core/globals.h"

#include <QtTest>

// Feeds expression text to Expression::evaluate and checks either the debug text of the result or
// the message of the ExpressionError it throws. Each table lives in a _data slot that Qt Test runs
// first, and the slot of the same name then runs once per row. Results and failures have separate
// tables because a failing row must end in the catch block. The decimal point is shared global
// state, so the slots rely on init to start from the same settings.
class TestStandardFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every slot and every data row. decimalPointFollowsTheRun changes
    // the global point, and a failed check there returns early, so without the reset a changed
    // point could leak into later tests.
    void init() { resetGlobals(); }

    // The expected text is a type letter, a colon and the value, so a right value of the wrong
    // type fails too. Texts stand in quotes to make blanks visible, currency shows four decimals,
    // and a null is plain .NULL. with no letter.
    void results_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Text
        QTest::newRow("ALLTRIM") << "ALLTRIM('  a b  ')"
                                 << "C:\"a b\"";
        QTest::newRow("LTRIM") << "LTRIM('  a ')"
                               << "C:\"a \"";
        QTest::newRow("RTRIM") << "RTRIM('  a ')"
                               << "C:\"  a\"";
        QTest::newRow("TRIM") << "TRIM('a  ')"
                              << "C:\"a\"";
        QTest::newRow("UPPER russian") << "UPPER('счёт №5')"
                                       << "C:\"СЧЁТ №5\"";
        QTest::newRow("LOWER") << "LOWER('ООО Ромашка')"
                               << "C:\"ооо ромашка\"";
        QTest::newRow("PROPER") << "PROPER('иВАН петров')"
                                << "C:\"Иван Петров\"";
        // The capital of the micro sign is Greek, which Windows-1251 cannot store.
        QTest::newRow("UPPER micro sign stays") << "ASC(UPPER(CHR(181)))"
                                                << "I:181";
        QTest::newRow("LOWER micro sign stays") << "ASC(LOWER(CHR(181)))"
                                                << "I:181";
        // The micro sign is the first letter of the word here, so PROPER would want to capitalise
        // it. ASC looks at the first character only, so the 'g' does not affect the result.
        QTest::newRow("PROPER micro sign stays") << "ASC(PROPER(CHR(181) + 'g'))"
                                                 << "I:181";
        // Only the micro sign is exempt: the 'g' right after it and the Cyrillic letters in the
        // same text still get their capitals.
        QTest::newRow("UPPER around the micro sign") << "UPPER('5' + CHR(181) + 'g ђў')"
                                                     << "C:\"5µG ЂЎ\"";
        QTest::newRow("UPPER page letters") << "UPPER('ґєїё')"
                                            << "C:\"ҐЄЇЁ\"";
        // The first letter is the Greek mu, a different character from the micro sign, and it does
        // get its capital. The sharp s becomes two letters, so the result may be longer than the
        // source.
        QTest::newRow("UPPER outside the page") << "UPPER('μß')"
                                                << "C:\"ΜSS\"";
        QTest::newRow("LOWER outside the page") << "LOWER('ΜÄ')"
                                                << "C:\"μä\"";
        QTest::newRow("PADL") << "PADL('7', 3, '0')"
                              << "C:\"007\"";
        // A width below the text's length keeps the left end, even though PADL pads on the left:
        // 'abc', not 'def'.
        QTest::newRow("PADL cuts") << "PADL('abcdef', 3)"
                                   << "C:\"abc\"";
        QTest::newRow("PADR") << "PADR('ab', 4)"
                              << "C:\"ab  \"";
        // Three fill characters are left over: one goes to the left and two to the right, so the
        // odd one lands on the right.
        QTest::newRow("PADC") << "PADC('ab', 5, '*')"
                              << "C:\"*ab**\"";
        // A number is turned into text first, with the run's decimal comma: '12,5' has four
        // characters, so two blanks fill the width of 6.
        QTest::newRow("PADL of a number") << "PADL(12.5, 6)"
                                          << "C:\"  12,5\"";
        QTest::newRow("SUBSTR") << "SUBSTR('абвгд', 2, 3)"
                                << "C:\"бвг\"";
        // Positions count from 1 and in characters, so start 4 of five letters leaves the last
        // two.
        QTest::newRow("SUBSTR to the end") << "SUBSTR('абвгд', 4)"
                                           << "C:\"гд\"";
        QTest::newRow("SUBSTR past the end") << "SUBSTR('абв', 9)"
                                             << "C:\"\"";
        QTest::newRow("LEFT") << "LEFT('абвгд', 2)"
                              << "C:\"аб\"";
        QTest::newRow("RIGHT") << "RIGHT('абвгд', 2)"
                               << "C:\"гд\"";
        QTest::newRow("RIGHT too long") << "RIGHT('аб', 5)"
                                        << "C:\"аб\"";
        // Trailing blanks count towards the length: three letters and two blanks give 5.
        QTest::newRow("LEN") << "LEN('абв  ')"
                             << "I:5";
        QTest::newRow("AT") << "AT('b', 'abcabc')"
                            << "I:2";
        QTest::newRow("AT second") << "AT('b', 'abcabc', 2)"
                                   << "I:5";
        QTest::newRow("AT none") << "AT('x', 'abc')"
                                 << "I:0";
        // An empty search text counts as not found. A bare QString::indexOf would find it at index
        // 0, which is position 1.
        QTest::newRow("AT empty search") << "AT('', 'abc')"
                                         << "I:0";
        QTest::newRow("ATC") << "ATC('Б', 'абв')"
                             << "I:2";
        QTest::newRow("RAT") << "RAT('b', 'abcabc')"
                             << "I:5";
        // Occurrences are counted from the right, but the position returned counts from the left.
        // 'b' stands at 2 and 5, so the second from the right is 2.
        QTest::newRow("RAT second") << "RAT('b', 'abcabc', 2)"
                                    << "I:2";
        // Matches may overlap: 'aa' starts at positions 1, 2 and 3 of 'aaaa'. Skipping past each
        // match would give 2.
        QTest::newRow("OCCURS") << "OCCURS('aa', 'aaaa')"
                                << "I:3";
        QTest::newRow("STRTRAN") << "STRTRAN('a-b-c', '-', '+')"
                                 << "C:\"a+b+c\"";
        QTest::newRow("STRTRAN removes") << "STRTRAN('a-b-c', '-')"
                                         << "C:\"abc\"";
        // The fourth argument is the first occurrence to replace and the fifth is how many. Of the
        // three dashes only the second changes.
        QTest::newRow("STRTRAN from second, once") << "STRTRAN('a-b-c-d', '-', '+', 2, 1)"
                                                   << "C:\"a-b+c-d\"";
        QTest::newRow("STRTRAN empty search") << "STRTRAN('abc', '', 'x')"
                                              << "C:\"abc\"";
        // Three characters from position 2, 'bcd', are taken out and 'XY' goes in their place; the
        // two lengths need not agree.
        QTest::newRow("STUFF") << "STUFF('abcdef', 2, 3, 'XY')"
                               << "C:\"aXYef\"";
        QTest::newRow("STUFF inserts") << "STUFF('abc', 2, 0, '-')"
                                       << "C:\"a-bc\"";
        QTest::newRow("REPLICATE") << "REPLICATE('ab', 3)"
                                   << "C:\"ababab\"";
        // A negative count is treated as zero and gives an empty text, not an error.
        QTest::newRow("REPLICATE none") << "REPLICATE('ab', -1)"
                                        << "C:\"\"";
        QTest::newRow("SPACE") << "SPACE(3)"
                               << "C:\"   \"";
        QTest::newRow("CHR ascii") << "CHR(65)"
                                   << "C:\"A\"";
        // Codes are Windows-1251 bytes, not Unicode. The letter Ё is checked separately because
        // its code, 168, lies outside the run from 192 to 255 that holds the other Russian
        // letters.
        QTest::newRow("CHR windows-1251") << "CHR(192) + CHR(255) + CHR(168)"
                                          << "C:\"АяЁ\"";
        // The reverse of CHR: Ж is six places after А, so 192 + 6 = 198. Its Unicode number would
        // be 1046.
        QTest::newRow("ASC windows-1251") << "ASC('Ж')"
                                          << "I:198";
        QTest::newRow("ASC of number sign") << "ASC('№')"
                                            << "I:185";
        // Characters are paired by position: the point becomes a semicolon, while the comma has no
        // partner in the shorter third argument and is dropped.
        QTest::newRow("CHRTRAN") << "CHRTRAN('a.b,c', '.,', ';')"
                                 << "C:\"a;bc\"";
        // Only the first character decides, so the letter after the digit does not matter.
        QTest::newRow("ISDIGIT") << "ISDIGIT('5a')"
                                 << "L:.T.";
        QTest::newRow("ISALPHA russian") << "ISALPHA('ж1')"
                                         << "L:.T.";
        QTest::newRow("ISUPPER") << "ISUPPER('Жук')"
                                 << "L:.T.";
        QTest::newRow("ISLOWER empty") << "ISLOWER('')"
                                       << "L:.F.";
        // Numbers as text
        QTest::newRow("STR default width") << "STR(42)"
                                           << "C:\"        42\"";
        // Halves go away from zero, here to 3 and in the next row to -3. Rounding halves to the
        // even digit would give 2 and -2.
        QTest::newRow("STR rounds half away") << "STR(2.5, 3)"
                                              << "C:\"  3\"";
        QTest::newRow("STR negative") << "STR(-2.5, 3)"
                                      << "C:\" -3\"";
        QTest::newRow("STR decimals with the run's point") << "STR(3.14159, 8, 2)"
                                                           << "C:\"    3,14\"";
        // With two decimals the text '123,46' needs six characters. One decimal is given up to fit
        // five, and the number is rounded again from its full value to 123,5.
        QTest::newRow("STR gives up decimals first") << "STR(123.456, 5, 2)"
                                                     << "C:\"123,5\"";
        // When even the whole part does not fit, the field is filled with asterisks, so a cut
        // number is never mistaken for a real one.
        QTest::newRow("STR too wide") << "STR(123456, 4)"
                                      << "C:\"****\"";
        QTest::newRow("VAL") << "VAL('12,5 кг')"
                             << "N:12.5";
        // A point is accepted although the run's decimal sign is a comma here, and the leading
        // blank is skipped.
        QTest::newRow("VAL point also") << "VAL(' -3.25')"
                                        << "N:-3.25";
        QTest::newRow("VAL nothing") << "VAL('abc')"
                                     << "N:0";
        // Numbers
        QTest::newRow("INT") << "INT(-3.7)"
                             << "N:-3";
        // The fraction is cut off but the currency type stays, hence Y with four decimals rather
        // than N.
        QTest::newRow("INT of currency") << "INT($3.7)"
                                         << "Y:3.0000";
        QTest::newRow("ROUND") << "ROUND(2.345, 2)"
                               << "N:2.35";
        // As a binary double 1.005 is slightly less than written and would round to 1.00. The
        // expected 1.01 needs exact decimal arithmetic.
        QTest::newRow("ROUND float trap") << "ROUND(1.005, 2)"
                                          << "N:1.01";
        // Negative places round to the left of the point: 1250 is halfway between 1200 and 1300
        // and goes up.
        QTest::newRow("ROUND tens") << "ROUND(1250, -2)"
                                    << "N:1300";
        QTest::newRow("ROUND currency") << "ROUND($2.5, 0)"
                                        << "Y:3.0000";
        QTest::newRow("ABS") << "ABS(-$2)"
                             << "Y:2.0000";
        QTest::newRow("SIGN") << "SIGN(-0.5)"
                              << "I:-1";
        QTest::newRow("CEILING") << "CEILING(-2.5)"
                                 << "N:-2";
        QTest::newRow("FLOOR") << "FLOOR(-2.5)"
                               << "N:-3";
        // The result takes the sign of the divisor: -7 = 3 * -3 + 2. The % operator of C++ would
        // give -1.
        QTest::newRow("MOD") << "MOD(-7, 3)"
                             << "N:2";
        QTest::newRow("SQRT") << "SQRT(16)"
                              << "N:4";
        // Rounding to six places keeps the row independent of small errors in the last digits of
        // LOG and EXP.
        QTest::newRow("EXP LOG") << "ROUND(LOG(EXP(2)), 6)"
                                 << "N:2";
        // Plain numbers and currency may be compared together, and the winner keeps its own type.
        QTest::newRow("MAX numbers") << "MAX(1, $3, 2)"
                                     << "Y:3.0000";
        QTest::newRow("MIN texts russian") << "MIN('яблоко', 'арбуз')"
                                           << "C:\"арбуз\"";
        // The empty date ranks below a real date, so the real one wins.
        QTest::newRow("MAX dates") << "MAX({01.01.2004}, {})"
                                   << "D:01.01.2004";
        // Logic and types
        QTest::newRow("EMPTY blank") << "EMPTY('   ')"
                                     << "L:.T.";
        QTest::newRow("EMPTY zero") << "EMPTY($0)"
                                    << "L:.T.";
        QTest::newRow("EMPTY date") << "EMPTY({})"
                                    << "L:.T.";
        // EMPTY, ISNULL, NVL and VARTYPE are exceptions to the rule that a null argument gives a
        // null result: they answer about the null or replace it.
        QTest::newRow("EMPTY null") << "EMPTY(.NULL.)"
                                    << "L:.T.";
        QTest::newRow("EMPTY text") << "EMPTY('a')"
                                    << "L:.F.";
        QTest::newRow("ISNULL") << "ISNULL(.NULL.)"
                                << "L:.T.";
        QTest::newRow("NVL") << "NVL(.NULL., 5)"
                             << "N:5";
        // Both ends belong to the range: 5 lies between 1 and 5.
        QTest::newRow("BETWEEN") << "BETWEEN(5, 1, 5)"
                                 << "L:.T.";
        QTest::newRow("BETWEEN texts") << "BETWEEN('бык', 'а', 'в')"
                                       << "L:.T.";
        QTest::newRow("INLIST") << "INLIST(3, 1, 2, 3)"
                                << "L:.T.";
        // Texts are compared only up to the end of the list item, so 'SUPPLY' matches 'SUP'.
        QTest::newRow("INLIST prefix rule") << "INLIST('SUPPLY', 'INV', 'SUP')"
                                            << "L:.T.";
        QTest::newRow("INLIST not found") << "INLIST('x', 'a', 'b')"
                                          << "L:.F.";
        QTest::newRow("TYPE of number") << "TYPE('1 + 1')"
                                        << "C:\"N\"";
        QTest::newRow("TYPE of integer is N") << "TYPE('LEN(\"a\")')"
                                              << "C:\"N\"";
        // TYPE answers U for text that does not parse or names nothing known, instead of passing
        // the error on to the caller.
        QTest::newRow("TYPE of bad text") << "TYPE('1 +')"
                                          << "C:\"U\"";
        QTest::newRow("TYPE of unknown name") << "TYPE('nosuch')"
                                              << "C:\"U\"";
        QTest::newRow("VARTYPE") << "VARTYPE({})"
                                 << "C:\"D\"";
        QTest::newRow("VARTYPE currency") << "VARTYPE($1)"
                                          << "C:\"Y\"";
        QTest::newRow("VARTYPE null") << "VARTYPE(.NULL.)"
                                      << "C:\"X\"";
        QTest::newRow("EVALUATE") << "EVALUATE('2 * ' + '21')"
                                  << "N:42";
        // Dates
        QTest::newRow("DATE of parts") << "DATE(2004, 2, 29)"
                                       << "D:29.02.2004";
        QTest::newRow("DATETIME of parts") << "DATETIME(2004, 3, 5, 14, 5)"
                                           << "T:05.03.2004 14:05:00.000";
        // The widths 2, 2 and 5 supply the separating blanks: ' 5', ' 3' and ' 2004' join to ' 5 3
        // 2004'.
        QTest::newRow("DAY MONTH YEAR")
            << "STR(DAY({05.03.2004}),2) + STR(MONTH({05.03.2004}),2) + STR(YEAR({05.03.2004}),5)"
            << "C:\" 5 3 2004\"";
        QTest::newRow("YEAR of empty") << "YEAR({})"
                                       << "I:0";
        QTest::newRow("DOW sunday first") << "DOW({07.03.2004})"
                                          << "I:1";
        // 8 March 2004 is a Monday. The second argument 2 makes Monday day 1; with the default
        // Sunday start it would be day 2.
        QTest::newRow("DOW monday first") << "DOW({08.03.2004}, 2)"
                                          << "I:1";
        // A second argument of 0 takes the first weekday from the run's settings, which is Monday
        // after the reset.
        QTest::newRow("DOW run's first day") << "DOW({08.03.2004}, 0)"
                                             << "I:1";
        QTest::newRow("CDOW") << "CDOW({05.03.2004})"
                              << "C:\"Пятница\"";
        QTest::newRow("CMONTH") << "CMONTH({05.03.2004})"
                                << "C:\"Март\"";
        QTest::newRow("DTOC") << "DTOC({^2004-03-05})"
                              << "C:\"05.03.2004\"";
        QTest::newRow("DTOC 1") << "DTOC({^2004-03-05}, 1)"
                                << "C:\"20040305\"";
        QTest::newRow("DTOC empty") << "DTOC({})"
                                    << "C:\"\"";
        QTest::newRow("DTOS") << "DTOS({05.03.2004})"
                              << "C:\"20040305\"";
        // DTOC gives an empty text for an empty date, but DTOS gives eight blanks, as long as a
        // real date such as 20040305, so texts built from it stay aligned.
        QTest::newRow("DTOS empty keeps its width") << "DTOS({})"
                                                    << "C:\"        \"";
        QTest::newRow("CTOD") << "CTOD('05.03.2004')"
                              << "D:05.03.2004";
        QTest::newRow("CTOD iso") << "CTOD('^2004-03-05')"
                                  << "D:05.03.2004";
        // A day that does not exist gives an empty date without an error, unlike DATE(2004, 2,
        // 30), which badArguments_data expects to fail.
        QTest::newRow("CTOD nonsense") << "CTOD('31.02.2004')"
                                       << "D:{}";
        QTest::newRow("CTOT") << "CTOT('05.03.2004 14:05')"
                              << "T:05.03.2004 14:05:00.000";
        // The plain form drops the seconds; the form with argument 1 in the next row keeps them as
        // the last two of its 14 digits.
        QTest::newRow("TTOC") << "TTOC({^2004-03-05 14:05:30})"
                              << "C:\"05.03.2004 14:05\"";
        QTest::newRow("TTOC 1") << "TTOC({^2004-03-05 14:05:30}, 1)"
                                << "C:\"20040305140530\"";
        QTest::newRow("TTOD") << "TTOD({^2004-03-05 14:05})"
                              << "D:05.03.2004";
        QTest::newRow("DTOT") << "DTOT({05.03.2004})"
                              << "T:05.03.2004 00:00:00.000";
        // February has no day 31, so the day is pulled back to the last of the month, the 29th in
        // the leap year 2004.
        QTest::newRow("GOMONTH end of month") << "GOMONTH({31.01.2004}, 1)"
                                              << "D:29.02.2004";
        // Fourteen months are a year and two months, so March 2004 goes back across the year's
        // start to January 2003.
        QTest::newRow("GOMONTH back") << "GOMONTH({15.03.2004}, -14)"
                                      << "D:15.01.2003";
        // Packs the parts into one number: 14 * 10000 + 5 * 100 + 30 = 140530.
        QTest::newRow("HOUR MINUTE SEC") << "HOUR({^2004-03-05 14:05:30}) * 10000 + MINUTE({^2004-03-05 14:05:30}) * "
                                            "100 + SEC({^2004-03-05 14:05:30})"
                                         << "N:140530";
        // The .NULL. rule
        QTest::newRow("null in, null out") << "UPPER(.NULL.)"
                                           << ".NULL.";
        // The null is the width here, not the text, so the rule is not limited to the first
        // argument.
        QTest::newRow("null second argument") << "PADL('a', .NULL.)"
                                              << ".NULL.";
        QTest::newRow("null date") << "DTOS(.NULL.)"
                                   << ".NULL.";
    }
    void results()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(Expression::evaluate(source).debugString(), expected);
    }

    // The clock cannot be compared with a fixed text, so these calls are checked against DateTimes
    // and not in the results table.
    void todayAndNow()
    {
        QCOMPARE(Expression::evaluate("DATE()").toDate(), DateTimes::today());
        const QDateTime now = Expression::evaluate("DATETIME()").toDateTime();
        // Time passes between the two readings, so a difference under five seconds is accepted.
        QVERIFY(qAbs(now.secsTo(DateTimes::now())) < 5);
        // fromString gives an invalid time when the text does not match the pattern, so this
        // checks the form of TIME() and not its value.
        QVERIFY(QTime::fromString(Expression::evaluate("TIME()").toText(), "HH:mm:ss").isValid());
    }

    void decimalPointFollowsTheRun()
    {
        globals().point = QChar('.');
        QCOMPARE(Expression::evaluate("STR(3.14159, 6, 2)").toText(), QString("  3.14"));
        // With a point as the decimal sign the comma ends the number, so only the 1 is read. Under
        // the comma setting below, the same text gives 1.5.
        QCOMPARE(Expression::evaluate("VAL('1,5')").debugString(), QString("N:1"));
        globals().point = QChar(',');
        QCOMPARE(Expression::evaluate("VAL('1,5')").debugString(), QString("N:1.5"));
    }

    // Messages are compared in full, so changing their wording, or the function name inside them,
    // breaks these rows.
    void badArguments_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("text function of a number") << "UPPER(1)"
                                                   << "Недопустимый аргумент функции UPPER";
        QTest::newRow("number function of a text") << "ROUND('a', 2)"
                                                   << "Недопустимый аргумент функции ROUND";
        QTest::newRow("date function of a text") << "DTOS('2004')"
                                                 << "Недопустимый аргумент функции DTOS";
        QTest::newRow("impossible date") << "DATE(2004, 2, 30)"
                                         << "Недопустимый аргумент функции DATE";
        // Character codes are single bytes, so 255 is the last valid one.
        QTest::newRow("CHR out of range") << "CHR(256)"
                                          << "Недопустимый аргумент функции CHR";
        QTest::newRow("LOG of zero") << "LOG(0)"
                                     << "Недопустимый аргумент функции LOG";
        // The types clash between the arguments and neither is wrong by itself, so the message
        // speaks of operands and names no function.
        QTest::newRow("MAX of mixed types") << "MAX(1, 'a')"
                                            << "Несовпадение типов операндов";
        QTest::newRow("too few") << "SUBSTR('a')"
                                 << "Неверное число аргументов функции SUBSTR";
        QTest::newRow("REPLICATE over the limit") << "REPLICATE('abcd', 10000000)"
                                                  << "Слишком длинная строка";
        // The count does not fit a 32-bit integer, so the limit has to be checked before any
        // narrowing.
        QTest::newRow("SPACE over the limit") << "SPACE(1e12)"
                                              << "Слишком длинная строка";
        QTest::newRow("PADL over the limit") << "PADL('a', 20000000)"
                                             << "Слишком длинная строка";
        QTest::newRow("STR over the limit") << "STR(1, 20000000)"
                                            << "Слишком длинная строка";
        // Each half is accepted alone; only the joined length of 10 million is too much. Rows
        // below build texts of 8 million, so the limit lies between the two.
        QTest::newRow("joining over the limit") << "SPACE(5000000) + SPACE(5000000)"
                                                << "Слишком длинная строка";
        // A million blanks each growing to 100 characters would make 100 million, although both
        // inputs are short enough.
        QTest::newRow("STRTRAN growing over the limit") << "STRTRAN(SPACE(1000000), ' ', SPACE(100))"
                                                        << "Слишком длинная строка";
        // Each text is within the length limit, but five of them held together make 40 million
        // characters. That total has its own limit and its own message.
        QTest::newRow("many long arguments at once") << "MAX(SPACE(8000000), SPACE(8000000), SPACE(8000000), "
                                                        "SPACE(8000000), SPACE(8000000))"
                                                     << "Слишком много длинных строк в одном выражении";
        // The left operand waits while the right one is worked out: its 8 million and the 32
        // million inside MAX again make 40 million. The final text would be only 8,000,001
        // characters long, so its length alone does not show the load.
        QTest::newRow("a long left operand is held too")
            << "LEN(SPACE(8000000) + LEFT(MAX(SPACE(8000000), SPACE(8000000), SPACE(8000000), "
               "SPACE(8000000)), 1))"
            << "Слишком много длинных строк в одном выражении";
        // Twelve months on would be the year 10000, beyond a four-digit year.
        QTest::newRow("GOMONTH out of range") << "GOMONTH({01.01.9999}, 12)"
                                              << "Дата вне допустимого диапазона";
        QTest::newRow("huge VAL") << "VAL(REPLICATE('9', 60))"
                                  << "Числовое переполнение";
        // e to the power 1000 is about 10 to the power 434, too large even for a double.
        QTest::newRow("EXP overflow") << "EXP(1000)"
                                      << "Числовое переполнение";
    }
    void badArguments()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        try {
            Expression::evaluate(source);
            // Reached only when evaluate returns normally; without it a missing error would let
            // the row pass.
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// Runs the tests with a QCoreApplication but no GUI application.
QTEST_GUILESS_MAIN(TestStandardFunctions)
#include "tst_standardfunctions.moc"
