// Typed empty values and type tests: the empty value of a value's own type, and whether
// a value, or what a name evaluates to, is text or a live object.
#pragma once

#include "core/value.h"

class ExpressionContext;

// The empty value of the same type: blanks of the same length for text, "" for memo, 0,
// the empty date or date-time, false; null for null and objects.
Value Blank(const Value& value);

// True when the value is text (a memo is text too).
bool Char(const Value& value);

// True when the value refers to an object that still exists.
bool IsObject(const Value& value);

// True when the name (of a variable, or an expression) evaluates to a live object; a
// name that cannot be evaluated is no object.
bool IsCObject(const QString& name, ExpressionContext* context = nullptr);
