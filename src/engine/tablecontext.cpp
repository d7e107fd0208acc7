/*
 * Answers an expression's questions about fields, variables and record functions from a set of
 * engine tables. Names meet in upper-case hash keys, so a lookup ends in a raw table pointer, and
 * the values come from the row that table stands on at that moment. Tables handed over by unique
 * pointer are also held in a list for the life of the context; the others must outlive it.
 */
#include "engine/tablecontext.h"

TableContext::~TableContext() = default;

std::unique_ptr<TableContext> TableContext::forDatabase(Database& db)
{
    auto context = std::make_unique<TableContext>();
    for (const QString& name : db.catalogue().names()) {
        auto table = std::make_unique<Table>(db, name);
        if (!table->isValid())
            continue;
        table->goTop();
        context->addTable(std::move(table));
    }
    return context;
}

void TableContext::addTable(Table* table)
{
    // A later table with the same alias replaces the earlier one in lookups.
    if (table)
        m_tables.insert(table->alias().toUpper(), table);
}

void TableContext::addTable(std::unique_ptr<Table> table)
{
    if (!table)
        return;
    std::shared_ptr<Table> kept(std::move(table));
    m_owned.append(kept);
    addTable(kept.get());
}

Table* TableContext::table(const QString& alias) const { return m_tables.value(alias.trimmed().toUpper(), nullptr); }

bool TableContext::setCurrentAlias(const QString& alias)
{
    // An empty alias clears the current table; a refused one leaves the former choice in place.
    if (!alias.isEmpty() && !table(alias))
        return false;
    m_current = alias.trimmed();
    return true;
}

void TableContext::setVariable(const QString& name, const Value& value) { m_variables.insert(name.toUpper(), value); }

std::optional<Value> TableContext::field(const QString& alias, const QString& name) const
{
    const Table* source = table(alias.isEmpty() ? m_current : alias);
    // No value means the name is unknown here, which differs from a blank value.
    if (!source || !source->schema().hasField(name))
        return std::nullopt;
    // Past the last row every field reads blank, as the language has it.
    return source->field(name);
}

std::optional<Value> TableContext::variable(const QString& name) const
{
    auto it = m_variables.constFind(name.toUpper());
    if (it == m_variables.constEnd())
        return std::nullopt;
    return it.value();
}

Table* TableContext::target(const ValueList& args) const
{
    if (args.isEmpty())
        return table(m_current);
    // An argument that is not text selects no table and does not fall back to the current one.
    return args.first().isText() ? table(args.first().toText()) : nullptr;
}

std::optional<Value> TableContext::function(const QString& name, const ValueList& args)
{
    const QString upper = name.toUpper();
    const bool known = upper == QLatin1String("RECNO") || upper == QLatin1String("EOF") || upper == QLatin1String("BOF")
        || upper == QLatin1String("DELETED") || upper == QLatin1String("RECCOUNT");
    // Unknown names and surplus arguments give no value, while a known function without a table
    // still answers: EOF() is true, RECNO() is 0.
    if (!known || args.size() > 1)
        return std::nullopt;
    Table* source = target(args);
    if (upper == QLatin1String("RECNO"))
        return source ? Value(source->recNo()) : Value(qint64(0));
    if (upper == QLatin1String("EOF"))
        return Value(!source || source->eof());
    if (upper == QLatin1String("BOF"))
        return Value(!source || source->bof());
    if (upper == QLatin1String("DELETED"))
        return Value(source && source->isDeleted());
    return source ? Value(source->recCount()) : Value(qint64(0));
}
