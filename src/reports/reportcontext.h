// ReportContext: what a report's expressions see: the page number and count, the form's
// variables, the print's title, subtitle and uuid, named records (document, owner,
// customer) as aliases, then the printed rows and whatever lies beyond them.
#pragma once

#include "core/expressioncontext.h"
#include "engine/record.h"

#include <QHash>

class ReportData;

class ReportContext : public ExpressionContext {
public:
    explicit ReportContext(ReportData* data = nullptr) : m_data(data) {}

    void setData(ReportData* data) { m_data = data; }
    // A memory variable: _PAGENO, _PAGETOTAL, title, a form's variable.
    void setVariable(const QString& name, const Value& value) { m_variables.insert(name.toUpper(), value); }
    Value variableValue(const QString& name) const { return m_variables.value(name.toUpper()); }
    // A record seen as "alias.field" (document.docnum).
    void setRecord(const QString& alias, const Record& record);

    std::optional<Value> field(const QString& alias, const QString& name) const override;
    std::optional<Value> variable(const QString& name) const override;
    std::optional<Value> function(const QString& name, const ValueList& args) override;

private:
    ReportData* m_data;
    QHash<QString, Value> m_variables;                 // upper-case name
    QHash<QString, QHash<QString, Value>> m_records;   // upper-case alias -> upper-case field
};
