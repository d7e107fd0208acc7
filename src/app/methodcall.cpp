/*
 * Finds a method by its name in the object's meta-object, picks an overload by argument count,
 * converts the Values to its parameter types, invokes it and converts the result back. An empty
 * optional from call means that no overload fitted or Qt refused the invocation; a method that ran
 * and returned nothing useful still gives a Value. property shares only the last conversion.
 */
#include "app/methodcall.h"

#include <QMetaMethod>
#include <QVariant>
#include <array>

namespace {

constexpr int kMaxArguments = 10;

QList<QMetaMethod> methodsNamed(const QObject* object, const QString& name)
{
    QList<QMetaMethod> found;
    if (!object)
        return found;
    const QMetaObject* meta = object->metaObject();
    const QByteArray wanted = name.trimmed().toLatin1().toLower();
    // Starting past QObject's own methods keeps deleteLater and the like out of reach by name,
    // while those inherited from classes in between are still found.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public)
            continue;
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
            continue;
        if (method.name().toLower() == wanted)
            found.append(method);
    }
    return found;
}

// The overload taking the given arguments with the fewest parameters left empty.
std::optional<QMetaMethod> pickOverload(const QList<QMetaMethod>& methods, int argumentCount)
{
    std::optional<QMetaMethod> best;
    for (const QMetaMethod& method : methods) {
        // Qt also lists a method with default arguments in its shorter forms, so one argument for
        // Kernel::Open picks the one-parameter form. Among equal counts the first one listed
        // stays.
        if (method.parameterCount() < argumentCount || method.parameterCount() > kMaxArguments)
            continue;
        if (!best || method.parameterCount() < best->parameterCount())
            best = method;
    }
    return best;
}

QVariant toParameter(const Value& value, QMetaType type)
{
    // A custom type gets its id at run time, so it cannot be a case label below.
    if (type == QMetaType::fromType<Value>())
        return QVariant::fromValue(value);
    switch (type.id()) {
    case QMetaType::Bool: return QVariant(value.toBool());
    case QMetaType::Int: return QVariant(int(value.toInt()));
    case QMetaType::LongLong: return QVariant(qlonglong(value.toInt()));
    case QMetaType::QString: return QVariant(value.toText());
    case QMetaType::QVariant: return QVariant::fromValue(QVariant::fromValue(value));
    case QMetaType::QObjectStar: return QVariant::fromValue(value.toObject());
    // A type without a case gets a default-constructed value instead of the argument; a method
    // with a new parameter type needs its case here.
    default: return QVariant(type);
    }
}

}   // namespace

bool MethodCall::has(const QObject* object, const QString& name) { return !methodsNamed(object, name).isEmpty(); }

std::optional<Value> MethodCall::call(QObject* object, const QString& name, const ValueList& args)
{
    const std::optional<QMetaMethod> method = pickOverload(methodsNamed(object, name), int(args.size()));
    if (!method)
        return std::nullopt;
    // QGenericArgument holds bare pointers, so storage and typeNames must live until invoke
    // returns. pickOverload's limit keeps the index inside both arrays, and slots left unset tell
    // invoke where the arguments end.
    std::array<QVariant, kMaxArguments> storage;
    std::array<QGenericArgument, kMaxArguments> generic;
    QList<QByteArray> typeNames = method->parameterTypes();
    for (int i = 0; i < method->parameterCount(); ++i) {
        storage[i] = toParameter(i < args.size() ? args.at(i) : Value(), method->parameterMetaType(i));
        generic[i] = QGenericArgument(typeNames.at(i).constData(), storage[i].data());
    }
    QVariant result;
    const bool returnsVoid = method->returnMetaType().id() == QMetaType::Void;
    // invoke writes the answer through data(), so the variant must already hold an object of the
    // return type; void has none to hold.
    if (!returnsVoid)
        result = QVariant(method->returnMetaType());
    const QGenericReturnArgument ret =
        returnsVoid ? QGenericReturnArgument() : QGenericReturnArgument(method->typeName(), result.data());
    const bool invoked =
        method->invoke(object, Qt::DirectConnection, ret, generic[0], generic[1], generic[2], generic[3], generic[4],
                       generic[5], generic[6], generic[7], generic[8], generic[9]);
    if (!invoked)
        return std::nullopt;
    // A void method answers true, which tells a caller that it ran.
    return returnsVoid ? Value(true) : fromVariant(result);
}

Value MethodCall::fromVariant(const QVariant& variant)
{
    if (!variant.isValid())
        return Value();
    if (variant.metaType() == QMetaType::fromType<Value>())
        return variant.value<Value>();
    switch (variant.metaType().id()) {
    case QMetaType::Bool: return Value(variant.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return Value(qint64(variant.toLongLong()));
    case QMetaType::QString: return Value(variant.toString());
    case QMetaType::QDate: return Value(variant.toDate());
    case QMetaType::QDateTime: return Value(variant.toDateTime());
    case QMetaType::QObjectStar: return Value::object(variant.value<QObject*>());
    default:
        // A pointer to a class derived from QObject has its own type id and is recognised by this
        // flag.
        if (variant.metaType().flags() & QMetaType::PointerToQObject)
            return Value::object(variant.value<QObject*>());
        // Types without a case become text: a double 2.5 arrives as "2.5".
        return Value(variant.toString());
    }
}

Value MethodCall::property(const QObject* object, const char* name)
{
    // An unknown property reads as an invalid variant and so gives the same empty Value as a null
    // object.
    return object ? fromVariant(object->property(name)) : Value();
}
