/*
 * Accumulates the figures for all kinds of total at once, whatever the kind, and picks the one
 * asked for in value(). Rows go in through add(), and reset() starts the next group with the same
 * kind.
 */
#include "reports/reporttotal.h"

#include <cmath>

namespace {

// Values of one kind compared as the language compares them; numbers exactly.
bool less(const Value& a, const Value& b)
{
    if (a.isNumeric() && b.isNumeric())
        return a.toDecimal() < b.toDecimal();
    if (a.isDateLike() && b.isDateLike())
        return a.toDateTime() < b.toDateTime();
    // Values of mixed kinds end up here and are compared as text.
    return a.toText() < b.toText();
}

}   // namespace

void ReportTotal::reset() { *this = ReportTotal(m_kind); }

void ReportTotal::add(const Value& value)
{
    // Stored before the null test, so Total::None shows a null from the latest row, while the
    // other totals skip nulls.
    m_last = value;
    if (value.isNull())
        return;
    ++m_count;
    if (value.isNumeric()) {
        m_sum += value.toDecimal();
        const double d = value.toDecimal().toDouble();
        m_sumDoubles += d;
        m_sumSquares += d * d;
    }
    if (m_lowest.isNull() || less(value, m_lowest))
        m_lowest = value;
    if (m_highest.isNull() || less(m_highest, value))
        m_highest = value;
}

Value ReportTotal::value() const
{
    switch (m_kind) {
    case ReportObject::Total::None: return m_last;
    case ReportObject::Total::Count: return Value(m_count);
    case ReportObject::Total::Sum: return Value(m_sum);
    case ReportObject::Total::Average: return m_count ? Value(m_sum / Decimal::fromInt(m_count)) : Value(Decimal());
    case ReportObject::Total::Lowest: return m_lowest;
    case ReportObject::Total::Highest: return m_highest;
    case ReportObject::Total::StdDev:
    case ReportObject::Total::Variance: {
        if (!m_count)
            return Value(Decimal());
        const double mean = m_sumDoubles / double(m_count);
        // Mean of the squares less the square of the mean: for 2 and 4 that is 20 / 2 - 3 * 3 = 1.
        // Rounding can push it just below zero, which the square root could not take.
        const double variance = std::max(0.0, m_sumSquares / double(m_count) - mean * mean);
        const double result = m_kind == ReportObject::Total::Variance ? variance : std::sqrt(variance);
        return Value(Decimal::fromDouble(result));
    }
    }
    return m_last;
}
