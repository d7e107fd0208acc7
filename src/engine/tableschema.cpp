/*
 * Builds a table's description through chained calls and finds its fields by a linear search that
 * ignores letter case. The adding methods return the schema itself, and a repeated field is
 * treated differently from a repeated index tag.
 */
#include "engine/tableschema.h"

TableSchema& TableSchema::add(const QString& name, FieldSchema::Type type, int width, const QString& description)
{
    return addField(FieldSchema(name, type, width, description));
}

TableSchema& TableSchema::addField(const FieldSchema& field)
{
    // The first declaration wins: adding "LOG" after "log" changes nothing.
    if (!hasField(field.name()))
        m_fields.append(field);
    return *this;
}

TableSchema& TableSchema::addDocumentFields()
{
    add(QStringLiteral("log"), FieldSchema::Type::Memo, 0, QStringLiteral("Журнал изменений"));
    add(QStringLiteral("timestamp"), FieldSchema::Type::DateTime, 0, QStringLiteral("Время последнего изменения"));
    return *this;
}

TableSchema& TableSchema::addIndex(const IndexDefinition& index)
{
    for (IndexDefinition& existing : m_indexes) {
        if (existing.tag == index.tag) {
            // Here the last definition wins, and it keeps the place of the old one in the list.
            existing = index;
            return *this;
        }
    }
    m_indexes.append(index);
    return *this;
}

int TableSchema::indexOf(const QString& fieldName) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const FieldSchema* TableSchema::field(const QString& fieldName) const
{
    const int i = indexOf(fieldName);
    // The pointer leads into the field list, so adding a field later can leave it dangling.
    return i < 0 ? nullptr : &m_fields.at(i);
}

QString TableSchema::missingField(const QString& fieldName) const
{
    return QStringLiteral("Нет поля %1 в таблице %2").arg(fieldName, m_name);
}
