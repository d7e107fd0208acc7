// TableContext: an expression context over open engine tables: "alias.field",
// "alias->field" and plain names of the current table, with RECNO(), EOF(), DELETED().
#pragma once

#include "core/expressioncontext.h"
#include "engine/table.h"

#include <QHash>
#include <QList>
#include <memory>

class TableContext : public ExpressionContext {
public:
    TableContext() = default;
    ~TableContext() override;

    // Every table of the database opened under its own name, at its first row.
    static std::unique_ptr<TableContext> forDatabase(Database& db);

    // A table the caller keeps; it is seen under its alias (letter case ignored).
    void addTable(Table* table);
    // A table that the context keeps from now on.
    void addTable(std::unique_ptr<Table> table);
    Table* table(const QString& alias) const;

    // The table whose fields plain names reach; false when no table has that alias.
    bool setCurrentAlias(const QString& alias);
    const QString& currentAlias() const { return m_current; }

    void setVariable(const QString& name, const Value& value);

    std::optional<Value> field(const QString& alias, const QString& name) const override;
    std::optional<Value> variable(const QString& name) const override;
    std::optional<Value> function(const QString& name, const ValueList& args) override;

private:
    // The table named by an optional alias argument, or the current one.
    Table* target(const ValueList& args) const;

    QHash<QString, Table*> m_tables;   // upper-case alias
    QList<std::shared_ptr<Table>> m_owned;
    QHash<QString, Value> m_variables;   // upper-case name
    QString m_current;
};
