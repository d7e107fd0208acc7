/*
 * Fills a function library with the standard set: the text, number and date groups come from their
 * own registration calls, the logic and type functions are defined here. Most functions here are
 * registered open rather than strict, because they must see .NULL. arguments or need the context.
 * TYPE and EVALUATE hand that context on to the expression they evaluate, so the inner text works
 * in the same context as the outer one.
 */
#include "core/standardfunctions.h"

#include "core/expression.h"
#include "core/expressionoperations.h"
#include "core/functionlibrary.h"
#include "core/standardfunctionsupport.h"

using namespace StandardFunctionSupport;

namespace {

using Type = Value::Type;

// VARTYPE's letters: whole numbers are numbers and memos texts to the language.
QString varType(const Value& v)
{
    switch (v.type()) {
    case Type::Integer: return QStringLiteral("N");
    case Type::Memo: return QStringLiteral("C");
    default: return QString(v.typeLetter());
    }
}

// TYPE() evaluates its text; whatever cannot be evaluated is "U".
Value typeOfText(const Args& a, ExpressionContext* context)
{
    if (a[0].isNull())
        return Value();
    // Read outside the try block: an argument that is not text is a bad argument of TYPE, while a
    // text that fails to evaluate is "U".
    const QString source = text(a, 0);
    try {
        const Value v = Expression::evaluate(source, context);
        // The text has really been evaluated, so functions it calls have run. Unlike in varType, a
        // memo keeps its own letter here.
        return Value(v.type() == Type::Integer ? QStringLiteral("N") : QString(v.typeLetter()));
    } catch (const ExpressionError&) {
        return Value(QStringLiteral("U"));
    }
}

// Both bounds are included. With the bounds swapped nothing matches: BETWEEN(5, 10, 1) is false
// because 5 is below 10.
Value between(const Args& a)
{
    return Value(ExpressionOperations::compare(a[0], a[1]) >= 0 && ExpressionOperations::compare(a[0], a[2]) <= 0);
}

// INLIST compares as "=" does; a .NULL. value is in no list.
Value inList(const Args& a)
{
    if (a[0].isNull())
        return Value();
    for (int i = 1; i < a.size(); ++i) {
        const Value same = ExpressionOperations::binary(ExpressionOperator::Equal, a[0], a[i]);
        // A comparison whose result is not logical counts as no match, and the search goes on with
        // the next item.
        if (same.isLogical() && same.toBool())
            return Value(true);
    }
    return Value(false);
}

void registerLogic(Registrar& r)
{
    // Evaluated lazily by the evaluator; this entry serves direct library calls.
    r.open("IIF", 3, 3, [](const Args& a, ExpressionContext*) { return a[0].toBool() ? a[1] : a[2]; });
    r.open("EMPTY", 1, 1, [](const Args& a, ExpressionContext*) { return Value(a[0].isEmpty()); });
    r.open("ISNULL", 1, 1, [](const Args& a, ExpressionContext*) { return Value(a[0].isNull()); });
    r.open("NVL", 2, 2, [](const Args& a, ExpressionContext*) { return a[0].isNull() ? a[1] : a[0]; });
    r.strict("BETWEEN", 3, 3, between);
    r.open("INLIST", 2, -1, [](const Args& a, ExpressionContext*) { return inList(a); });
}

void registerTypes(Registrar& r)
{
    r.open("VARTYPE", 1, 2, [](const Args& a, ExpressionContext*) {
        // "X" is given only when the second argument is true; otherwise a .NULL. value reports its
        // own type letter.
        if (a[0].isNull() && a.size() > 1 && a[1].toBool())
            return Value(QStringLiteral("X"));
        return Value(varType(a[0]));
    });
    r.open("TYPE", 1, 1, typeOfText);
    // Errors of the evaluated text reach the caller, where TYPE would turn them into "U".
    r.open("EVALUATE", 1, 1, [](const Args& a, ExpressionContext* context) {
        if (a[0].isNull())
            return Value();
        return Expression::evaluate(text(a, 0), context);
    });
}

}   // namespace

void registerStandardFunctions(FunctionLibrary& library)
{
    // May be local: the stored functions capture their name and body by value and keep no
    // reference to the registrar.
    Registrar registrar(library);
    registerTextFunctions(registrar);
    registerNumberFunctions(registrar);
    registerDateFunctions(registrar);
    registerLogic(registrar);
    registerTypes(registrar);
}
