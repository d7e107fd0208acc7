// The number functions of the standard library. Each keeps the type of its argument
// (Integer, Number, Currency) where xBase does; roots and logarithms are the only ones
// computed through binary floats, and their results are read back as exact decimals.
#include "core/standardfunctionsupport.h"

#include "core/expressionerror.h"
#include "core/expressionoperations.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace StandardFunctionSupport {

namespace {

using Type = Value::Type;

// Returns the value itself rather than a Decimal, so that sameType can still see its type. The
// index is not checked against the size, so it must lie below the function's registered minimum of
// arguments.
const Value& numeric(const Args& a, int index)
{
    if (!a[index].isNumeric())
        badArgument();
    return a[index];
}

// The result in the type of the argument; Integer results that leave 64 bits overflow.
Value sameType(const Value& like, const Decimal& d)
{
    switch (like.type()) {
    case Type::Integer: return Value(d.toInt64());
    case Type::Currency: return Value(d.toCurrency());
    default: return Value(d);
    }
}

Value roundTo(const Value& v, qint64 decimals)
{
    // Clamped while still 64-bit, so the cast to int cannot wrap. Negative counts round to the
    // left of the decimal point: ROUND(1234, -2) is 1200.
    const int places = int(std::clamp<qint64>(decimals, -30, Decimal::kDecimals));
    return sameType(v, v.toDecimal().rounded(places));
}

Value absolute(const Value& v)
{
    // The lowest 64-bit integer, -9223372036854775808, has no positive counterpart in the same
    // type, so it is reported as overflow.
    if (v.type() == Type::Integer && v.toInt() == std::numeric_limits<qint64>::min())
        Decimal::overflow();
    return sameType(v, v.toDecimal().abs());
}

// Infinity and NaN have no decimal form and are refused before the conversion.
Value fromReal(double r)
{
    if (!std::isfinite(r))
        badArgument();
    return Value(Decimal::fromDouble(r));
}

// The wanted sign is 1 for MAX and -1 for MIN, so compare must return exactly those values. In
// MAX(3, 7, 5) the best goes from 3 to 7, and 5 against 7 gives -1 and changes nothing. On a tie
// the earlier argument stays, and the result keeps the type of the argument chosen.
Value extreme(const Args& a, int wanted)
{
    Value best = a[0];
    for (int i = 1; i < a.size(); ++i)
        if (ExpressionOperations::compare(a[i], best) == wanted)
            best = a[i];
    return best;
}

void registerRounding(Registrar& r)
{
    r.strict("INT", 1, 1, [](const Args& a) { return sameType(numeric(a, 0), a[0].toDecimal().truncated()); });
    r.strict("ROUND", 2, 2, [](const Args& a) { return roundTo(numeric(a, 0), integer(a, 1)); });
    r.strict("CEILING", 1, 1, [](const Args& a) { return sameType(numeric(a, 0), a[0].toDecimal().ceil()); });
    r.strict("FLOOR", 1, 1, [](const Args& a) { return sameType(numeric(a, 0), a[0].toDecimal().floor()); });
    r.strict("ABS", 1, 1, [](const Args& a) { return absolute(numeric(a, 0)); });
    // The sign is a whole number whatever the argument's type, so sameType is not used.
    r.strict("SIGN", 1, 1, [](const Args& a) { return Value(qint64(number(a, 0).sign())); });
    // Goes through the modulo operator, so the function and the operator share their rules for
    // signs and a zero divisor.
    r.strict("MOD", 2, 2, [](const Args& a) {
        return ExpressionOperations::binary(ExpressionOperator::Modulo, numeric(a, 0), numeric(a, 1));
    });
}

void registerReal(Registrar& r)
{
    r.strict("SQRT", 1, 1, [](const Args& a) {
        const Decimal n = number(a, 0);
        if (n.isNegative())
            badArgument();
        return fromReal(std::sqrt(n.toDouble()));
    });
    r.strict("EXP", 1, 1, [](const Args& a) {
        const double e = std::exp(number(a, 0).toDouble());
        // Must come before fromReal, which would call infinity a bad argument. EXP(710) already
        // exceeds a double and is an overflow.
        if (std::isinf(e))
            Decimal::overflow();
        return fromReal(e);
    });
    r.strict("LOG", 1, 1, [](const Args& a) {
        const Decimal n = number(a, 0);
        // Zero is refused along with negative numbers, as its logarithm is minus infinity; SQRT
        // accepts it.
        if (n.sign() <= 0)
            badArgument();
        return fromReal(std::log(n.toDouble()));
    });
    r.strict("LOG10", 1, 1, [](const Args& a) {
        const Decimal n = number(a, 0);
        if (n.sign() <= 0)
            badArgument();
        return fromReal(std::log10(n.toDouble()));
    });
}

void registerExtremes(Registrar& r)
{
    r.strict("MAX", 2, -1, [](const Args& a) { return extreme(a, 1); });
    r.strict("MIN", 2, -1, [](const Args& a) { return extreme(a, -1); });
}

}   // namespace

void registerNumberFunctions(Registrar& r)
{
    registerRounding(r);
    registerReal(r);
    registerExtremes(r);
}

}   // namespace StandardFunctionSupport
