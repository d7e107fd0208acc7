/*
 * Turns records keyed by field name into positional binds of a prepared INSERT. The first row for
 * a table prepares its statement, and later rows reuse it through m_statements. A failing step
 * leaves its text in m_error and returns false, and success does not clear that text.
 */
#include "ctl/demowriter.h"

#include <QSqlError>
#include <QStringList>

DemoWriter::Statement* DemoWriter::statementFor(const QString& table)
{
    // Keyed in lower case, so spellings that differ only in case share one statement.
    const QString key = table.toLower();
    if (auto found = m_statements.value(key))
        return found.get();
    const TableSchema* schema = m_db.schema(table);
    if (!schema) {
        m_error = Catalogue::missingTable(table);
        return nullptr;
    }
    QStringList columns;
    QStringList placeholders;
    // The schema's field order fixes the placeholder order, and insert() must bind in that same
    // order.
    for (const FieldSchema& field : schema->fields()) {
        columns << SqlBackend::quote(field.name());
        placeholders << m_db.backend().placeholder(field.type());
    }
    auto statement = std::make_shared<Statement>();
    statement->schema = schema;
    statement->query = QSqlQuery(m_db.connection());
    if (!statement->query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(SqlBackend::quote(schema->name()), columns.join(QStringLiteral(", ")),
                                           placeholders.join(QStringLiteral(", "))))) {
        m_error = statement->query.lastError().text();
        return nullptr;
    }
    m_statements.insert(key, statement);
    return statement.get();
}

bool DemoWriter::insert(const QString& table, const Record& values)
{
    Statement* statement = statementFor(table);
    if (!statement)
        return false;
    const TableSchema& schema = *statement->schema;
    // An unknown name must stop the row here, because the binding loop walks the schema's fields
    // and would silently drop it.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!schema.hasField(it.key())) {
            m_error = schema.missingField(it.key());
            return false;
        }
    }
    // Values are rekeyed by the schema's own field names, since the binding loop looks them up by
    // those.
    Record byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(schema.field(it.key())->name(), it.value());
    int position = 0;
    for (const FieldSchema& field : schema.fields())
        statement->query.bindValue(position++, m_db.backend().encode(byName.value(field.name()), field));
    if (!statement->query.exec()) {
        m_error = QStringLiteral("%1: %2").arg(schema.name(), statement->query.lastError().text());
        return false;
    }
    return true;
}
