// TypedRecord: a record made by name (a parameter record, the empty row of an open table,
// a set of flags): its fields in their order, each with its value.
#pragma once

#include "core/value.h"

#include <QList>
#include <QStringList>

class TypedRecord {
public:
    // Appends a field; false when the record already has one of that name (case ignored).
    bool add(const QString& name, const Value& value);
    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // Null when the record has no such field.
    Value value(const QString& name) const;
    // False when the record has no such field.
    bool set(const QString& name, const Value& value);

private:
    qsizetype indexOf(const QString& name) const;

    QStringList m_names;
    QList<Value> m_values;
};
