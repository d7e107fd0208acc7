/*
 * Checks and converts arguments for the standard functions, and wraps those functions on their way
 * into the library. A reader that meets a missing or mistyped argument throws a BadArgument
 * without knowing which function it serves; the wrapper made at registration adds the name. Strict
 * functions pass through open() as well, so both kinds get the same wrapper. Readers therefore
 * belong inside registered functions, since elsewhere nothing here catches the exception.
 */
#include "core/standardfunctionsupport.h"

#include "core/datetimes.h"
#include "core/expressionerror.h"
#include "core/expressionlimits.h"
#include "core/globals.h"
#include "core/picture.h"

namespace StandardFunctionSupport {

namespace {

const Value& argument(const Args& args, int index)
{
    if (index >= args.size())
        badArgument();
    return args[index];
}

// The name is captured by value because the wrapper outlives the registration call. Only
// BadArgument is translated; an ExpressionError thrown by the function passes through unchanged.
FunctionLibrary::Function guarded(const QString& name, FunctionLibrary::Function function)
{
    return [name, function](const Args& args, ExpressionContext* context) {
        try {
            return function(args, context);
        } catch (const BadArgument&) {
            throw ExpressionError(QStringLiteral("Недопустимый аргумент функции %1").arg(name));
        }
    };
}

}   // namespace

void badArgument() { throw BadArgument {}; }

QString text(const Args& args, int index)
{
    const Value& v = argument(args, index);
    if (!v.isText())
        badArgument();
    return v.toText();
}

Decimal number(const Args& args, int index)
{
    const Value& v = argument(args, index);
    if (!v.isNumeric())
        badArgument();
    return v.toDecimal();
}

qint64 integer(const Args& args, int index) { return number(args, index).toInt64(); }

QDate date(const Args& args, int index)
{
    const Value& v = argument(args, index);
    // An empty date passes this test and comes out as an invalid QDate, so callers test isValid()
    // themselves.
    if (!v.isDateLike())
        badArgument();
    return v.toDate();
}

QDateTime dateTime(const Args& args, int index)
{
    const Value& v = argument(args, index);
    if (!v.isDateLike())
        badArgument();
    return v.toDateTime();
}

// The fallback replaces only an argument that was not given; one of the wrong type is still an
// error.
qint64 optionalInteger(const Args& args, int index, qint64 fallback)
{
    return index < args.size() ? integer(args, index) : fallback;
}

QString repeated(const QString& text, qint64 count)
{
    if (count <= 0 || text.isEmpty())
        return QString();
    // Dividing avoids the overflow that count * size could cause, and the test above rules out a
    // zero divisor. With a limit of 10 and a text of 3, 10 / 3 = 3, so 3 copies pass and 4 do not.
    if (count > ExpressionLimits::kMaxTextLength / text.size())
        ExpressionLimits::checkTextLength(ExpressionLimits::kMaxTextLength + 1);
    return text.repeated(count);
}

QString asText(const Value& value)
{
    if (value.isObject())
        badArgument();
    return Picture::defaultText(value);
}

void Registrar::strict(const QString& name, int minArgs, int maxArgs, Plain function)
{
    open(name, minArgs, maxArgs, [function](const Args& args, ExpressionContext*) {
        // Optional arguments count too: a .NULL. in any position gives .NULL. before the function
        // can check the others.
        for (const Value& v : args)
            if (v.isNull())
                return Value();
        return function(args);
    });
}

void Registrar::open(const QString& name, int minArgs, int maxArgs, FunctionLibrary::Function function)
{
    m_library.add(name, minArgs, maxArgs, guarded(name, std::move(function)));
}

}   // namespace StandardFunctionSupport
