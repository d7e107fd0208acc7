// Database: one connection to the system's database (SQLite or PostgreSQL) with its
// catalogue, schema creation, tags, transactions with a nesting level, and locks.
#pragma once

#include "engine/catalogue.h"
#include "engine/connectionoptions.h"
#include "engine/enginefailure.h"
#include "engine/keyexpression.h"
#include "engine/lockregistry.h"
#include "engine/serverrowlocks.h"
#include "engine/sql.h"
#include "engine/sqlbackend.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class Database {
public:
    // Opens the connection; null with `error` set when it cannot be had.
    [[nodiscard]] static std::unique_ptr<Database> open(const ConnectionOptions& options, QString* error,
                                                        const Catalogue& catalogue = Catalogue::standard());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const SqlBackend& backend() const { return *m_backend; }
    SqlBackend::Kind kind() const { return m_backend->kind(); }
    QSqlDatabase connection() const;
    const Catalogue& catalogue() const { return m_catalogue; }
    const TableSchema* schema(const QString& table) const { return m_catalogue.table(table); }
    // The user's text of the last failure: the engine's own words never reach it, they
    // are kept in lastErrorDetail() and handed to the failure log.
    const QString& lastError() const { return m_lastError; }
    using Failure = EngineFailure::Kind;
    // What kind of fault the last failure was: callers pick their message by it.
    Failure failure() const { return m_failure; }
    const QString& lastErrorDetail() const { return m_detail; }
    // Receives every fault of a statement or of the lock space as it happens (not a lock
    // that another holder has), so that its detail reaches the caller's error log.
    using FailureLog =
        std::function<void(int number, const QString& message, const QString& detail, const QString& statement)>;
    void setFailureLog(FailureLog log) { m_failureLog = std::move(log); }
    // The database as messages name it: the SQLite file, or the server and database;
    // empty for the private database of this copy.
    QString location() const;
    // True while the connection to the server is lost and not yet reopened: what failed
    // then failed for that (lastError names the server), not for the data.
    bool isOffline() const { return m_offline; }

    // Creates every table of the catalogue with its tags and records the schema version;
    // tables that exist are left as they are.
    [[nodiscard]] bool createTables();
    // The version recorded in the database; 0 when it has none (not created yet).
    int schemaVersion();
    // Brings an older database forward to the catalogue's version; false for a newer one.
    [[nodiscard]] bool migrate();
    // Adds a table at run time (working cursors of the private database).
    [[nodiscard]] bool createTable(const TableSchema& table);
    [[nodiscard]] bool dropTable(const QString& table);
    bool tableExists(const QString& table);

    // Tags: the stored definitions, replaced as a whole by a rebuild from TAGS.INF.
    QList<IndexDefinition> tags(const QString& table);
    // A tag a rebuild could not build as its definition asks, and why.
    struct RefusedTag {
        IndexDefinition definition;
        QString reason;
    };
    // Rebuilds a table's tags. With `refused`, each tag stands on its own: one whose key or
    // filter cannot be indexed, or whose index the database refuses, is left out and
    // named there, and the others are built; a candidate whose rows already repeat a key
    // keeps its order without the uniqueness, and is named too. Without it the first
    // such tag fails the rebuild and the tags stay as they were.
    [[nodiscard]] bool rebuildIndexes(const QString& table, const QList<IndexDefinition>& definitions,
                                      QList<RefusedTag>* refused = nullptr);
    // The SQL of one tag, or nullopt (error in lastError) when its key cannot be translated.
    struct TagSql {
        QList<KeyExpression::Part> key;
        QString filter;        // empty: none
        bool unique = false;   // only the first row of each key value is in its order
    };
    [[nodiscard]] std::optional<TagSql> tagSql(const QString& table, const QString& tag);

    // The transaction procedures of the database; a scope holds a level through a
    // TransactionGuard.
    [[nodiscard]] bool begin_transaction();
    [[nodiscard]] bool commit_transaction();
    [[nodiscard]] bool rollback_transaction();
    // Rolls back the innermost level after a failure, keeping that failure as lastError
    // rather than whatever the rollback itself says; false when the rollback failed too.
    bool rollbackKeepingError();
    int transactionLevel() const { return m_level; }

    // Whole-table and row locks seen by every process and workstation.
    [[nodiscard]] bool lockTable(const QString& table);
    void unlockTable(const QString& table);
    // The whole-table locks of an operation's tables in one go, without waiting and
    // without a message: false when any is refused or unknown, and then none is held.
    [[nodiscard]] bool lockTables(const QStringList& tables);
    void unlockTables(const QStringList& tables);
    // The locks given up between the two calls are released together at the end.
    void beginLockRelease() { m_locks.beginRelease(); }
    void endLockRelease() { m_locks.endRelease(); }
    // A row lock taken inside a PostgreSQL transaction is the server's own row lock
    // (FOR UPDATE) and lasts until that transaction ends, even when unlocked before.
    [[nodiscard]] bool lockRow(const QString& table, qint64 recno);
    // Locks the row and, when `condition` holds for it, applies `assignments`, in one
    // statement where the server locks rows. The lock stays, as lockRow's, whether or not
    // the condition held. nullopt (error in lastError) when the lock was refused or a
    // statement failed; otherwise whether the row was changed.
    [[nodiscard]] std::optional<bool> lockRowUpdating(const QString& table, qint64 recno, const Sql& assignments,
                                                      const Sql& condition);
    void unlockRow(const QString& table, qint64 recno);
    // Every lock this connection holds on one table, whoever took it.
    void releaseTableLocks(const QString& table);
    // The table held open, shared or (for an index rebuild) exclusively, as every process
    // and workstation sees it; refused while another connection holds it the other way.
    [[nodiscard]] bool useTable(const QString& table, LockSpace::Mode mode);
    void unuseTable(const QString& table, LockSpace::Mode mode);
    const LockRegistry& locks() const { return m_locks; }

    // Runs one statement with bound values; nullopt (error in lastError) on failure.
    [[nodiscard]] std::optional<QSqlQuery> run(const QString& sql, const QVariantList& params = {});
    // The same for the queries a work area repeats on every move: the statement stays
    // prepared on the connection and is reused by the next call with the same text. The
    // caller reads what it needs at once and calls finish() before it runs any other
    // statement; null (error in lastError) on failure.
    [[nodiscard]] QSqlQuery* runPrepared(const QString& sql, const QVariantList& params);
    // The first row of a statement run through the prepared cache (empty when it has
    // none), the statement finished at once; nullopt (error in lastError) on failure.
    [[nodiscard]] std::optional<QVariantList> firstRow(const QString& sql, const QVariantList& params);
    // The same for statements composed with their values.
    [[nodiscard]] std::optional<QSqlQuery> run(const Sql& sql);
    [[nodiscard]] std::optional<QSqlQuery> run(const char* sql) { return run(QString::fromUtf8(sql)); }
    [[nodiscard]] QSqlQuery* runPrepared(const Sql& sql);
    [[nodiscard]] std::optional<QVariantList> firstRow(const Sql& sql);
    // The first column of the first row as a whole number (ten-thousandths for money), a
    // null as 0, through the prepared cache; nullopt when the statement failed or gave no row.
    [[nodiscard]] std::optional<qint64> scalar(const Sql& sql);

    // Draws the next number of a named counter kept in the database: one more than both
    // the last number it gave and `floor`. A number once drawn and committed is never
    // drawn again; nullopt (error in lastError) when the counter cannot be written.
    [[nodiscard]] std::optional<qint64> drawNumber(const QString& counter, const Sql& floor);

private:
    Database(const ConnectionOptions& options, const Catalogue& catalogue, std::unique_ptr<SqlBackend> backend,
             const QString& connectionName);
    bool createIndex(const TableSchema& table, const IndexDefinition& definition);
    enum class TagBuild { Built, WithoutUniqueness, Refused, Failed };
    TagBuild buildTag(const TableSchema& table, const IndexDefinition& definition, QString* error);
    bool createOrderIndex(const TableSchema& table, const IndexDefinition& definition, QString* columns,
                          QString* where);
    bool dropIndexes(const QString& table);
    bool storeTags(const QString& table, const QList<IndexDefinition>& definitions);
    bool createBookkeeping();
    bool execute(const QString& sql);   // no values; for transaction control and DDL
    void noteFailure(const QSqlError& error, const QString& statement);
    void fail(Failure kind, const QString& message, const QString& detail = {}, const QString& statement = {});
    void noteLockRefused(const QString& busyText);
    void beforeStatement();
    void noteBusy();
    bool executeOnce(const QString& sql);
    std::optional<QSqlQuery> runOnce(const QString& sql, const QVariantList& params);
    QSqlQuery* runPreparedOnce(const QString& sql, const QVariantList& params);
    // The connection to the server: reopened before a statement when it was found lost,
    // and after a failed statement looked at for whether it died under it.
    bool ensureConnection();
    bool recovered();
    bool reconnect();
    bool takeLock(const std::function<bool()>& take);
    bool serverLocksRows() const;
    bool lockWaitHelps() const;
    std::optional<bool> holdServerRow(const TableSchema& table, qint64 recno,
                                      const std::function<std::optional<bool>()>& take);
    bool selectForUpdate(const TableSchema& table, qint64 recno);
    QString indexName(const QString& table, const QString& tag, const QString& suffix = {}) const;

    ConnectionOptions m_options;
    Catalogue m_catalogue;
    std::unique_ptr<SqlBackend> m_backend;
    QString m_connectionName;
    LockRegistry m_locks;
    ServerRowLocks m_serverRows;
    QHash<QString, QList<IndexDefinition>> m_tagCache;   // key: lower-case table name
    QHash<QString, QSqlQuery> m_prepared;                // key: the statement's text
    QString m_lastError;
    QString m_detail;
    Failure m_failure = Failure::None;
    FailureLog m_failureLog;
    // After a statement waited the whole busy timeout in vain, the ones right after it
    // try without waiting: one user action waits once, not once per statement.
    bool m_busyRefusing = false;
    QElapsedTimer m_sinceBusy;
    int m_level = 0;
    // Set when the open transaction can no longer be committed: a failed statement on
    // PostgreSQL, or an SQLite error that ended the transaction behind our back.
    bool m_aborted = false;
    bool m_lost = false;   // the engine itself has no transaction any more
    // The server connection died; it is reopened by the next statement outside a
    // transaction, no sooner than a pause after a failed attempt.
    bool m_offline = false;
    QElapsedTimer m_sinceFailedReopen;
    QString m_reopenError;
};
