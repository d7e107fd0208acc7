// ToStr: a value as text the way messages and the command line show it (dates in the
// fixed form, whole numbers without decimals, fractions with three, logicals ON/OFF).
#pragma once

#include "core/value.h"

QString ToStr(const Value& value);
