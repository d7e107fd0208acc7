// PostgresBackend: tables on a PostgreSQL server, texts in the ICU Russian collation,
// session advisory locks; the password comes from ~/.pgpass or the caller's callback.
#pragma once

#include "engine/sqlbackend.h"

class PostgresBackend : public SqlBackend {
public:
    Kind kind() const override { return Kind::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    bool open(QSqlDatabase& db, const ConnectionOptions& options, QString* error) override;
    std::unique_ptr<LockSpace> createLockSpace(const QString& connectionName,
                                               const ConnectionOptions& options) const override;
    QString lockScope(const ConnectionOptions& options) const override;
    std::optional<bool> inTransaction(QSqlDatabase&) const override { return std::nullopt; }
    bool connectionLost(const QSqlDatabase& db) const override;

    // Whether a failed connection was refused for want of a (right) password, so that
    // asking the user for one can help; libpq's own text is all a failed open leaves.
    static bool wantsPassword(const QString& failure);
    // The user's message for a connection that could not be had: the server, its port
    // and, in Russian, what failed.
    static QString noConnection(const ConnectionOptions& options, const QString& failure);

    QString columnDefinition(const FieldSchema& field) const override;
    QString recnoDefinition() const override;
    QString collate() const override { return QStringLiteral(" COLLATE \"ru-x-icu\""); }
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }
    QString placeholder(FieldSchema::Type type) const override;
    QString emptyDateKey(FieldSchema::Type type) const override;
    QString yearOf(const QString& column) const override
    {
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS integer)").arg(column);
    }
    QString describeTable(const QString& table, const QString& description) const override;
};
