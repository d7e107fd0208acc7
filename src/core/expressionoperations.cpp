/*
 * Applies one operator to values that are already computed. binary() settles the logical operators
 * first, then objects and nulls, so the comparison and arithmetic helpers below it get neither.
 * Those helpers choose a rule by the operand types and end in typeMismatch() when no rule fits.
 * Errors are thrown without a position, which the caller has to add.
 */
#include "core/expressionoperations.h"

#include "core/expressionerror.h"
#include "core/expressionlimits.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ExpressionOperations {

namespace {

using Op = ExpressionOperator;
using Type = Value::Type;

// Beyond about ten thousand years no date exists; checking first keeps QDate's day
// arithmetic from overflowing.
constexpr qint64 kMaxDayShift = 3700000;
// About 3.2e14 milliseconds, far inside the range of qint64.
constexpr qint64 kMaxMsecShift = kMaxDayShift * 86400000LL;

[[noreturn]] void dateOutOfRange() { throw ExpressionError(QStringLiteral("Дата вне допустимого диапазона")); }

const QCollator& russianCollator()
{
    // One collator per thread, because a QCollator object must not be used by several threads at
    // once. It is built on first use in the thread.
    thread_local QCollator collator = [] {
        QCollator c {QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

enum class Numeric { Integer, Number, Currency };

// Currency outranks Number, and Number outranks Integer: an integer times a currency amount is a
// currency amount.
Numeric numericKind(const Value& a, const Value& b)
{
    if (a.type() == Type::Currency || b.type() == Type::Currency)
        return Numeric::Currency;
    if (a.type() == Type::Number || b.type() == Type::Number)
        return Numeric::Number;
    return Numeric::Integer;
}

qint64 integerArithmetic(Op op, qint64 a, qint64 b)
{
    qint64 r = 0;
    bool bad = false;
    switch (op) {
    // Signed overflow is undefined in C++, so the builtins compute the result and report overflow
    // in one step.
    case Op::Add: bad = __builtin_add_overflow(a, b, &r); break;
    case Op::Subtract: bad = __builtin_sub_overflow(a, b, &r); break;
    case Op::Multiply: bad = __builtin_mul_overflow(a, b, &r); break;
    case Op::Modulo:
        if (b == 0)
            Decimal::divisionByZero();
        if (b == -1)
            return 0;   // INT64_MIN % -1 would trap
        r = a % b;
        // The remainder takes the sign of the divisor, where C++ gives it the sign of the
        // dividend: for -7 and 3, r is -1 and becomes 2; for 7 and -3, r is 1 and becomes -2.
        if (r != 0 && ((r < 0) != (b < 0)))
            r += b;
        break;
    default: typeMismatch();
    }
    if (bad)
        Decimal::overflow();
    return r;
}

// Power by repeated squaring for n >= 0. For n = 5 (binary 101) the result takes base, then
// base^4. With n = 0 the result is 1 for any base, zero included.
Decimal wholePower(Decimal base, qint64 n)
{
    Decimal result = Decimal::fromInt(1);
    while (n > 0) {
        if (n & 1)
            result = result * base;
        n >>= 1;
        // The squaring after the last bit is skipped: its value is not used, yet it could overflow
        // and spoil a valid result.
        if (n > 0)
            base = base * base;
    }
    return result;
}

Decimal power(const Decimal& base, const Decimal& exponent)
{
    constexpr qint64 kExactLimit = 100000;
    // Whole exponents up to the limit are computed in Decimal; fractional and larger ones go
    // through double and have its precision.
    if (exponent.isWhole() && exponent.abs() <= Decimal::fromInt(kExactLimit)) {
        const qint64 n = exponent.toInt64();
        if (n >= 0)
            return wholePower(base, n);
        if (base.isZero())
            Decimal::divisionByZero();
        // A negative exponent is computed as 1 divided by the positive power. If that power is too
        // large for Decimal, the quotient is taken as zero instead of an overflow error.
        try {
            return Decimal::fromInt(1) / wholePower(base, -n);
        } catch (const std::overflow_error&) {
            return Decimal();   // the true result is below the last decimal place
        }
    }
    const double r = std::pow(base.toDouble(), exponent.toDouble());
    // NaN comes, for example, from a negative base with a fractional exponent, such as -8 to the
    // power 0.5.
    if (std::isnan(r))
        throw ExpressionError(QStringLiteral("Недопустимый аргумент возведения в степень"));
    return Decimal::fromDouble(r);
}

Value numericArithmetic(Op op, const Value& a, const Value& b)
{
    const Numeric kind = numericKind(a, b);
    // Division is done in Decimal for all numeric types: 7 / 2 of two integers is 3.5, and the
    // ratio of two currency amounts is a plain number.
    if (op == Op::Divide)
        return Value(a.toDecimal() / b.toDecimal());
    if (op == Op::Power) {
        Decimal r = power(a.toDecimal(), b.toDecimal());
        return kind == Numeric::Currency ? Value(r.toCurrency()) : Value(r);
    }
    // Two integers are computed in qint64 and stay an integer; the other mixtures go through
    // Decimal and are turned back into currency only at the end.
    if (kind == Numeric::Integer)
        return Value(integerArithmetic(op, a.toInt(), b.toInt()));
    const Decimal x = a.toDecimal();
    const Decimal y = b.toDecimal();
    Decimal r;
    switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Subtract: r = x - y; break;
    case Op::Multiply: r = x * y; break;
    case Op::Modulo: r = x.mod(y); break;
    default: typeMismatch();
    }
    return kind == Numeric::Currency ? Value(r.toCurrency()) : Value(r);
}

QDate shiftDate(const QDate& date, const Value& days)
{
    // An empty date stays empty whatever is added to it.
    if (!date.isValid())
        return date;
    // A fraction of a day is dropped.
    const qint64 n = days.toDecimal().truncated().toInt64();
    if (n > kMaxDayShift || n < -kMaxDayShift)
        dateOutOfRange();
    const QDate r = date.addDays(n);
    // Keeps results within the years 1 to 9999, which the shift limit alone does not ensure.
    if (!r.isValid() || r.year() < 1 || r.year() > 9999)
        dateOutOfRange();
    return r;
}

QDateTime shiftDateTime(const QDateTime& dt, const Value& seconds)
{
    if (!dt.isValid())
        return dt;
    // Seconds may have a fraction: 1.5 becomes 1500 milliseconds, and anything finer is rounded.
    // The range is compared in Decimal, before the conversion to qint64.
    const Decimal msecs = (seconds.toDecimal() * Decimal::fromInt(1000)).rounded(0);
    if (msecs.abs() > Decimal::fromInt(kMaxMsecShift))
        dateOutOfRange();
    const QDateTime r = dt.addMSecs(msecs.toInt64());
    if (!r.isValid() || r.date().year() < 1 || r.date().year() > 9999)
        dateOutOfRange();
    return r;
}

// Computes a - b, positive when a is later: 5 March minus 1 March is 4 days. Two date-times give
// seconds with their fraction, so 1500 milliseconds are 1.5. A date and a date-time do not mix
// here.
Value dateDifference(const Value& a, const Value& b)
{
    if (a.type() == Type::Date && b.type() == Type::Date) {
        if (!a.toDate().isValid() || !b.toDate().isValid())
            return Value();   // days from an empty date mean nothing
        return Value(qint64(b.toDate().daysTo(a.toDate())));
    }
    if (a.type() == Type::DateTime && b.type() == Type::DateTime) {
        if (!a.toDateTime().isValid() || !b.toDateTime().isValid())
            return Value();
        return Value(Decimal::fromInt(b.toDateTime().msecsTo(a.toDateTime())) / Decimal::fromInt(1000));
    }
    typeMismatch();
}

Value textJoin(Op op, const QString& a, const QString& b)
{
    // Checked before the joined text is allocated; the cast makes the sum 64 bits wide.
    ExpressionLimits::checkTextLength(qint64(a.size()) + b.size());
    if (op == Op::Add)
        return Value(a + b);
    // Text - text: the left text's trailing blanks move to the end of the result.
    const QString head = trimRight(a);
    // "ab  " - "cd" gives "abcd  ": the length is the same as with +.
    return Value(head + b + QString(a.size() - head.size(), QChar(' ')));
}

Value arithmetic(Op op, const Value& a, const Value& b)
{
    if (a.isNumeric() && b.isNumeric())
        return numericArithmetic(op, a, b);
    if (a.isText() && b.isText() && (op == Op::Add || op == Op::Subtract))
        return textJoin(op, a.toText(), b.toText());
    // A date and a number can be added in either order, but a number minus a date matches no rule
    // and is a type mismatch.
    if (op == Op::Add && a.type() == Type::Date && b.isNumeric())
        return Value(shiftDate(a.toDate(), b));
    if (op == Op::Add && a.isNumeric() && b.type() == Type::Date)
        return Value(shiftDate(b.toDate(), a));
    // Subtraction reuses the shift with the sign turned. The number is negated as a Decimal,
    // because the lowest qint64 has no positive counterpart.
    if (op == Op::Subtract && a.type() == Type::Date && b.isNumeric())
        return Value(shiftDate(a.toDate(), Value(-b.toDecimal())));
    if (op == Op::Add && a.type() == Type::DateTime && b.isNumeric())
        return Value(shiftDateTime(a.toDateTime(), b));
    if (op == Op::Add && a.isNumeric() && b.type() == Type::DateTime)
        return Value(shiftDateTime(b.toDateTime(), a));
    if (op == Op::Subtract && a.type() == Type::DateTime && b.isNumeric())
        return Value(shiftDateTime(a.toDateTime(), Value(-b.toDecimal())));
    if (op == Op::Subtract && a.isDateLike() && b.isDateLike())
        return dateDifference(a, b);
    typeMismatch();
}

qint64 dateKey(const Value& v)
{
    const QDateTime dt = v.toDateTime();
    // An empty date gets the lowest key, so it sorts before real dates and equals another empty
    // one.
    return dt.isValid() ? dt.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Needs nothing but operator< from the type; for logical values false comes before true.
template <typename T> int order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

Value comparison(Op op, const Value& a, const Value& b)
{
    // Asks whether a occurs inside b. The search minds case, unlike = below.
    if (op == Op::Contains) {
        if (!a.isText() || !b.isText())
            typeMismatch();
        // An empty text is found nowhere, as AT finds it at no position.
        return Value(!a.toText().isEmpty() && b.toText().contains(a.toText()));
    }
    if (a.isText() && b.isText()) {
        // On texts = asks whether the left one begins with the right one, ignoring case: "Иванов"
        // = "Ив" is true, "Ив" = "Иванов" is not. == compares the whole texts and minds case.
        if (op == Op::Equal)
            return Value(textBeginsWith(a.toText(), b.toText()));
        if (op == Op::NotEqual)
            return Value(!textBeginsWith(a.toText(), b.toText()));
        if (op == Op::ExactEqual)
            return Value(textEquals(a.toText(), b.toText()));
    }
    // Texts get here only for the ordering operators, which follow Russian collation and not the
    // prefix rule above.
    const int c = compare(a, b);
    switch (op) {
    case Op::Equal:
    case Op::ExactEqual: return Value(c == 0);
    case Op::NotEqual: return Value(c != 0);
    case Op::Less: return Value(c < 0);
    case Op::Greater: return Value(c > 0);
    case Op::LessEqual: return Value(c <= 0);
    case Op::GreaterEqual: return Value(c >= 0);
    default: typeMismatch();
    }
}

// Null passes as an unknown logical value.
void requireLogical(const Value& v)
{
    if (!v.isNull() && !v.isLogical())
        typeMismatch();
}

Value logical(Op op, const Value& a, const Value& b)
{
    requireLogical(a);
    requireLogical(b);
    const bool decisive = op == Op::Or;   // the value that decides the result alone
    // A deciding value on either side settles the result even beside a null: .NULL. .OR. .T. is
    // .T., while .NULL. .AND. .T. stays null.
    if ((a.isLogical() && a.toBool() == decisive) || (b.isLogical() && b.toBool() == decisive))
        return Value(decisive);
    if (a.isNull() || b.isNull())
        return Value();
    // Neither side decides and neither is null, so both hold the other value: true for .AND.,
    // false for .OR.
    return Value(!decisive);
}

}   // namespace

void typeMismatch() { throw ExpressionError(QStringLiteral("Несовпадение типов операндов")); }

QString trimRight(const QString& text)
{
    qsizetype n = text.size();
    // Only the space character is cut; tabs and line ends stay.
    while (n > 0 && text[n - 1] == QChar(' '))
        --n;
    return text.left(n);
}

// The right text's trailing blanks may stand for the blanks of a padded field, so a left
// text shorter than the right one counts as padded with blanks to its length; where the
// left text has characters, those blanks are compared like any other character.
bool textBeginsWith(const QString& text, const QString& prefix)
{
    // An empty right text is a prefix of any text, so the answer is then true.
    if (text.size() >= prefix.size())
        return text.startsWith(prefix, Qt::CaseInsensitive);
    // "AB" is padded to "AB  " and so begins with "AB  "; "ABC" becomes "ABC " and does not, since
    // C stands where a blank is expected.
    const QString padded = text + QString(prefix.size() - text.size(), QChar(' '));
    return padded.startsWith(prefix, Qt::CaseInsensitive);
}

// Stored texts are not padded, so trailing blanks on either side carry no meaning here.
bool textEquals(const QString& left, const QString& right) { return trimRight(left) == trimRight(right); }

int compare(const Value& a, const Value& b)
{
    if (a.isText() && b.isText()) {
        // Trailing blanks and case do not count, so texts that differ in == can be equal in order.
        // The collator promises only a sign, which is brought to -1, 0 or 1.
        const int c = russianCollator().compare(trimRight(a.toText()), trimRight(b.toText()));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Decimal is the common ground for integers, numbers and currency amounts.
    if (a.isNumeric() && b.isNumeric())
        return order(a.toDecimal(), b.toDecimal());
    if (a.isDateLike() && b.isDateLike())
        return order(dateKey(a), dateKey(b));
    if (a.isLogical() && b.isLogical())
        return order(a.toBool(), b.toBool());
    typeMismatch();
}

Value binary(ExpressionOperator op, const Value& left, const Value& right)
{
    // Must come before the null check, because a logical operator can have a definite result with
    // a null operand: .F. .AND. .NULL. is .F.
    if (op == Op::And || op == Op::Or)
        return logical(op, left, right);
    // Stands before the null check, so an object beside a null is an error and not null.
    if (left.isObject() || right.isObject())
        typeMismatch();
    // This holds for comparisons too: .NULL. = .NULL. gives null, not true.
    if (left.isNull() || right.isNull())
        return Value();
    if (isComparison(op))
        return comparison(op, left, right);
    return arithmetic(op, left, right);
}

Value unary(ExpressionOperator op, const Value& v)
{
    // Null passes through before any type check, so .NOT. .NULL. is null.
    if (v.isNull())
        return Value();
    switch (op) {
    case Op::Not:
        if (!v.isLogical())
            typeMismatch();
        return Value(!v.toBool());
    case Op::Negate:
        if (v.type() == Type::Integer) {
            // Negating the lowest qint64 would overflow; the raw value of a currency amount has
            // the same limit below.
            if (v.toInt() == std::numeric_limits<qint64>::min())
                Decimal::overflow();
            return Value(-v.toInt());
        }
        if (v.type() == Type::Currency) {
            if (v.toCurrency().raw() == std::numeric_limits<qint64>::min())
                Decimal::overflow();
            return Value(-v.toCurrency());
        }
        if (v.type() == Type::Number)
            return Value(-v.toDecimal());
        // typeMismatch() does not return, so control cannot fall into the next case.
        typeMismatch();
    case Op::Plus:
        if (!v.isNumeric())
            typeMismatch();
        // Returned as it came, so the numeric type is kept.
        return v;
    default: typeMismatch();
    }
}

}   // namespace ExpressionOperations
