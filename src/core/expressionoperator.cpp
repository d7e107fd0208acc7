/*
 * Gives each operator its written form and picks out the comparison group. Both functions work by
 * plain switches and keep no state. The parser passes isComparison to its chain builder, so the
 * cases listed there decide which operators share one precedence level.
 */
#include "core/expressionoperator.h"

QString operatorText(ExpressionOperator op)
{
    // With no default case here, a compiler that checks enum switches can report an operator added
    // without a text; the empty string after the switch is left for values outside the
    // enumerators. Subtract and Negate give the same "-", Add and Plus the same "+", so the text
    // alone does not identify the operator.
    switch (op) {
    case ExpressionOperator::Add: return QStringLiteral("+");
    case ExpressionOperator::Subtract: return QStringLiteral("-");
    case ExpressionOperator::Multiply: return QStringLiteral("*");
    case ExpressionOperator::Divide: return QStringLiteral("/");
    case ExpressionOperator::Modulo: return QStringLiteral("%");
    case ExpressionOperator::Power: return QStringLiteral("^");
    case ExpressionOperator::Equal: return QStringLiteral("=");
    case ExpressionOperator::ExactEqual: return QStringLiteral("==");
    case ExpressionOperator::NotEqual: return QStringLiteral("<>");
    case ExpressionOperator::Less: return QStringLiteral("<");
    case ExpressionOperator::Greater: return QStringLiteral(">");
    case ExpressionOperator::LessEqual: return QStringLiteral("<=");
    case ExpressionOperator::GreaterEqual: return QStringLiteral(">=");
    case ExpressionOperator::Contains: return QStringLiteral("$");
    case ExpressionOperator::And: return QStringLiteral(".AND.");
    case ExpressionOperator::Or: return QStringLiteral(".OR.");
    case ExpressionOperator::Not: return QStringLiteral(".NOT.");
    case ExpressionOperator::Negate: return QStringLiteral("-");
    case ExpressionOperator::Plus: return QStringLiteral("+");
    }
    return QString();
}

bool isComparison(ExpressionOperator op)
{
    switch (op) {
    case ExpressionOperator::Equal:
    case ExpressionOperator::ExactEqual:
    case ExpressionOperator::NotEqual:
    case ExpressionOperator::Less:
    case ExpressionOperator::Greater:
    case ExpressionOperator::LessEqual:
    case ExpressionOperator::GreaterEqual:
    // Contains ranks with the comparisons, so "$" and "=" in one expression join the same chain.
    case ExpressionOperator::Contains: return true;
    default: return false;
    }
}
