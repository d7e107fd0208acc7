#include "engine/tempcursor.h"

#include "engine/enginefailure.h"
#include "engine/sqlitebackend.h"
#include "engine/transactionguard.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

QString uniqueName(const QString& alias)
{
    static qint64 counter = 0;
    QString safe;
    for (QChar c : alias)
        safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('_');
    return QStringLiteral("_tmp_%1_%2").arg(safe).arg(++counter);
}

// A stored value bound as SQLite keeps it: whole numbers, fractions, texts, nothing.
int bindStored(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // Null as the driver takes it: a null variant, or a null text or byte array in one.
    const bool null = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())
        || (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull());
    if (null)
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// The connection whose data file the private database has attached, and the schema name.
QString g_attached;
constexpr char kSourceSchema[] = "source";

// The result columns of a statement of the private database, read once per statement.
QStringList columnsOf(Database& db, const Sql& select)
{
    static QHash<QString, QStringList> known;
    const QString text = select.statement(db.backend());
    if (const auto found = known.constFind(text); found != known.cend())
        return *found;
    QSqlQuery* query = db.runPrepared(Sql::format("SELECT * FROM (%1) AS r LIMIT 0", {select}));
    if (!query)
        return {};
    QStringList names;
    const QSqlRecord record = query->record();
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    query->finish();
    known.insert(text, names);
    return names;
}

}   // namespace

Database& TempCursor::privateDatabase()
{
    static std::unique_ptr<Database> db = [] {
        QString error;
        std::unique_ptr<Database> opened = Database::open(ConnectionOptions::memory(), &error, Catalogue());
        if (!opened)
            qFatal("The private working database cannot be opened: %s", qPrintable(error));
        return opened;
    }();
    return *db;
}

QString TempCursor::createTable(const QString& alias, const QList<FieldSchema>& fields,
                                const QList<IndexDefinition>& tags)
{
    TableSchema schema(uniqueName(alias), alias);
    for (const FieldSchema& field : fields)
        schema.addField(field);
    for (const IndexDefinition& tag : tags)
        schema.addIndex(tag);
    return privateDatabase().createTable(schema) ? schema.name() : QString();
}

std::unique_ptr<TempCursor> TempCursor::create(const QString& alias, const QList<FieldSchema>& fields,
                                               const QList<IndexDefinition>& tags)
{
    const QString table = createTable(alias, fields, tags);
    if (table.isEmpty())
        return nullptr;
    return std::unique_ptr<TempCursor>(new TempCursor(table, alias));
}

std::unique_ptr<TempCursor> TempCursor::copyOf(Database& source, const Sql& sql, const QString& alias,
                                               const QList<FieldSchema>& fields)
{
    return copyOf(source, sql.statement(source.backend()), sql.params(source.backend()), alias, fields);
}

std::unique_ptr<TempCursor> TempCursor::copyOf(Database& source, const QString& sql, const QVariantList& params,
                                               const QString& alias, const QList<FieldSchema>& fields)
{
    std::unique_ptr<TempCursor> cursor = create(alias, fields);
    if (!cursor)
        return nullptr;
    auto query = source.run(sql, params);
    if (!query)
        return nullptr;
    const QSqlRecord columns = query->record();
    const QList<FieldSchema> kept = cursor->schema().fields();
    QList<int> positions;
    for (const FieldSchema& field : kept)
        positions << columns.indexOf(field.name());
    // Only the fields the query gives are written: the others keep their empty values,
    // which is what an empty value stores, without being bound on every row.
    QList<int> given;
    QStringList names;
    for (int i = 0; i < kept.size(); ++i) {
        if (positions.at(i) >= 0) {
            given << i;
            names << kept.at(i).name();
        }
    }
    const SqlBackend& from = source.backend();
    const SqlBackend& to = cursor->database().backend();
    // The rows go across as they are read: no copy of the whole result is held.
    const bool copied = cursor->insertStored(names, [&](QVariantList* stored) {
        if (!query->next())
            return false;
        for (int i : std::as_const(given))
            *stored << to.encode(from.decode(query->value(positions.at(i)), kept.at(i)), kept.at(i));
        return true;
    });
    if (!copied)
        return nullptr;
    cursor->goTop();
    return cursor;
}

std::unique_ptr<TempCursor> TempCursor::copyOf(Table& source, const Record& equals, const QString& alias,
                                               const QList<FieldSchema>& extraFields)
{
    QList<FieldSchema> fields = source.schema().fields();
    fields << extraFields;
    std::unique_ptr<TempCursor> cursor = create(alias, fields);
    if (!cursor)
        return nullptr;
    QList<Record> rows;
    if (equals.isEmpty()) {
        source.scan([&rows](const Table& t) {
            rows.append(t.record());
            return true;
        });
    } else if (source.locate(equals)) {
        do
            rows.append(source.record());
        while (source.locate(equals, true));
    }
    if (!cursor->insertRows(rows))
        return nullptr;
    cursor->goTop();
    return cursor;
}

bool TempCursor::insertRows(const QList<Record>& rows)
{
    if (rows.isEmpty())
        return true;
    const QList<FieldSchema> fields = schema().fields();
    const SqlBackend& backend = database().backend();
    qsizetype next = 0;
    return insertStored([&](QVariantList* stored) {
        if (next >= rows.size())
            return false;
        const Record& row = rows.at(next++);
        for (const FieldSchema& field : fields)
            *stored << backend.encode(row.value(field.name()), field);
        return true;
    });
}

bool TempCursor::insertStored(const std::function<bool(QVariantList*)>& next)
{
    QStringList fields;
    for (const FieldSchema& field : schema().fields())
        fields << field.name();
    return insertStored(fields, next);
}

bool TempCursor::insertStored(const QStringList& fields, const std::function<bool(QVariantList*)>& next)
{
    Database& db = database();
    QStringList columns;
    QStringList marks;
    for (const QString& field : fields) {
        columns << SqlBackend::quote(field);
        marks << QStringLiteral("?");
    }
    QSqlDatabase connection = db.connection();
    sqlite3* handle = SqliteBackend::handleOf(connection);
    TransactionGuard transaction(db);
    if (!handle || !transaction)
        return false;
    // The private database is SQLite's own: its statement is bound directly, each row
    // without the driver's conversions, as rows come across from the server by the many.
    // With no fields given every column takes its default.
    const QString table = SqlBackend::quote(name());
    const QByteArray sql =
        (fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))
            .toUtf8();
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &insert, nullptr);
    QVariantList stored;
    while (rc == SQLITE_OK) {
        stored.clear();
        if (!next(&stored))
            break;
        for (int i = 0; rc == SQLITE_OK && i < stored.size(); ++i)
            rc = bindStored(insert, i + 1, stored.at(i));
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(insert);
            rc = rc == SQLITE_DONE ? sqlite3_reset(insert) : rc;
        }
    }
    if (rc != SQLITE_OK) {
        // The private database's words stay out of the message, as the main database's do.
        const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                              QString::number(sqlite3_extended_errcode(handle)));
        sqlite3_finalize(insert);
        fail(EngineFailure::message(EngineFailure::classify(db.kind(), error), QString()));
        return false;
    }
    sqlite3_finalize(insert);
    return transaction.commit();
}

bool TempCursor::readsFrom(Database& source)
{
    Database& db = privateDatabase();
    if (db.transactionLevel() > 0)
        return false;
    const Sql schema = Sql::id(QString::fromLatin1(kSourceSchema));
    const QSqlDatabase connection = source.connection();
    const QString file = connection.databaseName();
    const bool readable = source.kind() == SqlBackend::Kind::SQLite && source.transactionLevel() == 0 && !file.isEmpty()
        && file != QLatin1String(":memory:");
    const QString key = readable ? connection.connectionName() : QString();
    if (!key.isEmpty() && g_attached == key)
        return true;
    // A file attached stays out of the way of a writer: the private statements would wait
    // on its locks.
    if (!g_attached.isEmpty()) {
        g_attached.clear();
        if (!db.run(Sql::format("DETACH DATABASE %1", {schema})))
            return false;
    }
    if (key.isEmpty() || !db.run(Sql::format("ATTACH DATABASE %1 AS %2", {Sql::text(file), schema})))
        return false;
    g_attached = key;
    return true;
}

bool TempCursor::insertSelect(const Sql& select)
{
    Database& db = database();
    const QStringList given = columnsOf(db, select);
    QList<Sql> columns;
    QList<Sql> values;
    for (const FieldSchema& field : schema().fields()) {
        for (const QString& name : given) {
            if (name.compare(field.name(), Qt::CaseInsensitive) != 0)
                continue;
            // A value the statement leaves empty is stored as a blank of the field, as
            // the rows copied one by one store it.
            const Value blank = db.backend().decode(QVariant(), field);
            columns << Sql::id(field.name());
            values << Sql::format("COALESCE(r.%1, %2)", {Sql::id(name), Sql::value(blank, field.type())});
            break;
        }
    }
    if (columns.isEmpty())
        return false;
    // Kept prepared: a report built again is not parsed again.
    QSqlQuery* insert = db.runPrepared(Sql::format("INSERT INTO %1 (%2) SELECT %3 FROM (%4) AS r",
                                                   {Sql::id(name()), Sql::join(columns), Sql::join(values), select}));
    if (!insert) {
        fail(db.lastError());
        return false;
    }
    insert->finish();
    return true;
}

TempCursor::~TempCursor()
{
    // A table left behind in the private database is gone with the process; a
    // destructor has no one to tell.
    (void)database().dropTable(name());
}
