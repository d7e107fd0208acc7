// Limits of the expression engine: how deep an expression may nest and how long a text
// may grow, so that no input can exhaust the stack or the memory of the program.
#pragma once

#include <QtGlobal>

namespace ExpressionLimits {

// Nesting of parentheses, signs, negations and function calls in one expression.
constexpr int kMaxNesting = 200;
// Nested evaluation steps of one thread, EVALUATE() and TYPE() included.
constexpr int kMaxEvaluationDepth = 600;
// Texts evaluated from within an evaluation (EVALUATE() of EVALUATE() ...).
constexpr int kMaxSourceNesting = 32;
// Longest text a function or an operator may build: 8M characters, 16 MB in memory.
constexpr qint64 kMaxTextLength = 8 * 1024 * 1024;
// Texts held at once while an evaluation computes something else (the arguments of a
// call, a left operand): four of the longest, 64 MB in memory.
constexpr qint64 kMaxHeldText = 4 * kMaxTextLength;

// Throws ExpressionError "Слишком длинная строка" when a text would pass the limit.
void checkTextLength(qint64 length);

}   // namespace ExpressionLimits
