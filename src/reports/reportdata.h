// ReportData: the rows a report prints, read once from a work area or a free DBF table;
// the current row's fields are seen by expressions under the table's alias.
#pragma once

#include "core/expressioncontext.h"

#include <QHash>
#include <QList>
#include <QStringList>

class DbfTable;
class Table;

class ReportData : public ExpressionContext {
public:
    ReportData(const QString& alias, const QStringList& fields);

    // The visible rows of a work area in its current order: all of them, or those from
    // the current row on. The table's position is left where the read left it.
    static ReportData fromTable(Table& table, bool fromCurrent);
    // Every row of a free table not marked deleted; its alias is the file's base name.
    static ReportData fromDbf(const DbfTable& table, const QString& alias = QString());

    void append(qint64 recno, const ValueList& values);
    // Keeps the rows a for condition lets through, from the first while the while
    // condition holds; empty conditions keep everything. ExpressionError for a
    // condition that cannot be evaluated or is not logical.
    void applyScope(const QString& forCondition, const QString& whileCondition);

    // Names the rows do not hold (other tables, variables, functions) are asked here.
    void setOuter(ExpressionContext* outer) { m_outer = outer; }

    const QString& alias() const { return m_alias; }
    qsizetype size() const { return m_rows.size(); }
    void setRow(qsizetype row) { m_row = row; }
    qsizetype row() const { return m_row; }
    qint64 recno(qsizetype row) const { return m_rows[row].recno; }

    std::optional<Value> field(const QString& alias, const QString& name) const override;
    std::optional<Value> variable(const QString& name) const override;
    std::optional<Value> function(const QString& name, const ValueList& args) override;

private:
    struct Row {
        qint64 recno = 0;
        ValueList values;
    };
    bool isMine(const QString& alias) const;
    bool holds(const QString& condition);

    QString m_alias;
    QHash<QString, int> m_fields;   // upper-case name -> column
    QList<Row> m_rows;
    qsizetype m_row = 0;
    ExpressionContext* m_outer = nullptr;
};
