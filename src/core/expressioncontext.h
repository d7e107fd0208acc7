// ExpressionContext: what the names of an expression mean where it is evaluated: fields
// of the current record or of an alias, memory variables, and functions of the place.
#pragma once

#include "core/value.h"

#include <QString>
#include <optional>

class ExpressionContext {
public:
    virtual ~ExpressionContext();

    // A field. An empty alias means the current record (a plain name or "alias.field"
    // naming the current alias). Nothing: no such field.
    virtual std::optional<Value> field(const QString& alias, const QString& name) const = 0;
    // A memory variable ("m.name", or a plain name that is no field). Nothing: unknown.
    virtual std::optional<Value> variable(const QString& name) const = 0;
    // A function that only this place knows (DELETED(), RECNO() of a work area); asked
    // before the function library. Nothing: not a function of the place.
    virtual std::optional<Value> function(const QString& name, const ValueList& args);
};
