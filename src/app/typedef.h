// TypeDef: new records by name for the report and print routines and for plug-ins: the
// fixed parameter shapes, the empty row of an open table, or one logical flag per name.
#pragma once

#include "app/typedrecord.h"

#include <optional>

class TypeDef {
public:
    // As the call takes its arguments: one name gives the shape of that name (case
    // ignored), else the empty row of the open table of that alias, memo fields included;
    // two to fifty names give a flag per name (an array of names goes to `flags`).
    // Nothing for no argument, an unknown name or any other arguments.
    static std::optional<TypedRecord> make(const QList<Value>& arguments);
    static std::optional<TypedRecord> make(const QString& name);
    // A logical field, false, per name, in order; nothing when a name is blank.
    static std::optional<TypedRecord> flags(const QStringList& names);
    // The names of the fixed shapes, in upper case.
    static QStringList shapes();

    static constexpr int kMostNames = 50;
};
