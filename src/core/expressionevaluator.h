// ExpressionEvaluator: computes the value of a parsed expression in a context, calling
// the function library; IIF and the logical operators evaluate only what they need.
#pragma once

#include "core/expressionnode.h"

#include <functional>

class ExpressionContext;

class ExpressionEvaluator {
public:
    explicit ExpressionEvaluator(ExpressionContext* context) : m_context(context) {}

    // Throws ExpressionError with the position of the failing part.
    Value evaluate(const ExpressionNode& node);

private:
    Value name(const ExpressionNode& node);
    Value call(const ExpressionNode& node);
    Value iif(const ExpressionNode& node);
    Value unary(const ExpressionNode& node);
    Value chain(const ExpressionNode& node);
    Value logicalChain(const ExpressionNode& node);
    // Runs one step, turning every failure into an ExpressionError at the position.
    static Value at(int position, const std::function<Value()>& step);

    ExpressionContext* m_context;
};
