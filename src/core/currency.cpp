/*
 * Adds and subtracts money directly in ten-thousandths with overflow checks, and sends products,
 * quotients, rounding and text through Decimal and its conversion back.
 */
#include "core/currency.h"

#include "core/decimal.h"

#include <stdexcept>

Currency Currency::fromInt(qint64 units)
{
    qint64 r;
    // 5 units become raw 50000. Beyond about 922 trillion units the product no longer fits 64
    // bits.
    if (__builtin_mul_overflow(units, kScale, &r))
        Decimal::overflow();
    return fromRaw(r);
}

std::optional<Currency> Currency::parse(const QString& text, QChar point)
{
    auto d = Decimal::parse(text, point);
    if (!d)
        return std::nullopt;
    return d->toCurrency();
}

Currency Currency::rounded(int decimals) const { return toDecimal().rounded(decimals).toCurrency(); }

Currency Currency::truncated(int decimals) const { return toDecimal().truncated(decimals).toCurrency(); }

// Widened to 128 bits before multiplying, so the larger scale cannot overflow. The division is
// exact just as long as Decimal's scale is a multiple of kScale.
Decimal Currency::toDecimal() const { return Decimal::fromRaw(__int128(m_raw) * (Decimal::scale() / kScale)); }

QString Currency::toFixed(int decimals, QChar point) const { return toDecimal().toFixed(decimals, point); }

Currency Currency::operator+(Currency o) const
{
    qint64 r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        Decimal::overflow();
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    qint64 r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        Decimal::overflow();
    return fromRaw(r);
}

Currency Currency::operator*(Currency o) const { return (toDecimal() * o.toDecimal()).toCurrency(); }

Currency Currency::operator/(Currency o) const { return (toDecimal() / o.toDecimal()).toCurrency(); }
