/*
 * Holds names and values in two parallel lists joined by position. Lookups go through indexOf, a
 * linear search that ignores case.
 */
#include "app/typedrecord.h"

bool TypedRecord::add(const QString& name, const Value& value)
{
    if (contains(name))
        return false;
    // Both lists must grow together, or later positions would pair names with the wrong values.
    m_names << name;
    m_values << value;
    return true;
}

Value TypedRecord::value(const QString& name) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? m_values.at(at) : Value();
}

bool TypedRecord::set(const QString& name, const Value& value)
{
    const qsizetype at = indexOf(name);
    if (at < 0)
        return false;
    m_values[at] = value;
    return true;
}

qsizetype TypedRecord::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
