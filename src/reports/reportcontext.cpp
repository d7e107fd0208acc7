/*
 * Stored records and variables are asked first, and what they lack goes on to the report's data
 * when there is one. Names are upper-cased both when stored and when sought, so letter case never
 * matters.
 */
#include "reports/reportcontext.h"

#include "reports/reportdata.h"

void ReportContext::setRecord(const QString& alias, const Record& record)
{
    QHash<QString, Value> fields;
    for (auto it = record.begin(); it != record.end(); ++it)
        fields.insert(it.key().toUpper(), it.value());
    m_records.insert(alias.toUpper(), fields);
}

std::optional<Value> ReportContext::field(const QString& alias, const QString& name) const
{
    if (!alias.isEmpty()) {
        const auto record = m_records.constFind(alias.toUpper());
        if (record != m_records.constEnd()) {
            const auto it = record->constFind(name.toUpper());
            // An empty record (no owner found) answers null for every field.
            if (it != record->constEnd())
                return *it;
            // A record that has fields but not this one ends the search with nullopt. The data is
            // not asked, even when its own alias is the same.
            return record->isEmpty() ? std::optional<Value>(Value()) : std::nullopt;
        }
    }
    return m_data ? m_data->field(alias, name) : std::nullopt;
}

std::optional<Value> ReportContext::variable(const QString& name) const
{
    const auto it = m_variables.constFind(name.toUpper());
    if (it != m_variables.constEnd())
        return *it;
    return m_data ? m_data->variable(name) : std::nullopt;
}

std::optional<Value> ReportContext::function(const QString& name, const ValueList& args)
{
    return m_data ? m_data->function(name, args) : std::nullopt;
}
