#include "engine/sqlitebackend.h"

#include "engine/enginefailure.h"
#include "engine/filelockspace.h"
#include "engine/nulllockspace.h"
#include "engine/sqliterussian.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include <sys/vfs.h>

sqlite3* SqliteBackend::handleOf(QSqlDatabase& db)
{
    // The variant holds a sqlite3* by value, so data() points at that pointer and needs one more
    // dereference. The type name is compared first because the cast itself checks nothing.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

bool SqliteBackend::isNetworkFolder(const QString& folder)
{
    struct statfs info {};
    // A folder that cannot be examined counts as local, so false means "not known to be remote".
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969ul:       // NFS
    case 0x517Bul:       // SMB
    case 0xFF534D42ul:   // CIFS
    case 0xFE534D42ul:   // SMB2
    case 0x65735546ul:   // FUSE (sshfs and the like)
        return true;
    default: return false;
    }
}

bool SqliteBackend::harden(sqlite3* handle)
{
    // SQLite writes the resulting setting into state. Testing it as well as the return code
    // catches a call that succeeds without changing the setting.
    int state = 0;
    // Defensive mode stops SQL from corrupting the file on purpose (writable schema,
    // raw page writes); extensions could run any code, so none may be loaded.
    return sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &state) == SQLITE_OK && state == 1
        && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &state) == SQLITE_OK && state == 0
        && sqlite3_enable_load_extension(handle, 0) == SQLITE_OK;
}

bool SqliteBackend::open(QSqlDatabase& db, const ConnectionOptions& options, QString* error)
{
    // Name and options must be set before db.open(), which is when the driver reads them.
    db.setDatabaseName(options.inMemory ? QStringLiteral(":memory:") : QDir(options.folder).filePath(kDatabaseFile));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        *error = EngineFailure::openReason(EngineFailure::classify(kind(), db.lastError()));
        return false;
    }
    sqlite3* handle = handleOf(db);
    if (!handle || !harden(handle) || !SqliteRussian::install(handle)) {
        *error = QStringLiteral("Не удалось подготовить соединение с базой данных SQLite");
        return false;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // With trusted_schema off, the schema may call just those functions that are marked innocuous,
    // as SqliteRussian marks upper() and lower().
    QSqlQuery pragmas(db);
    // A rollback journal keeps working where shared memory for a write-ahead log does not.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA trusted_schema=OFF"}) {
        if (!pragmas.exec(QString::fromLatin1(pragma))) {
            *error = EngineFailure::openReason(EngineFailure::classify(kind(), pragmas.lastError()));
            return false;
        }
    }
    return true;
}

std::unique_ptr<LockSpace> SqliteBackend::createLockSpace(const QString&, const ConnectionOptions& options) const
{
    // A database in memory is private to its connection, so there is nobody to lock out.
    if (options.inMemory)
        return std::make_unique<NullLockSpace>();
    return std::make_unique<FileLockSpace>(QDir(options.folder).filePath(kLockFile));
}

std::optional<bool> SqliteBackend::inTransaction(QSqlDatabase& db) const
{
    sqlite3* handle = handleOf(db);
    if (!handle)
        return std::nullopt;
    // Autocommit is off exactly while a transaction is open. Asking SQLite also covers a rollback
    // it made by itself after an error.
    return sqlite3_get_autocommit(handle) == 0;
}

void SqliteBackend::setBusyWait(QSqlDatabase& db, int milliseconds) const
{
    if (sqlite3* handle = handleOf(db))
        sqlite3_busy_timeout(handle, milliseconds);
}

QString SqliteBackend::columnDefinition(const FieldSchema& field) const
{
    // Date columns alone may be null, since NULL is the empty date. The defaults on the others let
    // Table::append() insert a row without naming any column.
    const QString name = quote(field.name());
    switch (field.type()) {
    case FieldSchema::Type::Text:
    case FieldSchema::Type::Memo: return name + QStringLiteral(" TEXT NOT NULL DEFAULT ''") + collate();
    case FieldSchema::Type::Integer:
    case FieldSchema::Type::Currency:
    case FieldSchema::Type::Logical: return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    case FieldSchema::Type::Date:
    case FieldSchema::Type::DateTime: return name + QStringLiteral(" TEXT");
    }
    return name;
}

QString SqliteBackend::recnoDefinition() const
{
    // This makes the column an alias of SQLite's rowid, so an insert that omits it gets a number
    // automatically.
    return quote(QStringLiteral("_recno")) + QStringLiteral(" INTEGER PRIMARY KEY");
}
