#include "trade/cashtax.h"

#include <algorithm>

namespace {

__int128 power10(int exponent)
{
    __int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// numerator / denominator rounded half away from zero; the denominator is positive.
__int128 roundedQuotient(__int128 numerator, __int128 denominator)
{
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    const __int128 quotient = (magnitude * 2 + denominator) / (denominator * 2);
    return numerator < 0 ? -quotient : quotient;
}

}   // namespace

Currency CashTax::contained(Currency sum, Currency rate, int decimals)
{
    // Both are ten-thousandths: tax = sum × rate / (100 × 10000 + rate) ten-thousandths.
    __int128 denominator = __int128(Currency::fromInt(100).raw()) + rate.raw();
    if (denominator == 0)
        return Currency();
    __int128 numerator = __int128(sum.raw()) * rate.raw();
    if (denominator < 0) {
        denominator = -denominator;
        numerator = -numerator;
    }
    // Whole units of 10^(4 - decimals) ten-thousandths; decimals past four are money's own.
    const int places = std::clamp(Currency::kDecimals - std::min(decimals, Currency::kDecimals), 0, 18);
    const __int128 unit = power10(places);
    return Currency::fromRaw(qint64(roundedQuotient(numerator, denominator * unit) * unit));
}
