// Currency: money, quantities and rates as exact ten-thousandths in 64 bits (type Y),
// the form they have in the database too. Rounding is half away from zero.
#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Decimal;

class Currency {
public:
    static constexpr int kDecimals = 4;
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromInt(qint64 units);
    // "1234,5678", "-0.5"; more than four decimals are rounded half away.
    static std::optional<Currency> parse(const QString& text, QChar point = QChar('.'));

    qint64 raw() const { return m_raw; }
    bool isZero() const { return m_raw == 0; }
    int sign() const { return m_raw > 0 ? 1 : (m_raw < 0 ? -1 : 0); }
    bool isWhole() const { return m_raw % kScale == 0; }

    Currency rounded(int decimals) const;
    Currency truncated(int decimals = 0) const;
    Currency abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }
    Decimal toDecimal() const;
    qint64 toInt64() const { return m_raw / kScale; }

    QString toFixed(int decimals = kDecimals, QChar point = QChar('.')) const;

    Currency operator-() const { return fromRaw(-m_raw); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;   // rounded to four decimals
    Currency operator/(Currency o) const;   // rounded to four decimals; throws on zero
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

    auto operator<=>(const Currency& o) const = default;
    bool operator==(const Currency& o) const = default;

private:
    qint64 m_raw = 0;
};
