/*
 * Turns source text into a node tree, or into a list of literal values. The constructor runs the
 * lexer over the whole source, and the parse methods then walk the token list with a single index
 * that only moves forward. Each precedence level calls the next tighter one, and brackets and call
 * arguments start again at the loosest level, parseOr. Operators of one level are gathered in a
 * flat chain node instead of nested pairs. A parser serves one pass, since nothing sets the index
 * back.
 */
#include "core/expressionparser.h"

#include "core/expressionlexer.h"
#include "core/expressionlimits.h"

namespace {

using Op = ExpressionOperator;
using Kind = ExpressionToken::Kind;

bool isOr(Op op) { return op == Op::Or; }
bool isAnd(Op op) { return op == Op::And; }
bool isAdditive(Op op) { return op == Op::Add || op == Op::Subtract; }
bool isMultiplicative(Op op) { return op == Op::Multiply || op == Op::Divide || op == Op::Modulo; }

}   // namespace

ExpressionParser::DepthGuard::DepthGuard(ExpressionParser& parser) : m_parser(parser)
{
    // The destructor does not run for an object whose constructor throws, so the count is taken
    // back here before the throw.
    if (++m_parser.m_depth > ExpressionLimits::kMaxNesting) {
        --m_parser.m_depth;
        // Token positions count from 0; the message shows them from 1, while the error object gets
        // the 0-based one.
        throw ExpressionError(
            QStringLiteral("Слишком глубокая вложенность выражения в позиции %1").arg(m_parser.current().position + 1),
            m_parser.current().position);
    }
}

ExpressionParser::ExpressionParser(const QString& source) { m_tokens = ExpressionLexer(source).tokenize(); }

std::unique_ptr<ExpressionNode> ExpressionParser::parse()
{
    if (current().kind == Kind::End)
        fail(QStringLiteral("ожидается выражение"));
    // parseOr stops at the first token it cannot use, so whatever is left must be checked: "1)" is
    // reported as an extra bracket, "1 2" as a missing end.
    NodePtr root = parseOr();
    if (current().kind == Kind::RightParen)
        fail(QStringLiteral("лишняя \")\""));
    if (current().kind != Kind::End)
        fail(QStringLiteral("ожидается конец выражения"));
    return root;
}

ValueList ExpressionParser::parseLiteralList()
{
    ValueList values;
    if (current().kind == Kind::End)
        return values;
    for (;;) {
        // A literal is required after each comma, so "1,2" gives two values while "1," and "1,,2"
        // throw.
        values.append(parseSignedLiteral());
        if (current().kind == Kind::End)
            return values;
        expect(Kind::Comma, QStringLiteral("ожидается \",\""));
    }
}

Value ExpressionParser::parseSignedLiteral()
{
    bool negative = false;
    // One sign at most is taken: in "--5" the second sign is not a literal and fails.
    if (current().isOperator(Op::Subtract) || current().isOperator(Op::Add))
        negative = take().op == Op::Subtract;
    if (current().kind != Kind::Literal)
        fail(QStringLiteral("ожидается значение"));
    const ExpressionToken& token = take();
    if (!negative)
        return token.value;
    // The literal is already taken, so the error is built from its own position; fail() would
    // point at the token after it.
    if (!token.value.isNumeric())
        throw ExpressionLexer::syntaxError(token.position, QStringLiteral("ожидается число"));
    // Currency is negated as currency to keep its type; the other numeric types go through the
    // decimal value.
    return token.value.type() == Value::Type::Currency ? Value(-token.value.toCurrency())
                                                       : Value(-token.value.toDecimal());
}

ExpressionParser::NodePtr ExpressionParser::parseOr()
{
    // Every bracket and call argument comes back through this method, so the guard here counts
    // their nesting: "((1))" reaches depth 3. Long flat chains are read by loops and add no depth.
    DepthGuard guard(*this);
    return parseChain(&ExpressionParser::parseAnd, isOr);
}

ExpressionParser::NodePtr ExpressionParser::parseAnd() { return parseChain(&ExpressionParser::parseNot, isAnd); }

ExpressionParser::NodePtr ExpressionParser::parseNot()
{
    // The guard comes after this test, so an operand without NOT costs no level. NOT takes a whole
    // comparison: ".NOT. a = b" negates the result of "a = b".
    if (!current().isOperator(Op::Not))
        return parseComparison();
    DepthGuard guard(*this);
    const ExpressionToken& token = take();
    return unary(Op::Not, token, parseNot());
}

ExpressionParser::NodePtr ExpressionParser::parseComparison()
{
    return parseChain(&ExpressionParser::parseAdditive, isComparison);
}

ExpressionParser::NodePtr ExpressionParser::parseAdditive()
{
    return parseChain(&ExpressionParser::parseMultiplicative, isAdditive);
}

ExpressionParser::NodePtr ExpressionParser::parseMultiplicative()
{
    return parseChain(&ExpressionParser::parseUnary, isMultiplicative);
}

// A sign applies to the whole power: -2^2 is -4.
ExpressionParser::NodePtr ExpressionParser::parseUnary()
{
    if (!current().isOperator(Op::Subtract) && !current().isOperator(Op::Add))
        return parsePower();
    DepthGuard guard(*this);
    const ExpressionToken& token = take();
    // The recursion accepts repeated signs such as "--x", one guarded level for each. The sign
    // becomes Negate or Plus here, since the lexer cannot tell it from the two-operand operator.
    return unary(token.op == Op::Subtract ? Op::Negate : Op::Plus, token, parseUnary());
}

// Powers are taken from left to right, as xBase does: 2^3^2 is 64.
ExpressionParser::NodePtr ExpressionParser::parsePower()
{
    // A lone primary is returned as it is; a chain node is built only once a "^" follows. The
    // chain has the same layout as the one from parseChain.
    NodePtr first = parsePrimary();
    if (!current().isOperator(Op::Power))
        return first;
    auto chain = std::make_unique<ExpressionNode>();
    chain->kind = ExpressionNode::Kind::Chain;
    chain->position = first->position;
    chain->operands.push_back(std::move(first));
    while (current().isOperator(Op::Power)) {
        chain->opPositions.push_back(take().position);
        chain->ops.push_back(Op::Power);
        chain->operands.push_back(parseExponent());
    }
    return chain;
}

// An exponent may carry its own sign: 2^-1.
ExpressionParser::NodePtr ExpressionParser::parseExponent()
{
    if (!current().isOperator(Op::Subtract) && !current().isOperator(Op::Add))
        return parsePrimary();
    DepthGuard guard(*this);
    const ExpressionToken& token = take();
    // Only a primary follows the signs, not a power, so the sign binds tighter here than in
    // parseUnary: 2^-1^2 is the chain 2, -1, 2, which taken from the left gives 0.25.
    return unary(token.op == Op::Subtract ? Op::Negate : Op::Plus, token, parseExponent());
}

ExpressionParser::NodePtr ExpressionParser::parsePrimary()
{
    const ExpressionToken& token = current();
    switch (token.kind) {
    case Kind::Literal: {
        auto node = std::make_unique<ExpressionNode>();
        node->kind = ExpressionNode::Kind::Literal;
        node->position = token.position;
        node->value = take().value;
        return node;
    }
    case Kind::LeftParen: {
        take();
        // No node is made for the brackets; the grouping survives because the inner tree becomes
        // one operand of the outer one.
        NodePtr inner = parseOr();
        expect(Kind::RightParen, QStringLiteral("ожидается \")\""));
        return inner;
    }
    case Kind::Identifier: return parseName();
    // fail() never returns, so these two cases need no break. End has its own message because it
    // has no token text to quote.
    case Kind::End: fail(QStringLiteral("ожидается выражение"));
    default: fail(QStringLiteral("ожидается выражение, а не \"%1\"").arg(token.text));
    }
}

ExpressionParser::NodePtr ExpressionParser::parseName()
{
    const ExpressionToken first = take();
    // A bracket right after the name makes it a call; this is tested before the qualifier, so
    // "a.b(1)" is not read as a call and stops at the bracket.
    if (current().kind == Kind::LeftParen)
        return parseCall(first);
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Name;
    node->position = first.position;
    node->name = first.text;
    if (current().kind != Kind::Qualifier)
        return node;
    take();
    if (current().kind != Kind::Identifier)
        fail(QStringLiteral("ожидается имя поля"));
    // The prefix "m" in either case selects memory variables and leaves the alias empty; any other
    // prefix is kept as the alias.
    const bool memory = first.text.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0;
    node->scope = memory ? ExpressionNode::Scope::Memory : ExpressionNode::Scope::Alias;
    node->alias = memory ? QString() : first.text;
    node->name = take().text;
    return node;
}

ExpressionParser::NodePtr ExpressionParser::parseCall(const ExpressionToken& name)
{
    take();   // (
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Call;
    node->position = name.position;
    node->name = name.text;
    // Empty brackets are handled first, because parseOr would demand an expression. For the same
    // reason "f(1,)" fails at the closing bracket. The number of arguments is not checked here.
    if (current().kind == Kind::RightParen) {
        take();
        return node;
    }
    for (;;) {
        node->operands.push_back(parseOr());
        if (current().kind == Kind::Comma) {
            take();
            continue;
        }
        expect(Kind::RightParen, QStringLiteral("ожидается \")\""));
        return node;
    }
}

// Reads operands of the next tighter level for as long as accepts() takes the operator between
// them. A single operand is returned without a wrapper. In a chain ops[i], found at
// opPositions[i], joins operands[i] and operands[i + 1], so there is one operand more than
// operators: "1+2-3" gives operands 1, 2, 3 and ops Add, Subtract.
ExpressionParser::NodePtr ExpressionParser::parseChain(Level operand, bool (*accepts)(ExpressionOperator))
{
    NodePtr first = (this->*operand)();
    if (current().kind != Kind::Operator || !accepts(current().op))
        return first;
    auto chain = std::make_unique<ExpressionNode>();
    chain->kind = ExpressionNode::Kind::Chain;
    chain->position = first->position;
    chain->operands.push_back(std::move(first));
    while (current().kind == Kind::Operator && accepts(current().op)) {
        const ExpressionToken& token = take();
        chain->ops.push_back(token.op);
        chain->opPositions.push_back(token.position);
        chain->operands.push_back((this->*operand)());
    }
    return chain;
}

ExpressionParser::NodePtr ExpressionParser::unary(ExpressionOperator op, const ExpressionToken& token, NodePtr operand)
{
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Unary;
    node->position = token.position;
    node->op = op;
    node->operands.push_back(std::move(operand));
    return node;
}

// Consumes the token on a match, otherwise reports at the token that stands in its place.
void ExpressionParser::expect(ExpressionToken::Kind kind, const QString& what)
{
    if (current().kind != kind)
        fail(what);
    take();
}

void ExpressionParser::fail(const QString& what) const { throw ExpressionLexer::syntaxError(current().position, what); }
