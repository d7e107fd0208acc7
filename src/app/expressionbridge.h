// ExpressionBridge: the one place where the spine reaches the expression engine, for the
// command window and for the literal argument lists of extra operation codes.
#pragma once

#include "core/value.h"

class ExpressionBridge {
public:
    // Throws ExpressionError for text that is not a valid expression.
    static Value evaluate(const QString& source);
    // "1, 'abc', .T." → its values; throws ExpressionError for anything but literals.
    static ValueList parseLiteralList(const QString& text);
};
