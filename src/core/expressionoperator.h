// ExpressionOperator: the operators of the language, shared by the lexer, the parser,
// the evaluator and the SQL translator, with the text each is written as.
#pragma once

#include <QString>

enum class ExpressionOperator {
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Power,
    Equal,
    ExactEqual,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Contains,
    And,
    Or,
    Not,
    Negate,
    Plus   // the unary signs; the lexer gives Subtract and Add for them
};

// The usual way the operator is written ("+", "==", ".AND."), for messages.
QString operatorText(ExpressionOperator op);
bool isComparison(ExpressionOperator op);
