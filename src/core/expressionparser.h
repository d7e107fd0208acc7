// ExpressionParser: builds the node tree of an expression by recursive descent with the
// xBase precedence (signs and powers, * / %, + -, comparisons, NOT, AND, OR).
#pragma once

#include "core/expressionnode.h"
#include "core/expressiontoken.h"

#include <QList>
#include <memory>

class ExpressionParser {
public:
    explicit ExpressionParser(const QString& source);

    // The whole source as one expression. Throws ExpressionError with the position.
    std::unique_ptr<ExpressionNode> parse();
    // Comma-separated literals (numbers with an optional sign, texts, dates, logicals,
    // .NULL.); an empty source gives an empty list.
    ValueList parseLiteralList();

private:
    using NodePtr = std::unique_ptr<ExpressionNode>;
    using Level = NodePtr (ExpressionParser::*)();

    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseAdditive();
    NodePtr parseMultiplicative();
    NodePtr parseUnary();
    NodePtr parsePower();
    NodePtr parseExponent();
    NodePtr parsePrimary();
    NodePtr parseName();
    NodePtr parseCall(const ExpressionToken& name);
    NodePtr parseChain(Level operand, bool (*accepts)(ExpressionOperator));
    NodePtr unary(ExpressionOperator op, const ExpressionToken& token, NodePtr operand);
    Value parseSignedLiteral();

    const ExpressionToken& current() const { return m_tokens[m_index]; }
    const ExpressionToken& take() { return m_tokens[m_index++]; }
    void expect(ExpressionToken::Kind kind, const QString& what);
    [[noreturn]] void fail(const QString& what) const;

    // Counts nesting so that no input can overflow the stack.
    class DepthGuard {
    public:
        explicit DepthGuard(ExpressionParser& parser);
        ~DepthGuard() { --m_parser.m_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        ExpressionParser& m_parser;
    };

    QList<ExpressionToken> m_tokens;
    int m_index = 0;
    int m_depth = 0;
};
