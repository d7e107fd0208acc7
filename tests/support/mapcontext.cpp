/*
 * Keeps variables and fields in two hashes under upper-cased keys, so every lookup ignores case
 * and a repeated set replaces the earlier value. A name that was not set yields nullopt, which is
 * distinct from a stored empty value.
 */
#include "support/mapcontext.h"

void MapContext::set(const QString& name, const Value& value)
{
    // Only the first dot splits: "goods.price" becomes field GOODS.PRICE and "m.total" variable
    // TOTAL. A leading dot does not count, so ".x" stays whole as a variable name.
    const qsizetype dot = name.indexOf('.');
    if (dot > 0 && name.left(dot).compare(QLatin1String("m"), Qt::CaseInsensitive) != 0)
        setField(name.left(dot), name.mid(dot + 1), value);
    else
        setVariable(dot > 0 ? name.mid(dot + 1) : name, value);
}

void MapContext::setVariable(const QString& name, const Value& value) { m_variables.insert(name.toUpper(), value); }

void MapContext::setField(const QString& alias, const QString& name, const Value& value)
{
    m_fields.insert(fieldKey(alias, name), value);
}

void MapContext::setCurrentAlias(const QString& alias) { m_currentAlias = alias; }

void MapContext::clear()
{
    m_variables.clear();
    m_fields.clear();
    m_currentAlias.clear();
}

std::optional<Value> MapContext::field(const QString& alias, const QString& name) const
{
    // An explicit alias wins over the current one.
    const QString owner = alias.isEmpty() ? m_currentAlias : alias;
    if (owner.isEmpty())
        return std::nullopt;
    auto it = m_fields.constFind(fieldKey(owner, name));
    if (it == m_fields.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<Value> MapContext::variable(const QString& name) const
{
    auto it = m_variables.constFind(name.toUpper());
    if (it == m_variables.constEnd())
        return std::nullopt;
    return it.value();
}

QString MapContext::fieldKey(const QString& alias, const QString& name)
{
    return alias.toUpper() + QChar('.') + name.toUpper();
}
