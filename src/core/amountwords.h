// NtoC: an amount of money in Russian words (rubles in words, kopecks in digits), the
// text that invoices, cash orders and payment documents print under their totals.
#pragma once

#include "core/value.h"

#include <QString>

// mode 0: rubles and kopecks; 1: kopecks alone when below one ruble; 2: no kopecks for a
// whole amount; 3: "=" in place of kopecks for a whole amount; 4: whole rubles only.
// A missing (null) amount is 0 and a mode that is not a number is 0.
QString NtoC(const Value& amount = Value(), const Value& mode = Value());
