// ExpressionToken: one lexical unit of an expression (literal, name, operator, bracket)
// with its 0-based position in the source text.
#pragma once

#include "core/expressionoperator.h"
#include "core/value.h"

#include <QString>

struct ExpressionToken {
    enum class Kind {
        End,
        Literal,
        Identifier,
        Qualifier /* "." or "->" between alias and field */,
        Operator,
        LeftParen,
        RightParen,
        Comma
    };

    Kind kind = Kind::End;
    int position = 0;
    QString text;                                      // identifier as written, or the operator's source text
    Value value;                                       // Literal
    ExpressionOperator op = ExpressionOperator::Add;   // Operator

    bool isOperator(ExpressionOperator o) const { return kind == Kind::Operator && op == o; }
};
