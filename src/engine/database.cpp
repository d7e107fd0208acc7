#include "engine/database.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

namespace {

const QString kSchemaTable = QStringLiteral("_schema");
const QString kTagsTable = QStringLiteral("_tags");
const QString kTablesTable = QStringLiteral("_tables");
const QString kCountersTable = QStringLiteral("_counters");
constexpr qsizetype kPreparedLimit = 256;
constexpr unsigned long kRowRetryDelayMs = 50;   // as the whole-table locks wait before their retry

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ambar-engine-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString savepoint(int level)
{
    return QStringLiteral("sp_%1").arg(level);
}

} // namespace

std::unique_ptr<Database> Database::open(const ConnectionOptions& options, QString* error,
                                         const Catalogue& catalogue)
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

Database::Database(const ConnectionOptions& options, const Catalogue& catalogue,
                   std::unique_ptr<SqlBackend> backend, const QString& connectionName)
    : m_options(options), m_catalogue(catalogue), m_backend(std::move(backend)),
      m_connectionName(connectionName),
      m_locks(m_backend->createLockSpace(connectionName, options), m_backend->lockScope(options))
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

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::noteFailure(const QString& error)
{
    m_lastError = error;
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
    if (m_lost) {
        m_lastError = QStringLiteral("Транзакция прервана: нужен откат");
        return std::nullopt;
    }
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // Statements without values run directly: PostgreSQL cannot prepare DDL.
    if (params.isEmpty()) {
        if (!query.exec(sql)) {
            noteFailure(query.lastError().text());
            return std::nullopt;
        }
        return query;
    }
    if (!query.prepare(sql)) {
        noteFailure(query.lastError().text());
        return std::nullopt;
    }
    for (const QVariant& param : params)
        query.addBindValue(param);
    if (!query.exec()) {
        noteFailure(query.lastError().text());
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
    if (m_lost) {
        m_lastError = QStringLiteral("Транзакция прервана: нужен откат");
        return nullptr;
    }
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        // Keyset moves with offsets make new texts; a full cache starts again.
        if (m_prepared.size() >= kPreparedLimit)
            m_prepared.clear();
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            noteFailure(query.lastError().text());
            return nullptr;
        }
        found = m_prepared.insert(sql, query);
    }
    QSqlQuery& query = found.value();
    for (const QVariant& param : params)
        query.addBindValue(param);
    if (!query.exec()) {
        noteFailure(query.lastError().text());
        query.finish();
        return nullptr;
    }
    return &query;
}

std::optional<QSqlQuery> Database::run(const Sql& sql) { return run(sql.statement(backend()), sql.params(backend())); }

QSqlQuery* Database::runPrepared(const Sql& sql) { return runPrepared(sql.statement(backend()), sql.params(backend())); }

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
    if (!drawn && m_lastError.isEmpty())
        m_lastError = QStringLiteral("Счётчик %1 не записан").arg(counter);
    return drawn;
}

bool Database::execute(const QString& sql)
{
    QSqlQuery query(connection());
    if (query.exec(sql))
        return true;
    m_lastError = query.lastError().text();
    return false;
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
    const QStringList statements{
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
    if (!begin_transaction())
        return false;
    bool ok = createBookkeeping();
    for (const TableSchema& table : m_catalogue.tables()) {
        if (ok && !tableExists(table.name()))
            ok = createTable(table);
    }
    ok = ok && run(QStringLiteral("DELETE FROM %1").arg(kSchemaTable))
        && run(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(kSchemaTable),
               {Catalogue::kSchemaVersion});
    if (!ok) {
        const QString error = m_lastError;
        rollback_transaction();
        m_lastError = error;
        m_tagCache.clear();
        return false;
    }
    return commit_transaction();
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
        m_lastError = QStringLiteral("База данных создана более новой версией программы");
        return false;
    }
    if (version == 0) {
        m_lastError = QStringLiteral("База данных не создана");
        return false;
    }
    // One step per version. Version 2 keeps the counters of numbers never given twice.
    if (version >= 2)
        return true;
    if (!begin_transaction())
        return false;
    const bool ok = createBookkeeping() && run(QStringLiteral("DELETE FROM %1").arg(kSchemaTable))
        && run(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(kSchemaTable), {Catalogue::kSchemaVersion});
    if (!ok) {
        const QString error = m_lastError;
        rollback_transaction();
        m_lastError = error;
        return false;
    }
    return commit_transaction();
}

bool Database::createTable(const TableSchema& table)
{
    m_prepared.clear();   // statements kept prepared may name what changes here
    QStringList columns{m_backend->recnoDefinition(),
                        SqlBackend::quote(TableSchema::kDeleted) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0")};
    for (const FieldSchema& field : table.fields())
        columns.append(m_backend->columnDefinition(field));
    const QString create = QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(SqlBackend::quote(table.name()), columns.join(QStringLiteral(", ")));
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

bool Database::createIndex(const TableSchema& table, const IndexDefinition& definition)
{
    QString error;
    const QList<KeyExpression::Part> key =
        KeyExpression::translateKey(definition.key, table, *m_backend, &error);
    const QString filter = definition.filter.isEmpty()
        ? QString()
        : KeyExpression::translateFilter(definition.filter, table, *m_backend, &error);
    if (key.isEmpty() || !error.isEmpty()) {
        m_lastError = error;
        return false;
    }
    QStringList columns;
    for (const KeyExpression::Part& part : key)
        columns.append(part.sql);
    const QString where = filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
    const QString target = SqlBackend::quote(table.name());
    // The order index ends with the record number, so that every position is a point
    // that keyset queries can move from.
    if (!run(QStringLiteral("CREATE INDEX %1 ON %2 (%3, %4)%5")
                 .arg(indexName(table.name(), definition.tag), target, columns.join(QStringLiteral(", ")),
                      SqlBackend::quote(TableSchema::kRecno), where)))
        return false;
    if (definition.option != IndexDefinition::Candidate)
        return true;
    return bool(run(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)%4")
                        .arg(indexName(table.name(), definition.tag, QStringLiteral("_u")), target,
                             columns.join(QStringLiteral(", ")), where)));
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
                 {table, d.tag, d.key, d.filter.isEmpty() ? QStringLiteral("") : d.filter, d.option,
                  position++}))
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

bool Database::rebuildIndexes(const QString& table, const QList<IndexDefinition>& definitions)
{
    m_prepared.clear();   // statements kept prepared may name what changes here
    const TableSchema* schema = m_catalogue.table(table);
    if (!schema) {
        m_lastError = QStringLiteral("Нет таблицы %1").arg(table);
        return false;
    }
    const TableSchema copy = *schema;
    if (!begin_transaction())
        return false;
    bool ok = dropIndexes(copy.name());
    for (const IndexDefinition& definition : definitions) {
        if (ok && definition.isValid())
            ok = createIndex(copy, definition);
    }
    ok = ok && storeTags(copy.name(), definitions);
    if (!ok) {
        const QString error = m_lastError;
        rollback_transaction();
        m_tagCache.remove(copy.name().toLower());
        m_lastError = error;
        return false;
    }
    return commit_transaction();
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
        if (!definition.filter.isEmpty())
            result.filter = KeyExpression::translateFilter(definition.filter, *schema, *m_backend, &error);
        if (result.key.isEmpty() || !error.isEmpty()) {
            m_lastError = error;
            return std::nullopt;
        }
        return result;
    }
    m_lastError = QStringLiteral("Нет индекса %1 у таблицы %2").arg(tag, schema->name());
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
        const QString error = m_lastError;
        rollback_transaction();
        m_lastError = error;
        return false;
    }
    if (m_level > 1) {
        if (execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level - 1))) {
            --m_level;
            return true;
        }
        const QString error = m_lastError;
        rollback_transaction();
        m_lastError = error;
        return false;
    }
    if (execute(QStringLiteral("COMMIT"))) {
        m_level = 0;
        return true;
    }
    const QString error = m_lastError;
    QSqlDatabase db = connection();
    if (m_backend->inTransaction(db) != false)
        execute(QStringLiteral("ROLLBACK"));
    m_level = 0;
    m_aborted = m_lost = false;
    m_lastError = error;
    return false;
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
    return schema && m_locks.lockTable(schema->name());
}

void Database::unlockTable(const QString& table)
{
    if (const TableSchema* schema = m_catalogue.table(table))
        m_locks.unlockTable(schema->name());
}

bool Database::useTable(const QString& table, LockSpace::Mode mode)
{
    const TableSchema* schema = m_catalogue.table(table);
    return schema && m_locks.useTable(schema->name(), mode);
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
        m_lastError = QStringLiteral("Нет таблицы %1").arg(table);
        return false;
    }
    if (serverLocksRows()) {
        return holdServerRow(*schema, recno, [&]() -> std::optional<bool> {
            if (m_serverRows.holds(schema->name(), recno) || selectForUpdate(*schema, recno))
                return true;
            return std::nullopt;
        }).has_value();
    }
    if (!m_locks.lockRow(schema->name(), recno)) {
        m_lastError = QStringLiteral("Запись %1 таблицы %2 занята").arg(recno).arg(schema->name());
        return false;
    }
    return true;
}

// Inside a PostgreSQL transaction the server's own row lock serves, with the row's advisory
// key held until the transaction ends: it also stops writers that know no advisory locks.
bool Database::serverLocksRows() const
{
    return kind() == SqlBackend::Kind::PostgreSQL && m_level > 0 && !m_aborted;
}

// What every server row lock needs around the statement that takes it: the table held
// shared first, so that a whole-table lock elsewhere excludes the row, and the row counted
// once the server holds it. `take` gives nullopt when the row was refused.
std::optional<bool> Database::holdServerRow(const TableSchema& table, qint64 recno,
                                            const std::function<std::optional<bool>()>& take)
{
    const QString& name = table.name();
    const bool wanted = m_serverRows.wanted(name, recno);
    if (!wanted && !m_locks.lockTableShared(name)) {
        m_lastError = QStringLiteral("Таблица %1 занята").arg(name);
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
        m_lastError = QStringLiteral("Нет таблицы %1").arg(table);
        return std::nullopt;
    }
    const Sql quoted = Sql::id(schema->name());
    const Sql recnoColumn = Sql::id(TableSchema::kRecno);
    if (serverLocksRows()) {
        // The update's own subquery locks the row; when nothing changed, a second look
        // tells a row held elsewhere from a condition that did not hold.
        return holdServerRow(*schema, recno, [&]() -> std::optional<bool> {
            const std::optional<QVariantList> changed = firstRow(
                Sql::format("UPDATE %1 SET %2 WHERE %3 = (SELECT %3 FROM %1 WHERE %3 = %4 AND "
                            "pg_try_advisory_xact_lock(%5) FOR UPDATE SKIP LOCKED) AND (%6) RETURNING %3",
                            {quoted, assignments, recnoColumn, Sql::integer(recno),
                             Sql::integer(qint64(m_locks.rowKey(schema->name(), recno))), condition}));
            if (changed && !changed->isEmpty())
                return true;
            if (changed && selectForUpdate(*schema, recno))
                return false;
            return std::nullopt;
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
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND pg_try_advisory_xact_lock(CAST(? AS bigint)) "
                                       "FOR UPDATE SKIP LOCKED")
                            .arg(recnoColumn, SqlBackend::quote(table.name()));
    const QVariantList params{recno, qint64(m_locks.rowKey(table.name(), recno))};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<QVariantList> values = firstRow(sql, params);
        if (!values)
            return false;
        if (!values->isEmpty())
            return true;
        if (attempt == 0)
            QThread::msleep(kRowRetryDelayMs);
    }
    m_lastError = QStringLiteral("Запись %1 таблицы %2 занята").arg(recno).arg(table.name());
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
