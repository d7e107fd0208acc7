/*
 * Does fixed-point arithmetic on a 128-bit integer that holds the value times 10^10. Text and
 * doubles enter through leadingNumber, which builds that integer, and the operators combine such
 * integers directly. The checked helpers throw on overflow instead of wrapping, and divRound
 * supplies the half-away rounding for most operations that drop digits. Output goes through
 * toFixed or the conversions to integer, double and currency.
 */
#include "core/decimal.h"

#include "core/currency.h"

#include <cmath>
#include <stdexcept>

namespace {

using Raw = Decimal::Raw;

// Fits up to n = 38, as the 128-bit limit is about 1.7 * 10^38; zero or a negative n gives 1.
constexpr Raw pow10(int n)
{
    Raw r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

constexpr Raw kScale = pow10(Decimal::kDecimals);

Raw checkedMul(Raw a, Raw b)
{
    Raw r;
    if (__builtin_mul_overflow(a, b, &r))
        Decimal::overflow();
    return r;
}

Raw checkedAdd(Raw a, Raw b)
{
    Raw r;
    if (__builtin_add_overflow(a, b, &r))
        Decimal::overflow();
    return r;
}

// a / b rounded half away from zero.
Raw divRound(Raw a, Raw b)
{
    // Division truncates toward zero, so the correction moves away from it: -25 / 10 gives q = -2
    // and remainder 5, which is half of 10, and q becomes -3.
    Raw q = a / b;
    Raw r = a % b;
    if (r < 0)
        r = -r;
    Raw babs = b < 0 ? -b : b;
    if (r >= babs - r)   // 2r >= |b| without overflow
        q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

QString rawDigits(Raw v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    // A negative value would skip this loop and give an empty string, so toFixed strips the sign
    // first.
    while (v > 0) {
        s.prepend(QChar('0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

}   // namespace

QString Decimal::overflowText() { return QStringLiteral("Числовое переполнение"); }

void Decimal::overflow() { throw std::overflow_error(overflowText().toStdString()); }

void Decimal::divisionByZero() { throw std::domain_error("Деление на ноль"); }

Raw Decimal::scale() { return kScale; }

Decimal Decimal::fromInt(qint64 v) { return fromRaw(checkedMul(Raw(v), kScale)); }

// Passing through 15 significant digits turns 0.1 + 0.2 into 0.3. Large values print like 1e+20,
// which the exponent branch of leadingNumber reads.
Decimal Decimal::fromDouble(double v)
{
    // The bound keeps the scaled integer near 10^37 at most, inside the 128-bit range; NaN and
    // infinities throw too.
    if (!std::isfinite(v) || std::fabs(v) > 1e27)
        Decimal::overflow();
    // The shortest text that reads back as the same double is what the user typed.
    return parse(QString::number(v, 'g', 15)).value_or(Decimal());
}

std::optional<Decimal> Decimal::parse(const QString& text, QChar point)
{
    int consumed = 0;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    Decimal d = leadingNumber(t, point, &consumed);
    // Trailing text makes the whole input invalid: "12abc" consumes 2 of 5 characters and gives
    // nothing. A number too large still throws.
    if (consumed != t.size())
        return std::nullopt;
    return d;
}

Decimal Decimal::leadingNumber(const QString& text, QChar point, int* consumed)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Raw whole = 0;
    Raw frac = 0;
    int fracDigits = 0;
    bool any = false;
    bool roundUp = false;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value, hence the ASCII test.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = checkedAdd(checkedMul(whole, 10), text[i].unicode() - '0');
        any = true;
        ++i;
    }
    if (i < n && (text[i] == point || text[i] == '.') && i + 1 <= n) {
        int j = i + 1;
        bool fracAny = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            int digit = text[j].unicode() - '0';
            // Ten digits are kept, the eleventh decides the rounding, and later ones are only
            // consumed.
            if (fracDigits < kDecimals) {
                frac = frac * 10 + digit;
                ++fracDigits;
            } else if (fracDigits == kDecimals) {
                roundUp = digit >= 5;
                ++fracDigits;
            }
            fracAny = true;
            ++j;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
        if (fracAny || any) {
            any = true;
            i = j;
        }
    }
    if (!any) {
        if (consumed)
            *consumed = 0;
        return Decimal();
    }
    // For "12.5" this is 12 * 10^10 + 5 * 10^9. The min is needed because fracDigits reaches 11
    // once a rounding digit was seen.
    Raw raw = checkedAdd(checkedMul(whole, kScale), frac * pow10(kDecimals - std::min(fracDigits, kDecimals)));
    if (roundUp)
        raw += 1;
    // Exponent: 1e3, 2.5E-2
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        bool expNeg = false;
        if (j < n && (text[j] == '-' || text[j] == '+')) {
            expNeg = text[j] == '-';
            ++j;
        }
        int exp = 0;
        bool expAny = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            // The cap prevents int overflow without changing results: well before 100 steps a
            // nonzero value has overflowed or shrunk to zero.
            exp = std::min(exp * 10 + (text[j].unicode() - '0'), 100);
            expAny = true;
            ++j;
        }
        if (expAny) {
            i = j;
            if (expNeg) {
                for (int k = 0; k < exp && raw != 0; ++k)
                    raw = divRound(raw, 10);
            } else {
                for (int k = 0; k < exp; ++k)
                    raw = checkedMul(raw, 10);
            }
        }
    }
    if (consumed)
        *consumed = i;
    return fromRaw(negative ? -raw : raw);
}

bool Decimal::isWhole() const { return m_raw % kScale == 0; }

Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= kDecimals)
        return *this;
    // Below -28 places the unit would exceed 10^38, and the largest value, about 1.7 * 10^28, is
    // under half of it, so the result is zero.
    if (decimals < -(38 - kDecimals))
        return Decimal();
    // Rounding 1250 to -2 places uses the unit 10^12: 12.5 units become 13, giving 1300.
    Raw unit = pow10(kDecimals - decimals);
    return fromRaw(checkedMul(divRound(m_raw, unit), unit));
}

Decimal Decimal::truncated(int decimals) const
{
    if (decimals >= kDecimals)
        return *this;
    // Negative places count as 0 here, unlike in rounded.
    Raw unit = pow10(kDecimals - std::max(decimals, 0));
    return fromRaw(m_raw / unit * unit);
}

Decimal Decimal::floor() const
{
    Raw q = m_raw / kScale;
    // Truncation has moved a negative fraction up, so -1.5 gives q = -1 and needs one step down to
    // -2.
    if (m_raw < 0 && m_raw % kScale != 0)
        --q;
    return fromRaw(q * kScale);
}

Decimal Decimal::ceil() const
{
    Raw q = m_raw / kScale;
    if (m_raw > 0 && m_raw % kScale != 0)
        ++q;
    return fromRaw(q * kScale);
}

qint64 Decimal::toInt64() const
{
    Raw q = m_raw / kScale;
    if (q > Raw(INT64_MAX) || q < Raw(INT64_MIN))
        Decimal::overflow();
    return qint64(q);
}

double Decimal::toDouble() const { return double(m_raw / kScale) + double(m_raw % kScale) / double(kScale); }

Currency Decimal::toCurrency() const
{
    Raw r = divRound(m_raw, pow10(kDecimals - Currency::kDecimals));
    if (r > Raw(INT64_MAX) || r < Raw(INT64_MIN))
        Decimal::overflow();
    return Currency::fromRaw(qint64(r));
}

QString Decimal::toFixed(int decimals, QChar point) const
{
    decimals = std::clamp(decimals, 0, kDecimals);
    Raw unit = pow10(kDecimals - decimals);
    Raw r = divRound(m_raw, unit);
    // The sign is taken after rounding, so -0.004 at two places prints as 0.00.
    bool negative = r < 0;
    if (negative)
        r = -r;
    Raw div = pow10(decimals);
    QString s = rawDigits(r / div);
    if (decimals > 0) {
        QString f = rawDigits(r % div);
        // Leading zeros of the fraction are restored: 1.05 at two places has the remainder 5,
        // padded to "05".
        s += point + QString(decimals - f.size(), QChar('0')) + f;
    }
    return negative ? QChar('-') + s : s;
}

QString Decimal::toShortest(QChar point) const
{
    // Ten places show each stored digit, so nothing is rounded. Trimming stops at the point, which
    // keeps the zeros of 100.
    QString s = toFixed(kDecimals, point);
    if (s.contains(point)) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(1);
    }
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

Decimal Decimal::operator+(const Decimal& o) const { return fromRaw(checkedAdd(m_raw, o.m_raw)); }

Decimal Decimal::operator-(const Decimal& o) const
{
    Raw r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        Decimal::overflow();
    return fromRaw(r);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    // (qa*S + ra) * (qb*S + rb) / S, term by term so no intermediate needs 256 bits.
    Raw qa = m_raw / kScale, ra = m_raw % kScale;
    Raw qb = o.m_raw / kScale, rb = o.m_raw % kScale;
    Raw r = checkedMul(checkedMul(qa, qb), kScale);
    r = checkedAdd(r, checkedMul(qa, rb));
    r = checkedAdd(r, checkedMul(ra, qb));
    // Both remainders are below 10^10 in size, so their product cannot overflow. This is the only
    // term that is rounded; 1.5 * 2.5 sums 2 + 0.5 + 1 + 0.25.
    r = checkedAdd(r, divRound(ra * rb, kScale));
    return fromRaw(r);
}

Decimal Decimal::operator/(const Decimal& o) const
{
    if (o.m_raw == 0)
        Decimal::divisionByZero();
    // Long division, one decimal digit at a time, with one extra digit for rounding.
    bool negative = (m_raw < 0) != (o.m_raw < 0);
    Raw a = m_raw < 0 ? -m_raw : m_raw;
    Raw b = o.m_raw < 0 ? -o.m_raw : o.m_raw;
    // The scale cancels in a / b, so the loop multiplies it back in, one quotient digit per pass.
    Raw q = a / b;
    Raw rem = a % b;
    for (int i = 0; i < kDecimals; ++i) {
        rem = checkedMul(rem, 10);
        q = checkedAdd(checkedMul(q, 10), rem / b);
        rem %= b;
    }
    // For 2 / 3 the ten digits are 6666666666 and the doubled remainder exceeds the divisor, so
    // the last digit becomes 7.
    if (checkedMul(rem, 2) >= b)
        q += 1;
    return fromRaw(negative ? -q : q);
}

Decimal Decimal::mod(const Decimal& o) const
{
    if (o.m_raw == 0)
        Decimal::divisionByZero();
    Raw r = m_raw % o.m_raw;
    // The remainder takes the dividend's sign, so -7 mod 3 starts as -1 and becomes 2.
    if (r != 0 && ((r < 0) != (o.m_raw < 0)))
        r += o.m_raw;
    return fromRaw(r);
}
