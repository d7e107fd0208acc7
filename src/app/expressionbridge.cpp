/*
 * Evaluates expressions and literal lists through one of two implementations chosen at compile
 * time. When the engine's header is found, both calls pass straight to it; otherwise a small
 * reader splits the text at commas and turns each piece into a value. Callers use the same two
 * functions either way and get ExpressionError from the reader for text it cannot take.
 */
#include "app/expressionbridge.h"

#include "core/expressionerror.h"

#if __has_include("core/expression.h")
#include "core/expression.h"
#define AMBAR_HAS_EXPRESSION 1
#else
#include "core/globals.h"
#define AMBAR_HAS_EXPRESSION 0
#endif

#if !AMBAR_HAS_EXPRESSION
namespace {

// Until the expression engine is part of the build: literals only, so that extra codes
// with argument lists work and the command window shows a clear error for the rest.
Value readLiteral(const QString& text)
{
    const QString item = text.trimmed();
    if (item.isEmpty())
        throw ExpressionError(QStringLiteral("Пропущено значение"));
    const QChar first = item.front();
    const QChar last = item.back();
    // The size test keeps a lone quote from serving as both its own opening and closing mark.
    if (item.size() >= 2 && ((first == '\'' && last == '\'') || (first == '"' && last == '"')
                             || (first == '[' && last == ']')))
        return Value(item.mid(1, item.size() - 2));
    const QString upper = item.toUpper();
    if (upper == QLatin1String(".T.") || upper == QLatin1String(".Y."))
        return Value(true);
    if (upper == QLatin1String(".F.") || upper == QLatin1String(".N."))
        return Value(false);
    if (upper == QLatin1String(".NULL."))
        return Value();
    if (const std::optional<Decimal> number = Decimal::parse(item)) {
        // A decimal point keeps the number a Decimal: "5" becomes an integer value, "5.0" does
        // not.
        if (number->isWhole() && !item.contains(QLatin1Char('.')))
            return Value(number->toInt64());
        return Value(*number);
    }
    throw ExpressionError(QStringLiteral("Неизвестное значение: ") + item);
}

ValueList splitLiterals(const QString& text)
{
    ValueList values;
    // Blank text is an empty list, but a gap between commas is an error: "1,,2" hands readLiteral
    // an empty piece, and it throws.
    if (text.trimmed().isEmpty())
        return values;
    QString current;
    // Null outside a literal, otherwise the mark that will close it. Commas inside are kept, so
    // "1, 'a,b'" gives two values.
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"' || c == '[') {
            // An opening bracket is closed by a different character, while a quote closes itself.
            quote = c == '[' ? QChar(']') : c;
            current += c;
        } else if (c == ',') {
            values.append(readLiteral(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no comma after it, so it is read here; an unclosed quote also ends up
    // here with the rest of the text.
    values.append(readLiteral(current));
    return values;
}

} // namespace
#endif

Value ExpressionBridge::evaluate(const QString& source)
{
#if AMBAR_HAS_EXPRESSION
    return Expression::evaluate(source);
#else
    const ValueList values = splitLiterals(source);
    // Blank text gives no value and "1,2" gives two; neither is a single expression.
    if (values.size() != 1)
        throw ExpressionError(QStringLiteral("Ошибка в выражении"));
    return values.first();
#endif
}

ValueList ExpressionBridge::parseLiteralList(const QString& text)
{
#if AMBAR_HAS_EXPRESSION
    return Expression::parseLiteralList(text);
#else
    return splitLiterals(text);
#endif
}
