// Decimal: the exact number of the language (type N). A fixed-point value with ten
// decimals in 128 bits, so sums, rates and quantities never pass through binary floats.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Currency;

class Decimal {
public:
    static constexpr int kDecimals = 10;
    using Raw = __int128;

    constexpr Decimal() = default;
    static Decimal fromInt(qint64 v);
    static Decimal fromRaw(Raw raw)
    {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    // Nearest decimal to a binary float: for results of functions such as power and
    // logarithm only; never for money read from data.
    static Decimal fromDouble(double v);
    // Reads "-12.345", "12,345", "1e3"; the point may be "." or the given character.
    // Returns nothing when the text is not a number.
    static std::optional<Decimal> parse(const QString& text, QChar point = QChar('.'));
    // Reads the number the text begins with (blanks first are skipped); 0 when none.
    static Decimal leadingNumber(const QString& text, QChar point, int* consumed = nullptr);

    Raw raw() const { return m_raw; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    bool isWhole() const;
    int sign() const { return m_raw > 0 ? 1 : (m_raw < 0 ? -1 : 0); }

    // Rounded half away from zero to `decimals` places (negative: tens, hundreds...).
    Decimal rounded(int decimals) const;
    Decimal truncated(int decimals = 0) const;
    Decimal floor() const;
    Decimal ceil() const;
    Decimal abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }

    qint64 toInt64() const;   // whole part, truncated
    double toDouble() const;
    Currency toCurrency() const;   // rounded half away to four decimals

    // Fixed notation with exactly `decimals` places (rounded half away).
    QString toFixed(int decimals, QChar point = QChar('.')) const;
    // Shortest exact notation: no trailing zeros, no point for whole numbers.
    QString toShortest(QChar point = QChar('.')) const;

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    // Division rounds half away from zero at the last of the ten places.
    // Throws std::domain_error on division by zero.
    Decimal operator/(const Decimal& o) const;
    // Modulus with the sign of the divisor, as the language defines it.
    Decimal mod(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    auto operator<=>(const Decimal& o) const = default;
    bool operator==(const Decimal& o) const = default;

    static Raw scale();

    // Numeric overflow: its one text, and the std::overflow_error carrying it that every
    // arithmetic on numbers, sums and integers throws.
    static QString overflowText();
    [[noreturn]] static void overflow();
    // Division by zero: the std::domain_error that division and MOD throw.
    [[noreturn]] static void divisionByZero();

private:
    Raw m_raw = 0;
};
