#include "engine/database.h"

#include "engine/sqlitebackend.h"
#include "engine/transactionguard.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

namespace {

const QString kSchemaTable = QStringLiteral("_schema");
const QString kTagsTable = QStringLiteral("_tags");
const QString kTablesTable = QStringLiteral("_tables");
const QString kCountersTable = QStringLiteral("_counters");
constexpr qsizetype kPreparedLimit = 256;
// Statements of one user action follow one another within milliseconds; one that comes
// this long after the last busy refusal starts a new action, which may wait again.
constexpr qint64 kBusyQuietMs = 1000;
// After a failed attempt to reach the server again, the other statements of the same
// action fail at once with its message instead of each waiting for the server anew.
constexpr qint64 kReopenPauseMs = 1000;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ambar-engine-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString savepoint(int level) { return QStringLiteral("sp_%1").arg(level); }

}   // namespace

std::unique_ptr<Database> Database::open(const ConnectionOptions& options, QString* error, const Catalogue& catalogue)
{
    std::unique_ptr<SqlBackend> backend = SqlBackend::create(options);
    const QString name = nextConnectionName();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(backend->driverName(), name);
        opened = backend->open(db, options, error);
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(options, catalogue, std::move(backend), name));
}

Database::Database(const ConnectionOptions& options, const Catalogue& catalogue, std::unique_ptr<SqlBackend> backend,
                   const QString& connectionName)
    : m_options(options), m_catalogue(catalogue), m_backend(std::move(backend)), m_connectionName(connectionName),
      m_locks(m_backend->createLockSpace(connectionName, options), m_backend->lockScope(options),
              LockWait(options.lockWaitMs, options.lockWaiting, [this] { return lockWaitHelps(); }))
{
}

Database::~Database()
{
    m_prepared.clear();   // no statement may outlive its connection
    if (m_level > 0)
        execute(QStringLiteral("ROLLBACK"));
    m_serverRows.clear();
    m_locks.releaseAll();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(m_connectionName, false); }

QString Database::location() const
{
    if (kind() == SqlBackend::Kind::SQLite)
        return m_options.inMemory
            ? QString()
            : QDir::toNativeSeparators(QDir(m_options.folder).absoluteFilePath(SqliteBackend::kDatabaseFile));
    return QStringLiteral("PostgreSQL %1:%2/%3").arg(m_options.host).arg(m_options.port).arg(m_options.database);
}

void Database::fail(Failure kind, const QString& message, const QString& detail, const QString& statement)
{
    m_failure = kind;
    m_lastError = message;
    m_detail = detail;
    if (m_failureLog && !detail.isEmpty())
        m_failureLog(EngineFailure::number(kind), message, detail, statement);
}

void Database::beforeStatement()
{
    if (!m_busyRefusing || m_sinceBusy.elapsed() < kBusyQuietMs)
        return;
    m_busyRefusing = false;
    QSqlDatabase db = connection();
    m_backend->setBusyWait(db, SqliteBackend::kBusyTimeoutMs);
}

void Database::noteBusy()
{
    if (!m_busyRefusing) {
        m_busyRefusing = true;
        QSqlDatabase db = connection();
        m_backend->setBusyWait(db, 0);
    }
    m_sinceBusy.restart();
}

void Database::noteFailure(const QSqlError& error, const QString& statement)
{
    const Failure kind = EngineFailure::classify(m_backend->kind(), error);
    fail(kind, EngineFailure::message(kind, location()), error.text().trimmed(), statement);
    if (kind == Failure::Busy)
        noteBusy();
    if (m_level == 0)
        return;
    // A transaction in which a write failed is never committed half done: both backends
    // then allow only a rollback of its level (PostgreSQL itself refuses anything else).
    m_aborted = true;
    QSqlDatabase db = connection();
    if (m_backend->kind() == SqlBackend::Kind::SQLite && m_backend->inTransaction(db) == false)
        m_lost = true;   // SQLite ended the transaction on its own (disk full, I/O error)
}

std::optional<QSqlQuery> Database::run(const QString& sql, const QVariantList& params)
{
    // lastError() still names the fault that ended the transaction.
    if (m_lost)
        return std::nullopt;
    beforeStatement();
    if (!ensureConnection())
        return std::nullopt;
    std::optional<QSqlQuery> query = runOnce(sql, params);
    if (!query && recovered())
        query = runOnce(sql, params);
    return query;
}

std::optional<QSqlQuery> Database::runOnce(const QString& sql, const QVariantList& params)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // Statements without values run directly: PostgreSQL cannot prepare DDL.
    if (params.isEmpty()) {
        if (!query.exec(sql)) {
            noteFailure(query.lastError(), sql);
            return std::nullopt;
        }
        return query;
    }
    if (!query.prepare(sql)) {
        noteFailure(query.lastError(), sql);
        return std::nullopt;
    }
    for (const QVariant& param : params)
        query.addBindValue(param);
    if (!query.exec()) {
        noteFailure(query.lastError(), sql);
        return std::nullopt;
    }
    return query;
}

std::optional<QVariantList> Database::firstRow(const QString& sql, const QVariantList& params)
{
    QSqlQuery* query = runPrepared(sql, params);
    if (!query)
        return std::nullopt;
    QVariantList row;
    if (query->next()) {
        const int columns = query->record().count();
        for (int i = 0; i < columns; ++i)
            row << query->value(i);
    }
    query->finish();
    return row;
}

QSqlQuery* Database::runPrepared(const QString& sql, const QVariantList& params)
{
    if (m_lost)
        return nullptr;
    beforeStatement();
    if (!ensureConnection())
        return nullptr;
    QSqlQuery* query = runPreparedOnce(sql, params);
    if (!query && recovered())
        query = runPreparedOnce(sql, params);   // prepared afresh: the cache went with the session
    return query;
}

QSqlQuery* Database::runPreparedOnce(const QString& sql, const QVariantList& params)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        // Keyset moves with offsets make new texts; a full cache starts again.
        if (m_prepared.size() >= kPreparedLimit)
            m_prepared.clear();
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            noteFailure(query.lastError(), sql);
            return nullptr;
        }
        found = m_prepared.insert(sql, query);
    }
    QSqlQuery& query = found.value();
    for (const QVariant& param : params)
        query.addBindValue(param);
    if (!query.exec()) {
        noteFailure(query.lastError(), sql);
        query.finish();
        return nullptr;
    }
    return &query;
}

std::optional<QSqlQuery> Database::run(const Sql& sql) { return run(sql.statement(backend()), sql.params(backend())); }

QSqlQuery* Database::runPrepared(const Sql& sql)
{
    return runPrepared(sql.statement(backend()), sql.params(backend()));
}

std::optional<QVariantList> Database::firstRow(const Sql& sql)
{
    return firstRow(sql.statement(backend()), sql.params(backend()));
}

std::optional<qint64> Database::scalar(const Sql& sql)
{
    const std::optional<QVariantList> row = firstRow(sql);
    if (!row || row->isEmpty())
        return std::nullopt;
    return row->first().isNull() ? 0 : row->first().toLongLong();
}

std::optional<qint64> Database::drawNumber(const QString& counter, const Sql& floor)
{
    // One statement: the row of the counter is created, or advanced, and read back.
    const Sql table = Sql::raw(kCountersTable);
    const std::optional<qint64> drawn = scalar(
        Sql::format("INSERT INTO %1 (name, number) VALUES (%2, (%3) + 1) ON CONFLICT (name) DO UPDATE SET number = "
                    "CASE WHEN %1.number + 1 > excluded.number THEN %1.number + 1 ELSE excluded.number END "
                    "RETURNING number",
                    {table, Sql::text(counter), floor}));
    if (!drawn && m_failure == Failure::None)
        fail(Failure::Other, QStringLiteral("Счётчик %1 не записан").arg(counter));
    return drawn;
}

bool Database::execute(const QString& sql)
{
    beforeStatement();
    if (!ensureConnection())
        return false;
    return executeOnce(sql) || (recovered() && executeOnce(sql));
}

bool Database::executeOnce(const QString& sql)
{
    QSqlQuery query(connection());
    if (query.exec(sql))
        return true;
    const QSqlError error = query.lastError();
    const Failure kind = EngineFailure::classify(m_backend->kind(), error);
    fail(kind, EngineFailure::message(kind, location()), error.text().trimmed(), sql);
    if (kind == Failure::Busy)
        noteBusy();
    return false;
}

// ---- the connection to the server -----------------------------------------------------

bool Database::ensureConnection()
{
    // Inside a transaction that the lost session took with it nothing is reopened: its
    // statements fail until the caller has rolled it back.
    if (!m_offline || m_level > 0)
        return true;
    if (m_sinceFailedReopen.isValid() && !m_sinceFailedReopen.hasExpired(kReopenPauseMs)) {
        fail(Failure::ConnectionLost, m_reopenError);
        return false;
    }
    return reconnect();
}

// Whether the statement that just failed may run once more: only when the connection died
// under it outside a transaction, it could be reopened, and nothing the statement may
// have relied on (a lock of the dead session) is missing on the new one.
bool Database::recovered()
{
    if (kind() != SqlBackend::Kind::PostgreSQL)
        return false;   // an embedded database has no connection to lose
    // The server may end a session with an error of its own (terminated, shutting down)
    // before libpq marks the connection bad: either tells the loss.
    if (m_failure != Failure::ConnectionLost && !m_backend->connectionLost(connection()))
        return false;
    m_offline = true;
    const QString server = QStringLiteral("%1, порт %2").arg(m_options.host).arg(m_options.port);
    if (m_level > 0) {
        // The server rolled the transaction back when the session ended.
        m_aborted = m_lost = true;
        fail(Failure::ConnectionLost,
             QStringLiteral("Соединение с сервером базы данных %1 прервано: транзакция отменена.").arg(server));
        return false;
    }
    const bool heldLocks = !m_locks.isEmpty();
    if (!reconnect())
        return false;
    if (heldLocks) {
        fail(Failure::ConnectionLost,
             QStringLiteral("Соединение с сервером базы данных %1 прерывалось, и его блокировки сняты: "
                            "повторите действие.")
                 .arg(server));
        return false;
    }
    return true;
}

bool Database::reconnect()
{
    // What belonged to the dead session goes with it: its prepared statements, and its
    // locks, which the server let go when the session ended.
    m_prepared.clear();
    m_serverRows.clear();
    m_locks.forgetAll();
    ConnectionOptions options = m_options;
    options.createSchema = false;
    QString error;
    bool opened = false;
    {
        QSqlDatabase db = connection();
        db.close();
        opened = m_backend->open(db, options, &error);
        if (!opened)
            db.close();
    }
    m_offline = !opened;
    if (opened) {
        m_sinceFailedReopen.invalidate();
        return true;
    }
    m_reopenError = error;
    fail(Failure::ConnectionLost, error);
    m_sinceFailedReopen.start();
    return false;
}

bool Database::takeLock(const std::function<bool()>& take)
{
    if (!ensureConnection())
        return false;
    m_failure = Failure::None;   // a refusal by another holder leaves no failure
    if (take())
        return true;
    if (kind() == SqlBackend::Kind::PostgreSQL && !m_locks.fault().isEmpty())
        m_failure = Failure::ConnectionLost;   // the lock's own statement failed
    return recovered() && take();
}

// ---- schema ---------------------------------------------------------------------------

bool Database::tableExists(const QString& table)
{
    const QString sql = kind() == SqlBackend::Kind::SQLite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?")
        : QStringLiteral("SELECT 1 FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND table_name = ?");
    auto query = run(sql, {table});
    return query && query->next();
}

bool Database::createBookkeeping()
{
    const QString text = kind() == SqlBackend::Kind::SQLite ? QStringLiteral("TEXT") : QStringLiteral("text");
    const QStringList statements {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version INTEGER NOT NULL)").arg(kSchemaTable),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tablename %2 NOT NULL, tag %2 NOT NULL, "
                       "keyexpr %2 NOT NULL, filter %2 NOT NULL, option INTEGER NOT NULL, "
                       "position INTEGER NOT NULL, PRIMARY KEY (tablename, tag))")
            .arg(kTagsTable, text),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name %2 PRIMARY KEY, description %2 NOT NULL)")
            .arg(kTablesTable, text),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name %2 PRIMARY KEY, number BIGINT NOT NULL)")
            .arg(kCountersTable, text)};
    for (const QString& statement : statements) {
        if (!run(statement))
            return false;
    }
    return true;
}

bool Database::createTables()
{
    TransactionGuard transaction(*this);
    if (!transaction)
        return false;
    bool ok = createBookkeeping();
    for (const TableSchema& table : m_catalogue.tables()) {
        if (ok && !tableExists(table.name()))
            ok = createTable(table);
    }
    ok = ok && run(QStringLiteral("DELETE FROM %1").arg(kSchemaTable))
        && run(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(kSchemaTable), {Catalogue::kSchemaVersion});
    if (!ok) {
        transaction.rollback();
        m_tagCache.clear();   // tags stored by the undone creation are no more
        return false;
    }
    return transaction.commit();
}

int Database::schemaVersion()
{
    if (!tableExists(kSchemaTable))
        return 0;
    auto query = run(QStringLiteral("SELECT MAX(version) FROM %1").arg(kSchemaTable));
    return query && query->next() ? query->value(0).toInt() : 0;
}

bool Database::migrate()
{
    const int version = schemaVersion();
    if (version > Catalogue::kSchemaVersion) {
        fail(Failure::Other, QStringLiteral("База данных создана более новой версией программы"));
        return false;
    }
    if (version == 0) {
        fail(Failure::Other, QStringLiteral("База данных не создана"));
        return false;
    }
    // One step per version. Version 2 keeps the counters of numbers never given twice.
    if (version >= 2)
        return true;
    TransactionGuard transaction(*this);
    if (!transaction)
        return false;
    const bool ok = createBookkeeping() && run(QStringLiteral("DELETE FROM %1").arg(kSchemaTable))
        && run(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(kSchemaTable), {Catalogue::kSchemaVersion});
    return ok && transaction.commit();
}

bool Database::createTable(const TableSchema& table)
{
    m_prepared.clear();   // statements kept prepared may name what changes here
    QStringList columns {m_backend->recnoDefinition(),
                         SqlBackend::quote(TableSchema::kDeleted) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0")};
    for (const FieldSchema& field : table.fields())
        columns.append(m_backend->columnDefinition(field));
    const QString create =
        QStringLiteral("CREATE TABLE %1 (%2)").arg(SqlBackend::quote(table.name()), columns.join(QStringLiteral(", ")));
    if (!run(create) || !createBookkeeping())
        return false;
    if (!run(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(kTablesTable), {table.name()})
        || !run(QStringLiteral("INSERT INTO %1 (name, description) VALUES (?, ?)").arg(kTablesTable),
                {table.name(), table.description()}))
        return false;
    const QString comment = m_backend->describeTable(table.name(), table.description());
    if (!comment.isEmpty() && !run(comment))
        return false;
    m_catalogue.add(table);
    for (const IndexDefinition& index : table.indexes()) {
        if (!createIndex(table, index))
            return false;
    }
    return storeTags(table.name(), table.indexes());
}

bool Database::dropTable(const QString& table)
{
    m_prepared.clear();   // statements kept prepared may name what changes here
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema)
        return false;
    const QString name = schema->name();
    if (!run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SqlBackend::quote(name)))
        || !run(QStringLiteral("DELETE FROM %1 WHERE tablename = ?").arg(kTagsTable), {name})
        || !run(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(kTablesTable), {name}))
        return false;
    m_tagCache.remove(name.toLower());
    m_catalogue.remove(name);
    return true;
}

// ---- tags -----------------------------------------------------------------------------

QString Database::indexName(const QString& table, const QString& tag, const QString& suffix) const
{
    return SqlBackend::quote(table + QChar('_') + tag + suffix);
}

// The order index of a tag; `columns` and `where` give its key and filter to a unique
// index beside it.
bool Database::createOrderIndex(const TableSchema& table, const IndexDefinition& definition, QString* columns,
                                QString* where)
{
    QString error;
    const QList<KeyExpression::Part> key = KeyExpression::translateKey(definition.key, table, *m_backend, &error);
    const QString filter = key.isEmpty() || definition.filter.isEmpty()
        ? QString()
        : KeyExpression::translateFilter(definition.filter, table, *m_backend, &error);
    if (key.isEmpty() || !error.isEmpty()) {
        m_lastError = error;
        return false;
    }
    QStringList parts;
    for (const KeyExpression::Part& part : key)
        parts.append(part.sql);
    *columns = parts.join(QStringLiteral(", "));
    *where = filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
    // The order index ends with the record number, so that every position is a point
    // that keyset queries can move from. A unique tag needs no more: its order is the
    // first row of each key, which this index finds.
    return bool(run(QStringLiteral("CREATE INDEX %1 ON %2 (%3, %4)%5")
                        .arg(indexName(table.name(), definition.tag), SqlBackend::quote(table.name()), *columns,
                             SqlBackend::quote(TableSchema::kRecno), *where)));
}

bool Database::createIndex(const TableSchema& table, const IndexDefinition& definition)
{
    QString columns;
    QString where;
    if (!createOrderIndex(table, definition, &columns, &where))
        return false;
    if (definition.option != IndexDefinition::Candidate)
        return true;
    return bool(run(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)%4")
                        .arg(indexName(table.name(), definition.tag, QStringLiteral("_u")),
                             SqlBackend::quote(table.name()), columns, where)));
}

// One tag inside a savepoint of its own, so that a refused one leaves the rest of the
// rebuild usable (PostgreSQL would otherwise abort the whole transaction).
Database::TagBuild Database::buildTag(const TableSchema& table, const IndexDefinition& definition, QString* error)
{
    if (!begin_transaction())
        return TagBuild::Failed;
    QString columns;
    QString where;
    if (!createOrderIndex(table, definition, &columns, &where)) {
        *error = m_lastError;
        return rollback_transaction() ? TagBuild::Refused : TagBuild::Failed;
    }
    if (definition.option == IndexDefinition::Candidate) {
        if (!begin_transaction())
            return TagBuild::Failed;
        if (!run(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)%4")
                     .arg(indexName(table.name(), definition.tag, QStringLiteral("_u")),
                          SqlBackend::quote(table.name()), columns, where))) {
            *error = QStringLiteral("в таблице уже есть строки с одинаковым ключом, повтор ключа не запрещён (%1)")
                         .arg(m_lastError.trimmed());
            if (!rollback_transaction() || !commit_transaction())
                return TagBuild::Failed;
            return TagBuild::WithoutUniqueness;
        }
        if (!commit_transaction())
            return TagBuild::Failed;
    }
    return commit_transaction() ? TagBuild::Built : TagBuild::Failed;
}

bool Database::dropIndexes(const QString& table)
{
    for (const IndexDefinition& definition : tags(table)) {
        for (const QString& suffix : {QString(), QStringLiteral("_u")}) {
            if (!run(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexName(table, definition.tag, suffix))))
                return false;
        }
    }
    return true;
}

bool Database::storeTags(const QString& table, const QList<IndexDefinition>& definitions)
{
    if (!run(QStringLiteral("DELETE FROM %1 WHERE tablename = ?").arg(kTagsTable), {table}))
        return false;
    int position = 0;
    for (const IndexDefinition& d : definitions) {
        if (!run(QStringLiteral("INSERT INTO %1 (tablename, tag, keyexpr, filter, option, position) "
                                "VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(kTagsTable),
                 {table, d.tag, d.key, d.filter.isEmpty() ? QStringLiteral("") : d.filter, d.option, position++}))
            return false;
    }
    m_tagCache.insert(table.toLower(), definitions);
    return true;
}

QList<IndexDefinition> Database::tags(const QString& table)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema)
        return {};
    const QString key = schema->name().toLower();
    auto cached = m_tagCache.constFind(key);
    if (cached != m_tagCache.constEnd())
        return cached.value();
    QList<IndexDefinition> result;
    auto query = run(QStringLiteral("SELECT tag, keyexpr, filter, option FROM %1 "
                                    "WHERE tablename = ? ORDER BY position")
                         .arg(kTagsTable),
                     {schema->name()});
    if (!query)
        return schema->indexes();
    while (query->next())
        result.append(IndexDefinition(query->value(0).toString(), query->value(1).toString(),
                                      query->value(2).toString(), query->value(3).toInt()));
    m_tagCache.insert(key, result);
    return result;
}

bool Database::rebuildIndexes(const QString& table, const QList<IndexDefinition>& definitions,
                              QList<RefusedTag>* refused)
{
    m_prepared.clear();   // statements kept prepared may name what changes here
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        fail(Failure::Other, Catalogue::missingTable(table));
        return false;
    }
    const TableSchema copy = *schema;
    TransactionGuard transaction(*this);
    if (!transaction)
        return false;
    bool ok = dropIndexes(copy.name());
    QList<IndexDefinition> built;
    QList<RefusedTag> refusals;
    for (const IndexDefinition& definition : definitions) {
        if (!ok || !definition.isValid())
            continue;
        QString reason;
        const TagBuild result = buildTag(copy, definition, &reason);
        if (result == TagBuild::Built || result == TagBuild::WithoutUniqueness)
            built.append(definition);
        if (result == TagBuild::Refused || result == TagBuild::WithoutUniqueness)
            refusals.append({definition, reason});
        ok = result != TagBuild::Failed && (refused || refusals.isEmpty());
        if (!ok && result != TagBuild::Failed)
            m_lastError = QStringLiteral("индекс %1: %2").arg(definition.tag, reason);
    }
    ok = ok && storeTags(copy.name(), built);
    if (!ok) {
        transaction.rollback();
        m_tagCache.remove(copy.name().toLower());
        return false;
    }
    if (!transaction.commit())
        return false;
    if (refused)
        refused->append(refusals);
    return true;
}

std::optional<Database::TagSql> Database::tagSql(const QString& table, const QString& tag)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema)
        return std::nullopt;
    for (const IndexDefinition& definition : tags(table)) {
        if (definition.tag.compare(tag, Qt::CaseInsensitive) != 0)
            continue;
        QString error;
        TagSql result;
        result.key = KeyExpression::translateKey(definition.key, *schema, *m_backend, &error);
        if (!result.key.isEmpty() && !definition.filter.isEmpty())
            result.filter = KeyExpression::translateFilter(definition.filter, *schema, *m_backend, &error);
        result.unique = definition.option == IndexDefinition::Unique;
        if (result.key.isEmpty() || !error.isEmpty()) {
            m_lastError = error;
            return std::nullopt;
        }
        return result;
    }
    fail(Failure::Other, QStringLiteral("Нет индекса %1 у таблицы %2").arg(tag, schema->name()));
    return std::nullopt;
}

// ---- transactions ---------------------------------------------------------------------

bool Database::begin_transaction()
{
    if (m_aborted)
        return false;
    if (m_level == 0) {
        if (!execute(m_backend->beginStatement()))
            return false;
        m_aborted = m_lost = false;
        m_serverRows.newEpoch();
    } else if (!execute(QStringLiteral("SAVEPOINT ") + savepoint(m_level))) {
        return false;
    }
    ++m_level;
    return true;
}

bool Database::commit_transaction()
{
    if (m_level == 0)
        return false;
    if (m_aborted) {
        // Nothing of this level can be made permanent: undo it rather than leave an open
        // transaction that holds the database's write lock until the next start.
        rollbackKeepingError();
        return false;
    }
    if (m_level > 1) {
        if (execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level - 1))) {
            --m_level;
            return true;
        }
        rollbackKeepingError();
        return false;
    }
    if (execute(QStringLiteral("COMMIT"))) {
        m_level = 0;
        return true;
    }
    const QString error = m_offline
        ? QStringLiteral("Соединение с сервером базы данных %1, порт %2 прервано при записи транзакции: "
                         "проверьте, записаны ли её изменения.")
              .arg(m_options.host)
              .arg(m_options.port)
        : m_lastError;
    QSqlDatabase db = connection();
    if (m_backend->inTransaction(db) != false)
        execute(QStringLiteral("ROLLBACK"));
    m_level = 0;
    m_aborted = m_lost = false;
    m_lastError = error;
    return false;
}

bool Database::rollbackKeepingError()
{
    const QString error = m_lastError;
    const bool done = rollback_transaction();
    m_lastError = error;
    return done;
}

bool Database::rollback_transaction()
{
    if (m_level == 0)
        return false;
    m_serverRows.newEpoch();   // rows locked at this level are the server's no more
    if (m_lost) {
        // The engine already undid the whole transaction; only the levels remain to close.
        if (--m_level == 0)
            m_aborted = m_lost = false;
        return true;
    }
    if (m_level > 1) {
        const QString name = savepoint(m_level - 1);
        if (!execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name)
            || !execute(QStringLiteral("RELEASE SAVEPOINT ") + name))
            return false;
        --m_level;
        m_aborted = false;
        return true;
    }
    const bool done = execute(QStringLiteral("ROLLBACK"));
    QSqlDatabase db = connection();
    if (!done && m_backend->inTransaction(db) == true)
        return false;
    m_level = 0;
    m_aborted = m_lost = false;
    return true;
}

// ---- locks ----------------------------------------------------------------------------

bool Database::lockTable(const QString& table)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        fail(Failure::Other, Catalogue::missingTable(table));
        return false;
    }
    m_lastError.clear();
    if (takeLock([&] { return m_locks.lockTable(schema->name()); }))
        return true;
    if (m_lastError.isEmpty())   // refused, not lost with the connection
        noteLockRefused(QStringLiteral("Таблица %1 занята другим пользователем").arg(schema->name()));
    return false;
}

// A refusal is contention unless the lock space itself failed: then no lock can be had
// by anyone until the lock file (or the server) is put right, and the message says so.
void Database::noteLockRefused(const QString& busyText)
{
    const QString fault = m_locks.fault();
    if (fault.isEmpty()) {
        fail(Failure::Busy, busyText);
        return;
    }
    if (kind() == SqlBackend::Kind::SQLite) {
        const QString lockFile =
            QDir::toNativeSeparators(QDir(m_options.folder).absoluteFilePath(SqliteBackend::kLockFile));
        fail(Failure::LockFile, EngineFailure::message(Failure::LockFile, lockFile), fault);
    } else {
        fail(Failure::ConnectionLost, EngineFailure::message(Failure::ConnectionLost, location()), fault);
    }
}

bool Database::lockTables(const QStringList& tables)
{
    QStringList names;
    for (const QString& table : tables) {
        const TableSchema* schema = m_catalogue.table(table);
        if (!schema)
            return false;
        names << schema->name();
    }
    // Offline the one-by-one path reconnects and says why; this one only saves round trips.
    return !m_offline && m_locks.lockTables(names);
}

void Database::unlockTables(const QStringList& tables)
{
    QStringList names;
    for (const QString& table : tables)
        if (const TableSchema* schema = m_catalogue.table(table))
            names << schema->name();
    m_locks.unlockTables(names);
}

void Database::unlockTable(const QString& table)
{
    if (const TableSchema* schema = m_catalogue.table(table))
        m_locks.unlockTable(schema->name());
}

bool Database::useTable(const QString& table, LockSpace::Mode mode)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        fail(Failure::Other, Catalogue::missingTable(table));
        return false;
    }
    m_lastError.clear();
    if (takeLock([&] { return m_locks.useTable(schema->name(), mode); }))
        return true;
    if (m_lastError.isEmpty())   // refused, not lost with the connection
        noteLockRefused(QStringLiteral("Таблица %1 открыта другим пользователем").arg(schema->name()));
    return false;
}

void Database::unuseTable(const QString& table, LockSpace::Mode mode)
{
    if (const TableSchema* schema = m_catalogue.table(table))
        m_locks.unuseTable(schema->name(), mode);
}

bool Database::lockRow(const QString& table, qint64 recno)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        fail(Failure::Other, Catalogue::missingTable(table));
        return false;
    }
    if (serverLocksRows()) {
        return holdServerRow(*schema, recno,
                             [&]() -> std::optional<bool> {
                                 if (m_serverRows.holds(schema->name(), recno) || selectForUpdate(*schema, recno))
                                     return true;
                                 return std::nullopt;
                             })
            .has_value();
    }
    m_lastError.clear();
    if (!takeLock([&] { return m_locks.lockRow(schema->name(), recno); })) {
        if (m_lastError.isEmpty())   // refused, not lost with the connection
            noteLockRefused(QStringLiteral("Запись %1 таблицы %2 занята").arg(recno).arg(schema->name()));
        return false;
    }
    return true;
}

// On SQLite one writer at a time holds the database inside a transaction, so whoever holds
// a lock we want is waiting for us: waiting there would only hold both back.
bool Database::lockWaitHelps() const { return !(kind() == SqlBackend::Kind::SQLite && m_level > 0); }

// Inside a PostgreSQL transaction the server's own row lock serves, with the row's advisory
// key held until the transaction ends: it also stops writers that know no advisory locks.
bool Database::serverLocksRows() const { return kind() == SqlBackend::Kind::PostgreSQL && m_level > 0 && !m_aborted; }

// What every server row lock needs around the statement that takes it: the table held
// shared first, so that a whole-table lock elsewhere excludes the row, and the row counted
// once the server holds it. `take` gives nullopt when the row was refused.
std::optional<bool> Database::holdServerRow(const TableSchema& table, qint64 recno,
                                            const std::function<std::optional<bool>()>& take)
{
    const QString& name = table.name();
    const bool wanted = m_serverRows.wanted(name, recno);
    m_lastError.clear();
    if (!wanted && !takeLock([&] { return m_locks.lockTableShared(name); })) {
        if (m_lastError.isEmpty())
            noteLockRefused(QStringLiteral("Таблица %1 занята").arg(name));
        return std::nullopt;
    }
    const std::optional<bool> result = take();
    if (result)
        m_serverRows.add(name, recno);
    else if (!wanted)
        m_locks.unlockTableShared(name);
    return result;
}

std::optional<bool> Database::lockRowUpdating(const QString& table, qint64 recno, const Sql& assignments,
                                              const Sql& condition)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        fail(Failure::Other, Catalogue::missingTable(table));
        return std::nullopt;
    }
    const Sql quoted = Sql::id(schema->name());
    const Sql recnoColumn = Sql::id(TableSchema::kRecno);
    if (serverLocksRows()) {
        // The update's own subquery locks the row; when nothing changed, a second look
        // tells a row held elsewhere from a condition that did not hold.
        return holdServerRow(*schema, recno, [&]() -> std::optional<bool> {
            const std::optional<QVariantList> changed =
                firstRow(Sql::format("UPDATE %1 SET %2 WHERE %3 = (SELECT %3 FROM %1 WHERE %3 = %4 AND "
                                     "pg_try_advisory_xact_lock(%5) FOR UPDATE SKIP LOCKED) AND (%6) RETURNING %3",
                                     {quoted, assignments, recnoColumn, Sql::integer(recno),
                                      Sql::integer(qint64(m_locks.rowKey(schema->name(), recno))), condition}));
            if (changed && !changed->isEmpty())
                return true;
            // Nothing changed: the row is held elsewhere, or the condition did not hold.
            // Once the wait has the row, the condition decides.
            if (!changed || !selectForUpdate(*schema, recno))
                return std::nullopt;
            const std::optional<QVariantList> held =
                firstRow(Sql::format("UPDATE %1 SET %2 WHERE %3 = %4 AND (%5) RETURNING %3",
                                     {quoted, assignments, recnoColumn, Sql::integer(recno), condition}));
            if (!held)
                return std::nullopt;
            return !held->isEmpty();
        });
    }
    if (!lockRow(schema->name(), recno))
        return std::nullopt;
    const std::optional<QVariantList> changed =
        firstRow(Sql::format("UPDATE %1 SET %2 WHERE %3 = %4 AND (%5) RETURNING %3",
                             {quoted, assignments, recnoColumn, Sql::integer(recno), condition}));
    if (!changed) {
        unlockRow(schema->name(), recno);
        return std::nullopt;
    }
    return !changed->isEmpty();
}

bool Database::selectForUpdate(const TableSchema& table, qint64 recno)
{
    // The row's advisory key is taken for the transaction in the same statement, so a
    // row lock of a connection outside any transaction still excludes this one. SKIP
    // LOCKED gives no row instead of an error, so a refusal leaves the caller's
    // transaction usable without a savepoint around every lock.
    const QString recnoColumn = SqlBackend::quote(TableSchema::kRecno);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND pg_try_advisory_xact_lock(CAST(? AS bigint)) "
                       "FOR UPDATE SKIP LOCKED")
            .arg(recnoColumn, SqlBackend::quote(table.name()));
    const QVariantList params {recno, qint64(m_locks.rowKey(table.name(), recno))};
    bool failed = false;
    const auto attempt = [&] {
        const std::optional<QVariantList> values = firstRow(sql, params);
        failed = !values;
        return failed || !values->isEmpty();
    };
    if (attempt() || m_locks.wait().retry(attempt))
        return !failed;
    fail(Failure::Busy, QStringLiteral("Запись %1 таблицы %2 занята").arg(recno).arg(table.name()));
    return false;
}

void Database::unlockRow(const QString& table, qint64 recno)
{
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema)
        return;
    if (m_serverRows.wanted(schema->name(), recno)) {
        if (m_serverRows.remove(schema->name(), recno))
            m_locks.unlockTableShared(schema->name());
        return;
    }
    m_locks.unlockRow(schema->name(), recno);
}

void Database::releaseTableLocks(const QString& table)
{
    const TableSchema* schema = m_catalogue.table(table);
    const QString name = schema ? schema->name() : table;
    m_serverRows.forgetTable(name);
    m_locks.releaseTable(name);
}
