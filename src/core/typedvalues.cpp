/*
 * Gives the empty counterpart of a value and tells text and live objects from the rest.
 * IsCObject() evaluates its name as an expression and hands the result to IsObject(), so a
 * destroyed object and a failed evaluation both answer false.
 */
#include "core/typedvalues.h"

#include "core/expression.h"

#include <stdexcept>

Value Blank(const Value& value)
{
    switch (value.type()) {
    // Value::isEmpty() still holds for these blanks, because it trims the text.
    case Value::Type::Text: return Value(QString(value.toText().size(), QChar(' ')));
    case Value::Type::Memo: return Value::memo(QString());
    case Value::Type::Integer: return Value(0);
    case Value::Type::Number: return Value(Decimal());
    case Value::Type::Currency: return Value(Currency());
    case Value::Type::Date: return Value::emptyDate();
    case Value::Type::DateTime: return Value::emptyDateTime();
    case Value::Type::Logical: return Value(false);
    case Value::Type::Null:
    case Value::Type::Object: return Value();
    }
    return Value();
}

bool Char(const Value& value) { return value.isText(); }

bool IsObject(const Value& value) { return value.toObject() != nullptr; }

bool IsCObject(const QString& name, ExpressionContext* context)
{
    // A blank name is answered here, without going to the evaluator.
    if (name.trimmed().isEmpty())
        return false;
    try {
        return IsObject(Expression::evaluate(name, context));
    } catch (const ExpressionError&) {
        return false;
    } catch (const std::exception&) {
        // Overflow or division by zero inside the expression: still no object.
        return false;
    }
}
