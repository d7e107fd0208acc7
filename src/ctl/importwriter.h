// ImportWriter: appends rows with their own record numbers and deleted marks to one table
// of the new database, many rows per prepared INSERT, values stored as the engine stores them.
#pragma once

#include "core/value.h"
#include "engine/database.h"
#include "engine/fieldschema.h"

#include <QList>
#include <QSqlQuery>
#include <QVariantList>
#include <optional>

class ImportWriter {
public:
    ImportWriter(Database& db, const QString& table, const QList<FieldSchema>& fields);

    // One row: its record number, its deleted mark and its values in field order.
    bool add(qint64 recno, bool deleted, const ValueList& values);
    // Writes what is pending and moves the table's next record number past the last;
    // false with error() when a write failed.
    bool finish();
    const QString& error() const { return m_error; }

private:
    QString insertSql(int rows) const;
    bool flush();
    bool execute(QSqlQuery& query);

    Database& m_db;
    QString m_table;
    QList<FieldSchema> m_fields;
    int m_rowsPerStatement = 1;
    int m_pendingRows = 0;
    std::optional<QSqlQuery> m_full;
    QVariantList m_pending;
    QString m_error;
};
