// ExpressionNode: one node of a parsed expression. Runs of one operator level are kept
// as one chain node, so that long sums and concatenations do not make deep trees.
#pragma once

#include "core/expressionoperator.h"
#include "core/value.h"

#include <QString>
#include <memory>
#include <vector>

struct ExpressionNode {
    enum class Kind { Literal, Name, Call, Unary, Chain };
    // How a name was written: plain, as a memory variable (m.name, m->name), or as a
    // field of an alias (alias.field, alias->field).
    enum class Scope { Plain, Memory, Alias };

    Kind kind = Kind::Literal;
    int position = 0;

    Value value;                                       // Literal
    Scope scope = Scope::Plain;                        // Name
    QString alias;                                     // Name with Scope::Alias
    QString name;                                      // Name, Call
    ExpressionOperator op = ExpressionOperator::Add;   // Unary
    // Call: the arguments. Unary: the operand. Chain: operands[0] ops[0] operands[1] ...
    std::vector<std::unique_ptr<ExpressionNode>> operands;
    std::vector<ExpressionOperator> ops;
    std::vector<int> opPositions;

    // The name as the source wrote it, for messages: "m.total", "inv.custid".
    QString qualifiedName() const;
};
