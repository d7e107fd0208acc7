// ReportTotal: one running aggregate of a report (count, sum, average, lowest, highest,
// standard deviation, variance) over the values of the rows since its last reset.
#pragma once

#include "reports/reportobject.h"

class ReportTotal {
public:
    explicit ReportTotal(ReportObject::Total kind = ReportObject::Total::None) : m_kind(kind) {}

    void reset();
    void add(const Value& value);
    // The aggregate so far; the last value added for Total::None.
    Value value() const;

private:
    ReportObject::Total m_kind;
    qint64 m_count = 0;
    Decimal m_sum;
    double m_sumSquares = 0;   // spread measures only: exactness is not asked of them
    double m_sumDoubles = 0;
    Value m_lowest;
    Value m_highest;
    Value m_last;
};
