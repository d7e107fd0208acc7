/*
 * Turns one typed line into display text; expression errors and standard exceptions come back as
 * text too.
 */
#include "app/debugconsole.h"

#include "core/expression.h"
#include "core/expressionerror.h"
#include "core/valuetext.h"

QString DebugConsole::evaluateLine(const QString& line)
{
    // A blank line gives empty text instead of an error.
    if (line.trimmed().isEmpty())
        return QString();
    try {
        return ToStr(Expression::evaluate(line));
    } catch (const ExpressionError& error) {
        return QStringLiteral("Ошибка: ") + error.message();
    } catch (const std::exception& error) {
        return QStringLiteral("Ошибка: ") + QString::fromLocal8Bit(error.what());
    }
}
