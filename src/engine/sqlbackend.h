// SqlBackend: what differs between SQLite and PostgreSQL under one Database: opening,
// column types, collation, placeholders, the value forms stored, and the lock space.
#pragma once

#include "core/value.h"
#include "engine/connectionoptions.h"
#include "engine/fieldschema.h"
#include "engine/lockspace.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class SqlBackend {
public:
    enum class Kind { SQLite, PostgreSQL };

    virtual ~SqlBackend() = default;
    static std::unique_ptr<SqlBackend> create(const ConnectionOptions& options);

    virtual Kind kind() const = 0;
    virtual QString driverName() const = 0;
    // Opens the connection and prepares it (pragmas, collation, search path).
    virtual bool open(QSqlDatabase& db, const ConnectionOptions& options, QString* error) = 0;
    // The lock space of an open connection, and the scope that keeps schemas apart.
    virtual std::unique_ptr<LockSpace> createLockSpace(const QString& connectionName,
                                                       const ConnectionOptions& options) const = 0;
    virtual QString lockScope(const ConnectionOptions& options) const = 0;
    // Whether the connection is inside a transaction; nullopt when it cannot tell.
    virtual std::optional<bool> inTransaction(QSqlDatabase& db) const = 0;
    // How long a statement waits for a database that another connection holds; backends
    // whose statements never wait for that ignore it.
    virtual void setBusyWait(QSqlDatabase&, int /*milliseconds*/) const {}
    // Whether the connection to a server died under the last statement; an embedded
    // database has no connection to lose.
    virtual bool connectionLost(const QSqlDatabase&) const { return false; }

    // Identifiers come only from the catalogue; quoting keeps names such as "Order".
    static QString quote(const QString& identifier);

    virtual QString columnDefinition(const FieldSchema& field) const = 0;
    virtual QString recnoDefinition() const = 0;
    virtual QString collate() const = 0;          // " COLLATE ..." for text keys
    virtual QString beginStatement() const = 0;   // writers' BEGIN
    virtual QString placeholder(FieldSchema::Type type) const;
    // The value that stands for an empty date in keys, so that keys are never null.
    virtual QString emptyDateKey(FieldSchema::Type type) const = 0;
    // The year of a date column as an integer; null for the empty date.
    virtual QString yearOf(const QString& column) const = 0;
    virtual QString describeTable(const QString& table, const QString& description) const = 0;

    // Values as stored: texts without trailing blanks, money as ten-thousandths,
    // dates as ISO text, logicals 0/1; the empty date as NULL.
    QVariant encode(const Value& value, const FieldSchema& field) const;
    Value decode(const QVariant& stored, const FieldSchema& field) const;
};
