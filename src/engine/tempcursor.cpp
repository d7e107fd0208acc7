#include "engine/tempcursor.h"

#include "engine/enginefailure.h"
#include "engine/transactionguard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString uniqueName(const QString& alias)
{
    static qint64 counter = 0;
    QString safe;
    for (QChar c : alias)
        safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('_');
    return QStringLiteral("_tmp_%1_%2").arg(safe).arg(++counter);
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
    QSqlQuery insert(db.connection());
    TransactionGuard transaction(db);
    if (!transaction)
        return false;
    bool ok =
        insert.prepare(fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqlBackend::quote(name()))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(SqlBackend::quote(name()), columns.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", "))));
    QVariantList stored;
    while (ok) {
        stored.clear();
        if (!next(&stored))
            break;
        for (const QVariant& value : stored)
            insert.addBindValue(value);
        ok = insert.exec();
    }
    if (!ok) {
        // The private database's words stay out of the message, as the main database's do.
        fail(EngineFailure::message(EngineFailure::classify(db.kind(), insert.lastError()), QString()));
        insert.finish();
        return false;
    }
    insert.finish();
    return transaction.commit();
}

TempCursor::~TempCursor()
{
    // A table left behind in the private database is gone with the process; a
    // destructor has no one to tell.
    (void)database().dropTable(name());
}
