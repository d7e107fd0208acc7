/*
 * Copies a DBF table record by record into the database. ImportColumns first matches the old
 * fields to the table's schema, prepareTable then creates the table or adds the missing columns,
 * and ImportWriter takes the converted rows. Notes gather over all the tables copied by one
 * object, and the first error ends the copy of the current table.
 */
#include "ctl/tablecopy.h"

#include "ctl/importcolumns.h"
#include "ctl/importwriter.h"

bool TableCopy::prepareTable(const QString& name, const QString& description, const QList<FieldSchema>& extras,
                             QString* target, QString* error)
{
    const TableSchema* known = m_db.schema(name);
    if (!known) {
        // A table of the old folder that the program does not use is kept as it was.
        TableSchema table(name.toLower(),
                          description.isEmpty() ? QStringLiteral("Таблица старой папки данных") : description);
        for (const FieldSchema& field : extras)
            table.addField(field);
        *target = table.name();
        if (!m_db.createTable(table)) {
            *error = QStringLiteral("Таблица %1 не создана: %2").arg(name, m_db.lastError());
            return false;
        }
        return true;
    }
    *target = known->name();
    for (const FieldSchema& field : extras) {
        // The column definition comes from the backend as ready SQL text, so it is joined raw,
        // while the table name goes through as an identifier.
        const Sql add = Sql::format("ALTER TABLE %1 ADD COLUMN ", {Sql::id(known->name())})
            + Sql::raw(m_db.backend().columnDefinition(field));
        if (!m_db.run(add)) {
            *error = QStringLiteral("В таблицу %1 не добавлено поле %2: %3")
                         .arg(known->name(), field.name(), m_db.lastError());
            return false;
        }
    }
    return true;
}

bool TableCopy::copy(const QString& name, const QString& description, const DbfTable& dbf, QString* error)
{
    const ImportColumns columns(dbf, m_db.schema(name));
    // Notes are stored before the table is prepared, so they remain even when the copy then fails.
    for (const QString& note : columns.notes())
        m_notes.append(QStringLiteral("%1: %2").arg(name, note));
    QString target;
    if (!prepareTable(name, description, columns.extras(), &target, error))
        return false;
    // Fields and values are both built by walking columns.columns(), which keeps each value in
    // line with its field.
    QList<FieldSchema> fields;
    for (const ImportColumns::Column& c : columns.columns())
        fields.append(c.target);
    ImportWriter writer(m_db, target, fields);
    ValueList values;
    values.reserve(fields.size());
    const qint64 count = dbf.recordCount();
    // Records are read from 0 but written and reported from 1. Deleted ones are copied too, with
    // their mark.
    for (qint64 record = 0; record < count; ++record) {
        values.clear();
        for (const ImportColumns::Column& c : columns.columns()) {
            QString memoError;
            const Value value = dbf.value(record, c.field, &memoError);
            if (!memoError.isEmpty()) {
                *error = QStringLiteral("Таблица %1, запись %2, поле %3: %4")
                             .arg(name)
                             .arg(record + 1)
                             .arg(dbf.fields().at(c.field).name, memoError);
                return false;
            }
            values.append(ImportColumns::convert(value, dbf.fields().at(c.field), c.target.type()));
        }
        if (!writer.add(record + 1, dbf.isDeleted(record), values)) {
            *error = QStringLiteral("Таблица %1 не записана: %2").arg(name, writer.error());
            return false;
        }
        // The final count is left to the line after the loop: 400000 records give one progress
        // line here, at 200000, and not a second at 400000.
        if ((record + 1) % kProgressStep == 0 && record + 1 < count)
            m_progress << "  " << target << ": " << record + 1 << " из " << count << Qt::endl;
    }
    // The writer can still fail at this point, so the table counts as copied only after finish
    // succeeds.
    if (!writer.finish()) {
        *error = QStringLiteral("Таблица %1 не записана: %2").arg(name, writer.error());
        return false;
    }
    m_progress << "  " << target << ": " << count << " из " << count << " строк" << Qt::endl;
    return true;
}
