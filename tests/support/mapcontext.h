// MapContext: an expression context kept in plain maps of variables and fields, so that
// tests and fuzzers can evaluate expressions without tables or a program around them.
#pragma once

#include "core/expressioncontext.h"

#include <QHash>

class MapContext : public ExpressionContext {
public:
    MapContext() = default;

    // "name" sets a variable, "alias.name" a field of that alias. Names ignore case.
    void set(const QString& name, const Value& value);
    void setVariable(const QString& name, const Value& value);
    void setField(const QString& alias, const QString& name, const Value& value);
    // The alias whose fields plain names reach; empty: none.
    void setCurrentAlias(const QString& alias);
    void clear();

    std::optional<Value> field(const QString& alias, const QString& name) const override;
    std::optional<Value> variable(const QString& name) const override;

private:
    static QString fieldKey(const QString& alias, const QString& name);

    QHash<QString, Value> m_variables;   // upper-case name
    QHash<QString, Value> m_fields;      // upper-case "ALIAS.NAME"
    QString m_currentAlias;
};
