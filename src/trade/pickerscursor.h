// PickersCursor: a picker's own handle on a table, in one order and optionally limited to
// the rows of one key (the items of a group), so that its moves leave the shared work
// area's current row alone.
#pragma once

#include "core/value.h"
#include "engine/record.h"

#include <QList>
#include <QString>
#include <memory>

class Table;

class PickersCursor {
public:
    // `scopeField` and `scopeKey`: only rows whose field equals the key; the order's key
    // must begin with that field.
    PickersCursor(const QString& tableName, const QString& order, const QString& scopeField = QString(),
                  const Value& scopeKey = Value());
    ~PickersCursor();

    bool isValid() const { return m_table != nullptr; }
    Table* table() const { return m_table.get(); }
    const QString& scopeField() const { return m_scopeField; }
    const Value& scopeKey() const { return m_scopeKey; }

    // The first row of the scope; false when it holds none.
    bool goTop();
    // The next row of the scope; false at its end.
    bool skip();
    // Moves to the row whose field equals the key; when there is none (or it lies outside
    // the scope) the cursor goes to the top and answers false.
    bool startOn(const QString& keyField, const Value& key);
    // Whether the cursor stands on a row of the scope.
    bool onRow() const;
    Value field(const QString& name) const;
    // Every row of the scope in order (leaves the cursor at the top).
    QList<Record> rows();

private:
    bool inScope() const;

    std::unique_ptr<Table> m_table;
    QString m_scopeField;
    Value m_scopeKey;
};
