/*
 * Answers field names from one record, by exact key first and then by a scan that ignores case.
 * The record is held by reference and must outlive the context.
 */
#include "ui/lists/recordcontext.h"

std::optional<Value> RecordContext::lookup(const Record& record, const QString& name)
{
    const auto exact = record.constFind(name);
    if (exact != record.cend())
        return exact.value();
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

std::optional<Value> RecordContext::field(const QString& alias, const QString& name) const
{
    // An empty alias means this row; a different alias finds nothing.
    if (!alias.isEmpty() && alias.compare(m_alias, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return lookup(m_record, name);
}

std::optional<Value> RecordContext::variable(const QString& name) const
{
    Q_UNUSED(name);
    return std::nullopt;
}
