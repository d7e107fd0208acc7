// BulkInserter: writes generated rows into one table through a prepared multi-row
// INSERT, many rows per execution, so that a million rows load in seconds.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <optional>

class BulkInserter {
public:
    // Values are given in their stored form (texts, ten-thousandths, 0/1) in the order
    // of `columns`.
    BulkInserter(const QSqlDatabase& db, const QString& table, const QStringList& columns);

    bool add(const QVariantList& row);
    // Writes the rows still pending; false (with error()) when any write failed.
    bool finish();
    const QString& error() const { return m_error; }

private:
    QString insertSql(int rows) const;
    bool execute(QSqlQuery& query);
    bool flush(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 0;
    std::optional<QSqlQuery> m_full;   // prepared once, for every full batch
    QVariantList m_pending;
    QString m_error;
};
