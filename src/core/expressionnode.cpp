/*
 * Rebuilds a name for messages, using a point even where the source had "->".
 */
#include "core/expressionnode.h"

QString ExpressionNode::qualifiedName() const
{
    switch (scope) {
    case Scope::Plain: return name;
    case Scope::Memory: return QStringLiteral("m.") + name;
    case Scope::Alias: return alias + QChar('.') + name;
    }
    return name;
}
