// Num and fString: numbers as short texts with the current decimal point, and the
// placeholder substitution (%1..%9) that messages are built with.
#pragma once

#include "core/value.h"

#include <QString>

// The number rounded half away to `decimals` places (0 when decimals is missing or not a
// number), with the current decimal point and no blanks. Every digit is kept, however
// long the number.
QString Num(const Value& number, const Value& decimals = Value());

// Replaces %1..%9 by the values in those positions as ToStr writes them, value by value,
// so a placeholder brought in by an earlier value is replaced by a later one. Throws
// ExpressionError when the text would grow past the engine's text limit.
QString fString(const QString& pattern, const ValueList& values);

template <typename... Args> QString fString(const QString& pattern, const Args&... values)
{
    return fString(pattern, ValueList {Value(values)...});
}
