// CashTax: the tax contained in an amount, sum × rate / (100 + rate), rounded half away
// from zero in exact integer arithmetic, so no intermediate rounding can move a cent.
#pragma once

#include "core/currency.h"

class CashTax {
public:
    // The tax contained in `sum` at `rate` per cent, rounded to `decimals` places (at
    // most four, the precision of money). A rate of -100 has no meaning and gives 0.
    static Currency contained(Currency sum, Currency rate, int decimals);
};
