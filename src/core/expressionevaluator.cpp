/*
 * Computes a value by walking the expression tree recursively. evaluate() picks a handler by node
 * kind, and the handlers call evaluate() again for their operands, so the nesting depth is counted
 * in one place. The context supplies names and may supply functions, and the function library
 * answers for calls the context does not take. Operations and functions run inside at(), because
 * they throw errors without knowing their place in the source text.
 */
#include "core/expressionevaluator.h"

#include "core/expressioncontext.h"
#include "core/expressionerror.h"
#include "core/expressionlimits.h"
#include "core/expressionoperations.h"
#include "core/functionlibrary.h"
#include "core/heldtext.h"

#include <new>

namespace {

// Shared by all evaluators of a thread, so an evaluation started from inside a called function
// goes on counting from the depth already reached.
thread_local int evaluationDepth = 0;

class DepthGuard {
public:
    explicit DepthGuard(int position)
    {
        // A constructor that throws gets no destructor call, so the count is taken back by hand
        // here. With a limit of 600, the 601st nested step throws and leaves the counter at 600.
        if (++evaluationDepth > ExpressionLimits::kMaxEvaluationDepth) {
            --evaluationDepth;
            throw ExpressionError(QStringLiteral("Слишком глубокая вложенность вычислений"), position);
        }
    }
    ~DepthGuard() { --evaluationDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

ExpressionError argumentCount(const ExpressionNode& node)
{
    return ExpressionError(QStringLiteral("Неверное число аргументов функции %1").arg(node.name.toUpper()),
                           node.position);
}

}   // namespace

Value ExpressionEvaluator::evaluate(const ExpressionNode& node)
{
    DepthGuard guard(node.position);
    switch (node.kind) {
    case ExpressionNode::Kind::Literal: return node.value;
    case ExpressionNode::Kind::Name: return name(node);
    case ExpressionNode::Kind::Call: return call(node);
    case ExpressionNode::Kind::Unary: return unary(node);
    case ExpressionNode::Kind::Chain: return chain(node);
    }
    return Value();
}

Value ExpressionEvaluator::name(const ExpressionNode& node)
{
    std::optional<Value> value;
    if (m_context) {
        // For a plain name a field hides a variable of the same name. The m. prefix skips the
        // fields, and an alias prefix rules out the fallback to variables below.
        if (node.scope != ExpressionNode::Scope::Memory)
            value = m_context->field(node.alias, node.name);
        if (!value && node.scope != ExpressionNode::Scope::Alias)
            value = m_context->variable(node.name);
    }
    if (value)
        return *value;
    if (node.scope == ExpressionNode::Scope::Alias)
        throw ExpressionError(QStringLiteral("Поле %1 не найдено").arg(node.qualifiedName()), node.position);
    throw ExpressionError(QStringLiteral("Переменная %1 не найдена").arg(node.qualifiedName()), node.position);
}

Value ExpressionEvaluator::call(const ExpressionNode& node)
{
    // IIF is handled before the arguments are computed, because one of its branches must stay
    // unevaluated. This also means the context cannot replace it.
    if (node.name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0)
        return iif(node);
    ValueList args;
    args.reserve(qsizetype(node.operands.size()));
    // Lives outside the loop, so it covers the arguments already computed while later ones are
    // evaluated and while the function itself runs.
    HeldText held;
    for (const auto& operand : node.operands) {
        args.append(evaluate(*operand));
        at(operand->position, [&] {
            held.hold(args.constLast());
            return Value();
        });
    }
    // The context is asked before the library, so its own function wins over a library function of
    // the same name, and the argument count check below does not apply to it.
    if (m_context) {
        std::optional<Value> own;
        at(node.position, [&] {
            own = m_context->function(node.name, args);
            return Value();
        });
        if (own)
            return *own;
    }
    const FunctionLibrary::Entry* entry = FunctionLibrary::instance().find(node.name);
    if (!entry)
        throw ExpressionError(QStringLiteral("Неизвестная функция %1").arg(node.name.toUpper()), node.position);
    // A negative maxArgs means there is no upper bound.
    if (args.size() < entry->minArgs || (entry->maxArgs >= 0 && args.size() > entry->maxArgs))
        throw argumentCount(node);
    return at(node.position, [&] { return entry->function(args, m_context); });
}

Value ExpressionEvaluator::iif(const ExpressionNode& node)
{
    if (node.operands.size() != 3)
        throw argumentCount(node);
    const Value condition = evaluate(*node.operands[0]);
    // A null condition is accepted and left to toBool(); a value of another type is reported at
    // the condition, not at the function name.
    if (!condition.isNull() && !condition.isLogical())
        throw ExpressionError(QStringLiteral("Недопустимый аргумент функции IIF"), node.operands[0]->position);
    return evaluate(*node.operands[condition.toBool() ? 1 : 2]);
}

Value ExpressionEvaluator::unary(const ExpressionNode& node)
{
    const Value operand = evaluate(*node.operands[0]);
    return at(node.position, [&] { return ExpressionOperations::unary(node.op, operand); });
}

Value ExpressionEvaluator::chain(const ExpressionNode& node)
{
    // Looking at the first operator is enough because a chain holds operators of one level. The
    // other levels are computed from left to right: 10 - 3 - 2 gives 7, then 5.
    if (node.ops.front() == ExpressionOperator::And || node.ops.front() == ExpressionOperator::Or)
        return logicalChain(node);
    Value result = evaluate(*node.operands[0]);
    for (size_t i = 0; i < node.ops.size(); ++i) {
        // Made anew on each turn, because the left operand is a new result each time and must be
        // counted while the right one is evaluated.
        HeldText held;
        at(node.opPositions[i], [&] {
            held.hold(result);
            return Value();
        });
        const Value right = evaluate(*node.operands[i + 1]);
        result = at(node.opPositions[i], [&] { return ExpressionOperations::binary(node.ops[i], result, right); });
    }
    return result;
}

// .F. .AND. x and .T. .OR. x are decided without evaluating x.
Value ExpressionEvaluator::logicalChain(const ExpressionNode& node)
{
    Value result = evaluate(*node.operands[0]);
    for (size_t i = 0; i < node.ops.size(); ++i) {
        // Checked before the right operand is evaluated, so a wrong left type is reported even if
        // the right side would fail too.
        if (!result.isNull() && !result.isLogical())
            at(node.opPositions[i], []() -> Value { ExpressionOperations::typeMismatch(); });
        const bool decisive = node.ops[i] == ExpressionOperator::Or;
        // For .AND. the deciding value is false, for .OR. it is true. Null decides nothing, so the
        // right side is still needed: .NULL. .AND. .F. is .F.
        if (result.isLogical() && result.toBool() == decisive)
            return result;
        const Value right = evaluate(*node.operands[i + 1]);
        result = at(node.opPositions[i], [&] { return ExpressionOperations::binary(node.ops[i], result, right); });
    }
    return result;
}

Value ExpressionEvaluator::at(int position, const std::function<Value()>& step)
{
    try {
        return step();
    } catch (const ExpressionError& e) {
        // A known position comes from a deeper step and is more exact, so it is kept; -1 is
        // replaced by the position of this step. This handler must stand before the one for
        // std::exception, which is a base class of ExpressionError.
        if (e.position() >= 0)
            throw;
        throw ExpressionError(e.message(), position);
    } catch (const std::bad_alloc&) {
        throw ExpressionError(QStringLiteral("Недостаточно памяти"), position);
    } catch (const std::exception& e) {
        throw ExpressionError(QString::fromUtf8(e.what()), position);
    }
}
