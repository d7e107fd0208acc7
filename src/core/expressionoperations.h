// The operators of the language on values, with the xBase type rules: text joining, date
// arithmetic, Integer/Number/Currency mixing, the "=" prefix rule, null propagation.
#pragma once

#include "core/expressionoperator.h"
#include "core/value.h"

namespace ExpressionOperations {

// Throw ExpressionError (no position) for mismatched types, std::overflow_error and
// std::domain_error for arithmetic faults; the evaluator adds the position.
Value binary(ExpressionOperator op, const Value& left, const Value& right);
Value unary(ExpressionOperator op, const Value& operand);

// Order of two non-null values of comparable types (texts in the Russian collation,
// letter case ignored): -1, 0, 1. Throws ExpressionError for mismatched types.
int compare(const Value& left, const Value& right);

// "=" on texts: the left text, padded with blanks to the right one's length, begins
// with the right one; letter case ignored.
bool textBeginsWith(const QString& text, const QString& prefix);
// "==" on texts: whole texts equal, trailing blanks of both ignored.
bool textEquals(const QString& left, const QString& right);
QString trimRight(const QString& text);

[[noreturn]] void typeMismatch();

}   // namespace ExpressionOperations
