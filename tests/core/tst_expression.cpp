// The expression engine: literals, operators and their type rules, "=" against "==",
// names from a context, lazy IIF and logic, errors with positions, nesting limits.
#include "core/expression.h"
#include "core/globals.h"
#include "support/mapcontext.h"

#include <QtTest>

namespace {

// The result comes back as text with a type letter in front, such as "N:7" for a number, "I:6" for
// an integer or "Y:3.5000" for currency, so a row checks type and value at once. A null prints as
// ".NULL." with no letter. An ExpressionError passes through to the caller.
QString valueOf(const QString& source, ExpressionContext* context = nullptr)
{
    return Expression::evaluate(source, context).debugString();
}

// Counts the calls of TICK() so that tests can see what was evaluated.
class CountingContext : public MapContext {
public:
    // Starts at zero for each data row, since the test builds a new context every time it runs.
    int ticks = 0;
    std::optional<Value> function(const QString& name, const ValueList& args) override
    {
        (void)args;
        // An empty optional says that this context doesn't know the name. The comparison ignores
        // case, so the spelling of TICK in a source doesn't matter.
        if (name.compare(QLatin1String("TICK"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        ++ticks;
        // Returning .T. lets TICK() stand as an operand of AND and OR without a type error, and
        // leaves an AND chain undecided so that the next operand is needed.
        return Value(true);
    }
};

}   // namespace

// QtTest runs each private slot as a test and calls the slot of the same name with "_data" first
// to fill its table. QFETCH finds a column by its name and type, so a change to an addColumn line
// must be made in the matching test too.
class TestExpression : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before each test function and again before each data row, so no row
    // depends on global settings left behind by an earlier one.
    void init() { resetGlobals(); }

    void literals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole number") << "42"
                                      << "N:42";
        // Needs decimal arithmetic: with binary doubles the sum is 0.30000000000000004, not
        // exactly 0.3.
        QTest::newRow("fraction exact") << "0.1 + 0.2"
                                        << "N:0.3";
        QTest::newRow("leading point") << ".5"
                                       << "N:0.5";
        QTest::newRow("exponent") << "1.5e3"
                                  << "N:1500";
        // Currency prints with four decimal places whatever the literal had, so $12.34 becomes
        // 12.3400.
        QTest::newRow("currency") << "$12.34"
                                  << "Y:12.3400";
        // Each of the three delimiters may hold the other quote characters. The expected text
        // looks unbalanced because debugString() puts quotes around the content without escaping
        // those inside.
        QTest::newRow("single quotes") << "'a\"b'"
                                       << "C:\"a\"b\"";
        QTest::newRow("double quotes") << "\"it's\""
                                       << "C:\"it's\"";
        QTest::newRow("brackets") << "[say \"hi\"]"
                                  << "C:\"say \"hi\"\"";
        QTest::newRow("russian text") << "'Счёт'"
                                      << "C:\"Счёт\"";
        QTest::newRow("true") << ".T."
                              << "L:.T.";
        QTest::newRow("false lower case") << ".f."
                                          << "L:.F.";
        QTest::newRow("null") << ".NULL."
                              << ".NULL.";
        // The day comes first in this form, so 05.03 is 5 March. The next row writes the same day
        // with a caret and the year first.
        QTest::newRow("date dd.mm.yyyy") << "{05.03.2004}"
                                         << "D:05.03.2004";
        QTest::newRow("date iso") << "{^2004-03-05}"
                                  << "D:05.03.2004";
        // A time part turns the result from D into T; seconds that are left out count as zero.
        QTest::newRow("date-time") << "{^2004-03-05 14:05}"
                                   << "T:05.03.2004 14:05:00.000";
        QTest::newRow("date-time seconds") << "{^2004-03-05 14:05:30}"
                                           << "T:05.03.2004 14:05:30.000";
        // An empty date is a value of type D, not a null, and blanks between the points, as in the
        // next row, make no difference.
        QTest::newRow("empty date") << "{}"
                                    << "D:{}";
        QTest::newRow("empty date with points") << "{  .  .    }"
                                                << "D:{}";
        QTest::newRow("leap day") << "{29.02.2004}"
                                  << "D:29.02.2004";
    }
    void literals()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(valueOf(source), expected);
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("precedence") << "1 + 2 * 3"
                                    << "N:7";
        QTest::newRow("parentheses") << "(1 + 2) * 3"
                                     << "N:9";
        QTest::newRow("division exact") << "1 / 4"
                                        << "N:0.25";
        // The remainder takes the sign of the divisor: -7 is 3 * -3 + 2, so the answer is 2. The
        // C++ operator would give -1.
        QTest::newRow("modulus sign of divisor") << "-7 % 3"
                                                 << "N:2";
        QTest::newRow("power") << "2 ^ 10"
                               << "N:1024";
        QTest::newRow("power stars") << "2 ** 3"
                                     << "N:8";
        // Powers group from the left: (2 ^ 3) ^ 2 is 64, while grouping from the right would give
        // 2 ^ 9 = 512.
        QTest::newRow("power left to right") << "2 ^ 3 ^ 2"
                                             << "N:64";
        // The power is taken before the sign, so this is -(2 ^ 2) and not (-2) ^ 2, which would be
        // 4.
        QTest::newRow("sign below power") << "-2 ^ 2"
                                          << "N:-4";
        QTest::newRow("negative exponent") << "2 ^ -2"
                                           << "N:0.25";
        // A result too small to hold becomes zero without an error, unlike one that is too large,
        // which the overflow row in errors_data() expects to fail.
        QTest::newRow("tiny power is zero") << "10 ^ -40"
                                            << "N:0";
        QTest::newRow("fractional exponent") << "4 ^ 0.5"
                                             << "N:2";
        QTest::newRow("double minus") << "- -3"
                                      << "N:3";
        // LEN() supplies the integers in these rows, because a plain literal such as 42 is already
        // of type N. Multiplication and modulus keep type I; division gives N even between two
        // integers.
        QTest::newRow("integers stay integers") << "LEN('abc') * LEN('ab')"
                                                << "I:6";
        QTest::newRow("integer division gives number") << "LEN('abc') / LEN('ab')"
                                                       << "N:1.5";
        QTest::newRow("integer modulus") << "LEN('abcdefg') % LEN('abc')"
                                         << "I:1";
        QTest::newRow("currency times number") << "$19.99 * 3"
                                               << "Y:59.9700";
        QTest::newRow("currency plus integer") << "$1.5 + LEN('ab')"
                                               << "Y:3.5000";
        // The product 0.33333 has five places and is cut to the four that currency holds, giving
        // 0.3333.
        QTest::newRow("currency rounds to four places") << "$1 * 0.33333"
                                                        << "Y:0.3333";
        // Dividing currency leaves the currency type, whether the divisor is a number or, as in
        // the next row, currency too. That is why 10 / 3 can show ten decimals rather than four.
        QTest::newRow("currency divided gives number") << "$10 / 4"
                                                       << "N:2.5";
        QTest::newRow("currency divided by currency") << "$10 / $3"
                                                      << "N:3.3333333333";
        QTest::newRow("text join") << "'ab' + 'cd'"
                                   << "C:\"abcd\"";
        QTest::newRow("text join keeps blanks") << "'ab  ' + 'cd'"
                                                << "C:\"ab  cd\"";
        // Minus joins texts as plus does but moves the trailing blanks of the left one to the end:
        // 'ab  ' - 'cd' gives 'abcd  ', so the total length stays 6.
        QTest::newRow("text minus moves blanks") << "'ab  ' - 'cd'"
                                                 << "C:\"abcd  \"";
        // 2004 is a leap year: 29 days after 31 January is 29 February, and the 30th is 1 March.
        QTest::newRow("date plus days") << "{31.01.2004} + 30"
                                        << "D:01.03.2004";
        QTest::newRow("days plus date") << "1 + {31.12.2003}"
                                        << "D:01.01.2004";
        QTest::newRow("date minus days") << "{01.03.2004} - 1"
                                         << "D:29.02.2004";
        QTest::newRow("date minus date") << "{01.03.2004} - {01.02.2004}"
                                         << "I:29";
        // Adding days to an empty date leaves it empty, but a difference that involves one has no
        // meaningful count of days and gives null in the next row.
        QTest::newRow("empty date stays empty") << "{} + 5"
                                                << "D:{}";
        QTest::newRow("days from empty date") << "{01.03.2004} - {}"
                                              << ".NULL.";
        QTest::newRow("date-time plus seconds") << "{^2004-03-05 23:59:30} + 45"
                                                << "T:06.03.2004 00:00:15.000";
        // Date-times differ in seconds and give N, here 90 for a minute and a half, whereas two
        // dates differ in days and give I.
        QTest::newRow("date-time minus date-time") << "{^2004-03-05 10:00} - {^2004-03-05 09:58:30}"
                                                   << "N:90";
        QTest::newRow("null propagates") << "1 + .NULL."
                                         << ".NULL.";
        QTest::newRow("null text join") << "'a' + .NULL."
                                        << ".NULL.";
    }
    void arithmetic()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(valueOf(source), expected);
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // "=" compares as far as the right text goes, so the order of the operands matters: the
        // next row swaps them and is false.
        QTest::newRow("= is a prefix") << "'abcdef' = 'abc'"
                                       << "L:.T.";
        QTest::newRow("= is not a suffix") << "'abc' = 'abcdef'"
                                           << "L:.F.";
        QTest::newRow("= every text begins with empty") << "'abc' = ''"
                                                        << "L:.T.";
        // Where the right text is longer, the left one counts as filled up with blanks: 'ABC'
        // becomes 'ABC  ' and matches once case is ignored.
        QTest::newRow("= pads the left text with blanks") << "'ABC' = 'abc  '"
                                                          << "L:.T.";
        // Trailing blanks on the right aren't simply trimmed. If they were, ' ' would become the
        // empty text and match everything; instead the blank meets the letter A and fails.
        QTest::newRow("= a blank is no empty text") << "'ABC' = ' '"
                                                    << "L:.F.";
        QTest::newRow("= blanks beyond the left text match") << "'' = '  '"
                                                             << "L:.T.";
        QTest::newRow("= the left text's own blanks count") << "'AB C' = 'ab '"
                                                            << "L:.T.";
        QTest::newRow("= ignores case") << "'ABCdef' = 'abc'"
                                        << "L:.T.";
        QTest::newRow("= ignores russian case") << "'ПРИВЕТ мир' = 'привет'"
                                                << "L:.T.";
        QTest::newRow("= ignores trailing blanks") << "'abc   ' = 'abc '"
                                                   << "L:.T.";
        QTest::newRow("= right blanks where the left ends") << "'ABC' = 'ABC  '"
                                                            << "L:.T.";
        QTest::newRow("= right blank against a letter") << "'ABC' = ' '"
                                                        << "L:.F.";
        QTest::newRow("= blanks against letters") << "'ABC' = '   '"
                                                  << "L:.F.";
        // The fourth character decides: D against a blank is no match, while 'ABC D' against 'abc
        // ' has a blank there and succeeds.
        QTest::newRow("= right blank after the prefix") << "'ABCD' = 'ABC '"
                                                        << "L:.F.";
        QTest::newRow("= left blank matches right blank") << "'ABC D' = 'abc '"
                                                          << "L:.T.";
        QTest::newRow("= empty against blank") << "'' = ' '"
                                               << "L:.T.";
        // "!=", "#" and "<>" give the opposite of "=", not of "==", so the prefix and blank rules
        // above apply to them as well.
        QTest::newRow("!= right blank against a letter") << "'ABC' != ' '"
                                                         << "L:.T.";
        QTest::newRow("# right blanks where the left ends") << "'ABC' # 'abc  '"
                                                            << "L:.F.";
        QTest::newRow("== blank against a letter") << "'ABC' == ' '"
                                                   << "L:.F.";
        // "==" compares whole texts with regard to case but still ignores trailing blanks, so a
        // text of blanks equals an empty one.
        QTest::newRow("== empty against blanks") << "'' == '   '"
                                                 << "L:.T.";
        QTest::newRow("== whole texts") << "'abcdef' == 'abc'"
                                        << "L:.F.";
        QTest::newRow("== trailing blanks ignored") << "'abc  ' == 'abc'"
                                                    << "L:.T.";
        QTest::newRow("== case matters") << "'ABC' == 'abc'"
                                         << "L:.F.";
        QTest::newRow("<> negates the prefix rule") << "'abcdef' <> 'abc'"
                                                    << "L:.F.";
        QTest::newRow("# not equal") << "'abc' # 'x'"
                                     << "L:.T.";
        QTest::newRow("!= not equal") << "1 != 2"
                                      << "L:.T.";
        // By character code ё comes after ж, so a plain code comparison would make this false; the
        // order has to come from Russian collation.
        QTest::newRow("russian order") << "'ёж' < 'жук'"
                                       << "L:.T.";
        QTest::newRow("russian collation puts cyrillic first") << "'арбуз' < 'apple'"
                                                               << "L:.T.";
        QTest::newRow("order ignores case") << "'Арбуз' <= 'арбуз'"
                                            << "L:.T.";
        QTest::newRow("contained in") << "'бв' $ 'абвг'"
                                      << "L:.T.";
        QTest::newRow("contained is case-sensitive") << "'БВ' $ 'абвг'"
                                                     << "L:.F.";
        // Usual substring searches find an empty text anywhere. Here "$" answers false for it,
        // even when the right side is empty too.
        QTest::newRow("empty contained nowhere") << "'' $ 'XE'"
                                                 << "L:.F.";
        QTest::newRow("empty not contained in empty") << "'' $ ''"
                                                      << "L:.F.";
        QTest::newRow("blank contained") << "' ' $ 'a b'"
                                         << "L:.T.";
        QTest::newRow("numbers of mixed types") << "$1.5 = 1.5"
                                                << "L:.T.";
        QTest::newRow("integer against number") << "LEN('ab') < 2.5"
                                                << "L:.T.";
        QTest::newRow("dates") << "{01.03.2004} > {29.02.2004}"
                               << "L:.T.";
        QTest::newRow("empty date before any date") << "{} < {01.01.0001}"
                                                    << "L:.T.";
        // A date compares with a date-time as midnight of that day.
        QTest::newRow("date against date-time") << "{05.03.2004} = {^2004-03-05 00:00}"
                                                << "L:.T.";
        QTest::newRow("logicals") << ".F. < .T."
                                  << "L:.T.";
        QTest::newRow("null compares to null") << ".NULL. = .NULL."
                                               << ".NULL.";
        QTest::newRow("null against a number") << "1 < .NULL."
                                               << ".NULL.";
        // Read as NOT (1 = 2). If NOT took the 1 first, the result would be a type error, as the
        // "NOT 1" row in errors_data() shows.
        QTest::newRow("not binds below comparison") << "NOT 1 = 2"
                                                    << "L:.T.";
        // AND binds tighter: .T. OR (.F. AND .F.) is true, while working strictly from left to
        // right would end in false.
        QTest::newRow("and before or") << ".T. .OR. .F. .AND. .F."
                                       << "L:.T.";
        QTest::newRow("plain words") << "1 = 1 AND NOT 2 = 3 OR .F."
                                     << "L:.T.";
        QTest::newRow("bang") << "!.F."
                              << "L:.T.";
        // Null means unknown here: .F. settles an AND and .T. settles an OR whatever the other
        // side is. In the other combinations the result stays null.
        QTest::newRow("false and null") << ".F. AND .NULL."
                                        << "L:.F.";
        QTest::newRow("null and true") << ".NULL. AND .T."
                                       << ".NULL.";
        QTest::newRow("null or true") << ".NULL. OR .T."
                                      << "L:.T.";
        QTest::newRow("not null") << "NOT .NULL."
                                  << ".NULL.";
        // The points belong to .AND. and not to the numbers. Split as "1=1." AND ".2=2", the
        // expression would be false, so the expected .T. proves the right split.
        QTest::newRow("dotted words without blanks") << "1=1.AND.2=2"
                                                     << "L:.T.";
    }
    void comparisons()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(valueOf(source), expected);
    }

    void names()
    {
        MapContext context;
        // A name without an alias is looked up in this one first, which is how "total" below
        // reaches inv.total.
        context.setCurrentAlias("inv");
        context.setField("inv", "total", Value(*Currency::parse("150.5")));
        context.setField("inv", "docno", Value("А-17"));
        context.setField("cust", "name", Value("Иванов"));
        context.setVariable("total", Value(qint64(7)));
        context.setVariable("rate", Value::number("0.2"));
        QCOMPARE(valueOf("total", &context), QString("Y:150.5000"));   // a field hides a variable
        // The prefix m, with a point or an arrow and in either case, goes straight to the
        // variable, the one way here to reach "total" behind the field.
        QCOMPARE(valueOf("m.total", &context), QString("I:7"));
        QCOMPARE(valueOf("M->TOTAL", &context), QString("I:7"));
        QCOMPARE(valueOf("rate * 10", &context), QString("N:2"));
        QCOMPARE(valueOf("cust.name + ' ' + inv->docno", &context), QString("C:\"Иванов А-17\""));
        // No blanks on purpose: the point after 100 must open .AND. and not become a decimal
        // point, and m.rate must still be read as a variable right after the closing point.
        QCOMPARE(valueOf("inv.total>100.AND.m.rate<1", &context), QString("L:.T."));
    }

    void iifAndLogicEvaluateOnlyWhatTheyNeed_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("iif true branch") << "IIF(.T., 1, TICK())" << 0 << "N:1";
        QTest::newRow("iif false branch") << "IIF(1 > 2, TICK(), 'no')" << 0 << "C:\"no\"";
        // A null condition counts as not true and picks the else branch; it neither fails nor
        // makes the result null.
        QTest::newRow("iif null condition takes else") << "IIF(.NULL., 1, 2)" << 0 << "N:2";
        // The skipped branch would raise a division error if it ran, so getting 5 proves laziness
        // without any count.
        QTest::newRow("iif skips division by zero") << "IIF(.F., 1/0, 5)" << 0 << "N:5";
        QTest::newRow("false and") << ".F. .AND. TICK()" << 0 << "L:.F.";
        QTest::newRow("true or") << ".T. OR TICK()" << 0 << "L:.T.";
        QTest::newRow("true and evaluates") << ".T. AND TICK()" << 1 << "L:.T.";
        // The first TICK() runs, .F. settles the chain, and the last TICK() is skipped, which
        // leaves a count of 1.
        QTest::newRow("chain stops at the first false") << "TICK() AND .F. AND TICK()" << 1 << "L:.F.";
    }
    void iifAndLogicEvaluateOnlyWhatTheyNeed()
    {
        QFETCH(QString, source);
        QFETCH(int, ticks);
        QFETCH(QString, expected);
        CountingContext context;
        QCOMPARE(valueOf(source, &context), expected);
        // Has to follow the evaluation above, since that is what raises the count.
        QCOMPARE(context.ticks, ticks);
    }

    // The position column counts from 0 while the syntax messages count from 1, so "(1 + 2"
    // reports 7 in its text and 6 in position(). An error at the end of the source has the
    // source's length as its position.
    void errors_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("position");
        QTest::newRow("missing bracket") << "(1 + 2"
                                         << "Синтаксическая ошибка в позиции 7: ожидается \")\"" << 6;
        QTest::newRow("empty") << "   "
                               << "Синтаксическая ошибка в позиции 4: ожидается выражение" << 3;
        QTest::newRow("dangling operator") << "1 +"
                                           << "Синтаксическая ошибка в позиции 4: ожидается выражение" << 3;
        QTest::newRow("extra bracket") << "1)"
                                       << "Синтаксическая ошибка в позиции 2: лишняя \")\"" << 1;
        QTest::newRow("two operands") << "1 2"
                                      << "Синтаксическая ошибка в позиции 3: ожидается конец выражения" << 2;
        // An unclosed text or date is reported where it opens, not at the end of the source where
        // the closing mark was missed.
        QTest::newRow("open string") << "'abc"
                                     << "Синтаксическая ошибка в позиции 1: не закрыта строка" << 0;
        QTest::newRow("bad character") << "1 ~ 2"
                                       << "Синтаксическая ошибка в позиции 3: недопустимый символ \"~\"" << 2;
        QTest::newRow("impossible date") << "{31.02.2004}"
                                         << "Синтаксическая ошибка в позиции 1: недопустимая дата" << 0;
        QTest::newRow("open date") << "1 + {01.01.2004"
                                   << "Синтаксическая ошибка в позиции 5: не закрыта дата" << 4;
        // Errors of a binary operator point at the operator itself, here the plus at index 2, not
        // at the operand of the wrong type.
        QTest::newRow("type mismatch") << "1 + 'a'"
                                       << "Несовпадение типов операндов" << 2;
        QTest::newRow("comparison mismatch") << "'a' < 1"
                                             << "Несовпадение типов операндов" << 4;
        QTest::newRow("date plus date") << "{} + {}"
                                        << "Несовпадение типов операндов" << 3;
        QTest::newRow("logical arithmetic") << ".T. + 1"
                                            << "Несовпадение типов операндов" << 4;
        QTest::newRow("not of a number") << "NOT 1"
                                         << "Несовпадение типов операндов" << 0;
        QTest::newRow("and of a number") << "1 AND .T."
                                         << "Несовпадение типов операндов" << 2;
        QTest::newRow("division by zero") << "10 / (2 - 2)"
                                          << "Деление на ноль" << 3;
        QTest::newRow("modulus by zero") << "10 % 0"
                                         << "Деление на ноль" << 3;
        // A negative exponent means one divided by the power, so a zero base counts as division by
        // zero.
        QTest::newRow("zero to a negative power") << "0 ^ -1"
                                                  << "Деление на ноль" << 2;
        QTest::newRow("overflow") << "1e20 * 1e20"
                                  << "Числовое переполнение" << 5;
        QTest::newRow("literal overflow") << "1e40"
                                          << "Числовое переполнение" << 0;
        QTest::newRow("date out of range") << "{31.12.9999} + 1"
                                           << "Дата вне допустимого диапазона" << 13;
        // The message shows the function name in capitals, whereas the next row expects a
        // variable's name as it was typed.
        QTest::newRow("unknown function") << "1 + NoSuch(1)"
                                          << "Неизвестная функция NOSUCH" << 4;
        QTest::newRow("unknown variable") << "2 * price"
                                          << "Переменная price не найдена" << 4;
        QTest::newRow("unknown field") << "inv.price"
                                       << "Поле inv.price не найдено" << 0;
        QTest::newRow("argument count") << "UPPER('a', 'b')"
                                        << "Неверное число аргументов функции UPPER" << 0;
        QTest::newRow("iif argument count") << "IIF(.T., 1)"
                                            << "Неверное число аргументов функции IIF" << 0;
        // The position is that of the condition inside the brackets, 4, while a wrong number of
        // arguments is reported at the function name, 0.
        QTest::newRow("iif condition type") << "IIF(1, 2, 3)"
                                            << "Недопустимый аргумент функции IIF" << 4;
        QTest::newRow("negative root") << "SQRT(-1)"
                                       << "Недопустимый аргумент функции SQRT" << 0;
    }
    void errors()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        QFETCH(int, position);
        try {
            Expression::evaluate(source);
            // Reached when evaluate() returns normally. QFAIL records the failure and leaves the
            // test, so a source that is wrongly accepted can't pass unnoticed.
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.position(), position);
        }
    }

    void nestingIsLimitedWithoutCrashing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("accepted");
        // The accepted rows set a floor for the limit: 150 brackets and 100 nested calls must keep
        // working if it is ever lowered.
        QTest::newRow("150 brackets") << QString(150, '(') + "1" + QString(150, ')') << true;
        QTest::newRow("100 nested calls") << QString("ABS(").repeated(100) + "1" + QString(100, ')') << true;
        QTest::newRow("100000 brackets") << QString(100000, '(') + "1" + QString(100000, ')') << false;
        QTest::newRow("unclosed brackets") << QString(100000, '(') << false;
        // Signs and negations nest without any bracket, each one taking the rest as its operand,
        // so they need the limit as well.
        QTest::newRow("100000 signs") << QString(100000, '-') + "1" << false;
        QTest::newRow("100000 negations") << QString("!").repeated(100000) + ".T." << false;
        QTest::newRow("nested calls") << QString("ABS(").repeated(50000) + "1" + QString(50000, ')') << false;
    }
    void nestingIsLimitedWithoutCrashing()
    {
        QFETCH(QString, source);
        QFETCH(bool, accepted);
        bool parsed = true;
        try {
            Expression::evaluate(source);
        } catch (const ExpressionError& e) {
            parsed = false;
            // Either message will do, because a source such as the unclosed brackets is both too
            // deep and malformed.
            QVERIFY(e.message().contains("вложенность") || e.message().contains("Синтаксическая"));
        }
        QCOMPARE(parsed, accepted);
    }

    void longChainsNeedNoDeepStack()
    {
        // A long sum or concatenation is one level, however many terms it has.
        QCOMPARE(valueOf(QStringList(100000, "1").join('+')), QString("N:100000"));
        // 20000 terms of two letters give 40000 characters; the length is enough to show that no
        // term was lost.
        QCOMPARE(Expression::evaluate(QStringList(20000, "'ab'").join(" + ")).toText().size(), 40000);
        // All terms are true because a single .F. would end the lazy chain early and leave the
        // rest unevaluated.
        QCOMPARE(valueOf(QStringList(50000, ".T.").join(" AND ")), QString("L:.T."));
    }

    void selfEvaluationEndsWithAnError()
    {
        MapContext context;
        // The variable holds the source text that evaluates the variable again, so without a limit
        // the evaluation would never end.
        context.setVariable("x", Value("EVALUATE(x)"));
        QVERIFY_THROWS_EXCEPTION(ExpressionError, Expression::evaluate("EVALUATE(x)", &context));
        // The same loop through TYPE(), which answers a failure with a value, so here a result is
        // expected and not an exception.
        context.setVariable("y", Value("TYPE(y)"));
        // The innermost TYPE() turns the failure into "U"; each outer one sees a text.
        QCOMPARE(valueOf("TYPE(y)", &context), QString("C:\"C\""));
    }

    void parsedOnceEvaluatedMany()
    {
        // parse() gets no context: the names are looked up at each evaluate(), so qty and price
        // need not exist yet and may change between runs.
        const Expression e = Expression::parse("qty * price");
        MapContext context;
        context.setVariable("price", Value(*Currency::parse("2.5")));
        for (int qty = 0; qty < 3; ++qty) {
            context.setVariable("qty", Value(qty));
            // Raw currency counts ten-thousandths: 2.5 is 25000, so a quantity of 2 must give
            // 50000, that is 5.0000.
            QCOMPARE(e.evaluate(&context), Value(Currency::fromRaw(qty * 25000)));
        }
        // A default-constructed expression gives null, while evaluating a blank source text is a
        // syntax error.
        QVERIFY(Expression().evaluate().isNull());
    }

    void literalLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("event arguments") << "\"INVOICE\", 10, .T., {01.01.2004}"
                                         << QStringList {"C:\"INVOICE\"", "N:10", "L:.T.", "D:01.01.2004"};
        // Empty or blank text means a list of no values, not a list with one null and not an
        // error.
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("blank") << "   " << QStringList {};
        // A sign is allowed in front of a number or currency although operators are refused; it
        // becomes part of the value, so -$3 is currency -3.0000.
        QTest::newRow("signed numbers") << "-1.5, +2, -$3" << QStringList {"N:-1.5", "N:2", "Y:-3.0000"};
        // The comma inside the brackets belongs to the text, so the list has two values and not
        // three.
        QTest::newRow("bracket text and null") << "[a, b], .NULL." << QStringList {"C:\"a, b\"", ".NULL."};
    }
    void literalLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Value& v : Expression::parseLiteralList(text))
            got << v.debugString();
        QCOMPARE(got, expected);
    }

    // Sources that evaluate() could accept, such as "1 + 2", must fail here, since the list takes
    // literals alone. The position is that of the first part that doesn't fit: 2 for that plus,
    // and 2 for the second comma of "1,,2".
    void literalListsRefuseAnythingElse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("a name") << "1, custid" << 3;
        QTest::newRow("an operator") << "1 + 2" << 2;
        QTest::newRow("a function") << "DATE()" << 0;
        QTest::newRow("missing value") << "1,,2" << 2;
        QTest::newRow("trailing comma") << "1," << 2;
        // The position is that of the text after the sign, 1, because the sign by itself could
        // still have begun a number.
        QTest::newRow("sign before text") << "-'a'" << 1;
    }
    void literalListsRefuseAnythingElse()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        try {
            Expression::parseLiteralList(text);
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            QCOMPARE(e.position(), position);
        }
    }
};

// Creates a main() with a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestExpression)
#include "tst_expression.moc"
