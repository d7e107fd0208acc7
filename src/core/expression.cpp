/*
 * Joins parser and evaluator: parse stores the source with its tree, and evaluate walks that tree
 * with a fresh evaluator. The overload taking text does both in one call, under a per-thread
 * nesting limit.
 */
#include "core/expression.h"

#include "core/expressionevaluator.h"
#include "core/expressionlimits.h"
#include "core/expressionnode.h"
#include "core/expressionparser.h"

namespace {

thread_local int sourceNesting = 0;

class SourceNestingGuard {
public:
    SourceNestingGuard()
    {
        if (++sourceNesting > ExpressionLimits::kMaxSourceNesting) {
            // A constructor that throws gets no destructor call, so the count is taken back here.
            --sourceNesting;
            throw ExpressionError(QStringLiteral("Слишком глубокая вложенность вычислений"));
        }
    }
    ~SourceNestingGuard() { --sourceNesting; }
    SourceNestingGuard(const SourceNestingGuard&) = delete;
    SourceNestingGuard& operator=(const SourceNestingGuard&) = delete;
};

}   // namespace

Expression Expression::parse(const QString& source)
{
    Expression e;
    e.m_source = source;
    e.m_root = ExpressionParser(source).parse();
    return e;
}

Value Expression::evaluate(ExpressionContext* context) const
{
    // A default-constructed expression has no tree and yields a default Value.
    if (!m_root)
        return Value();
    return ExpressionEvaluator(context).evaluate(*m_root);
}

Value Expression::evaluate(const QString& source, ExpressionContext* context)
{
    SourceNestingGuard guard;
    return parse(source).evaluate(context);
}

ValueList Expression::parseLiteralList(const QString& text) { return ExpressionParser(text).parseLiteralList(); }
