// TableSchema: one table of the database: its name, Russian description, fields in
// order, key field and default tags. The hidden `_recno` and `_deleted` are implied.
#pragma once

#include "engine/fieldschema.h"
#include "engine/indexdefinition.h"

#include <QList>
#include <QString>

class TableSchema {
public:
    static inline const QString kRecno = QStringLiteral("_recno");
    static inline const QString kDeleted = QStringLiteral("_deleted");

    TableSchema() = default;
    TableSchema(const QString& name, const QString& description, const QString& keyField = {})
        : m_name(name), m_description(description), m_keyField(keyField)
    {
    }

    TableSchema& add(const QString& name, FieldSchema::Type type, int width = 0, const QString& description = {});
    TableSchema& addField(const FieldSchema& field);
    // Document tables carry the record log `log` and the change stamp `timestamp`.
    TableSchema& addDocumentFields();
    TableSchema& addIndex(const IndexDefinition& index);

    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    const QString& keyField() const { return m_keyField; }
    const QList<FieldSchema>& fields() const { return m_fields; }
    const QList<IndexDefinition>& indexes() const { return m_indexes; }

    // Field lookup ignores letter case, as the language does; -1 when absent.
    int indexOf(const QString& fieldName) const;
    const FieldSchema* field(const QString& fieldName) const;
    bool hasField(const QString& fieldName) const { return indexOf(fieldName) >= 0; }
    // The refusal of a field this table does not have.
    QString missingField(const QString& fieldName) const;

private:
    QString m_name;
    QString m_description;
    QString m_keyField;
    QList<FieldSchema> m_fields;
    QList<IndexDefinition> m_indexes;
};
