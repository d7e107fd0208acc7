// Shared helpers of the standard functions: typed reading of arguments with one error
// text, registration with the xBase rule that a .NULL. argument gives .NULL.
#pragma once

#include "core/functionlibrary.h"
#include "core/value.h"

#include <functional>

namespace StandardFunctionSupport {

using Args = ValueList;
using Plain = std::function<Value(const Args&)>;

// Thrown by the readers below; registration turns it into
// ExpressionError "Недопустимый аргумент функции NAME".
struct BadArgument {};

QString text(const Args& args, int index);
qint64 integer(const Args& args, int index);   // any number, truncated
Decimal number(const Args& args, int index);
QDate date(const Args& args, int index);           // date, or the date of a date-time
QDateTime dateTime(const Args& args, int index);   // date-time, or a date at 00:00
// The optional argument, or the fallback when it was not given.
qint64 optionalInteger(const Args& args, int index, qint64 fallback);
[[noreturn]] void badArgument();

// n blanks (or n copies of a text), within the engine's text limit.
QString repeated(const QString& text, qint64 count);
// A value written for padding functions: numbers with the current decimal point,
// dates in the fixed form, logicals as .T./.F.
QString asText(const Value& value);

class Registrar {
public:
    explicit Registrar(FunctionLibrary& library) : m_library(library) {}
    // A .NULL. argument gives .NULL. without calling the function.
    void strict(const QString& name, int minArgs, int maxArgs, Plain function);
    // The function sees .NULL. arguments and the context.
    void open(const QString& name, int minArgs, int maxArgs, FunctionLibrary::Function function);

private:
    FunctionLibrary& m_library;
};

void registerTextFunctions(Registrar& registrar);
void registerNumberFunctions(Registrar& registrar);
void registerDateFunctions(Registrar& registrar);

}   // namespace StandardFunctionSupport
