// SqliteBackend: BASE.sqlite in the data folder (or a private database in memory),
// hardened, in rollback-journal mode, with the Russian collation and byte-range locks.
#pragma once

#include "engine/sqlbackend.h"

struct sqlite3;

class SqliteBackend : public SqlBackend {
public:
    static inline const QString kDatabaseFile = QStringLiteral("BASE.sqlite");
    static inline const QString kLockFile = QStringLiteral("BASE.lck");
    static constexpr int kBusyTimeoutMs = 5000;

    // The raw handle behind a Qt connection; null when it is not SQLite.
    static sqlite3* handleOf(QSqlDatabase& db);
    // SQLite warns against sharing a database over a network file system.
    static bool isNetworkFolder(const QString& folder);

    Kind kind() const override { return Kind::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    bool open(QSqlDatabase& db, const ConnectionOptions& options, QString* error) override;
    std::unique_ptr<LockSpace> createLockSpace(const QString& connectionName,
                                               const ConnectionOptions& options) const override;
    QString lockScope(const ConnectionOptions&) const override { return QString(); }
    std::optional<bool> inTransaction(QSqlDatabase& db) const override;
    void setBusyWait(QSqlDatabase& db, int milliseconds) const override;

    QString columnDefinition(const FieldSchema& field) const override;
    QString recnoDefinition() const override;
    QString collate() const override { return QStringLiteral(" COLLATE RU"); }
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString emptyDateKey(FieldSchema::Type) const override { return QStringLiteral("''"); }
    QString yearOf(const QString& column) const override
    {
        return QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(column);
    }
    QString describeTable(const QString&, const QString&) const override { return QString(); }

private:
    static bool harden(sqlite3* handle);
};
