// Preferences: the typed variables of each user and of all users ("**Global**"), plain
// or kept per date, and the saved report parameters, in the table CONFIG.
#pragma once

#include "app/queryparameters.h"
#include "core/value.h"
#include "engine/record.h"

class Preferences {
public:
    // Kinds of CONFIG rows (`objtype`); variables have none.
    enum Kind { Window = 1, GridColumn = 2, ListViewColumn = 3, GridRow = 4, ToolBar = 6, Query = 7 };

    // An empty or non-text forced type means the value's own; a number is "N". A null
    // or non-text user means `_userid`. False when nothing was stored, as for an empty
    // name; reading an empty name gives the default.
    static bool LocalSet(const QString& name, const Value& value, const Value& typeForce = Value(),
                         const Value& user = Value());
    static Value LocalGet(const QString& name, const Value& defaultValue = Value(), const Value& user = Value());
    static bool GlobalSet(const QString& name, const Value& value);
    static Value GlobalGet(const QString& name, const Value& defaultValue = Value());

    // The same with the date as a further key; the row's `datetime` holds the date.
    static bool DateLocalSet(const Value& date, const QString& name, const Value& value,
                             const Value& typeForce = Value(), const Value& user = Value());
    static Value DateLocalGet(const Value& date, const QString& name, const Value& defaultValue = Value(),
                              const Value& user = Value());
    static bool DateGlobalSet(const Value& date, const QString& name, const Value& value);
    static Value DateGlobalGet(const Value& date, const QString& name, const Value& defaultValue = Value());

    // Report parameters under the report's identifier; false when the identifier is empty.
    static bool SaveQueryPref(const QString& name, const QueryParameters& parameters);
    // True when a stored row was found and copied into `parameters`.
    static bool ReadQueryPref(const QString& name, QueryParameters& parameters);

    // The type letter a value is stored under (C, N, Y, L, D, T or another letter).
    static QString typeOf(const Value& value, const Value& typeForce);

private:
    static bool named(const Record& key);
    static bool store(const Record& key, const Value& value, const Value& typeForce, const Value& dateKey);
    static Value fetch(const Record& key, const Value& defaultValue);
    static Record valueFields(const QString& type, const Value& value);
    static Record variableKey(const QString& name, const Value& user);
    static Record datedKey(const Value& date, const QString& name, const Value& user);
};
