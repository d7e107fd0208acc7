// MethodCall: calls an operation of a document type by its name, without regard to case,
// through Qt's meta-object system, passing and returning the program's values.
#pragma once

#include "core/value.h"

#include <QObject>
#include <optional>

class MethodCall {
public:
    // True when the object has a public invokable method or slot of that name (its own,
    // not QObject's).
    static bool has(const QObject* object, const QString& name);
    // Nothing when there is no such method or none takes that many arguments. Missing
    // arguments are passed empty, as the language passes .F. for parameters not given.
    static std::optional<Value> call(QObject* object, const QString& name, const ValueList& args = {});
    // A property as a value (Value, text, number, logical or object properties).
    static Value property(const QObject* object, const char* name);
    static Value fromVariant(const QVariant& variant);
};
