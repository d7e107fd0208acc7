/*
 * Default function lookup, which knows no names and so returns nothing.
 */
#include "core/expressioncontext.h"

ExpressionContext::~ExpressionContext() = default;

std::optional<Value> ExpressionContext::function(const QString& name, const ValueList& args)
{
    (void)name;
    (void)args;
    return std::nullopt;
}
