/*
 * Decides afresh on each call whether a table can be written, by means that depend on the database
 * kind. SQLite is judged by the connection and its file as a whole, any other kind by a query
 * about the session and the table.
 */
#include "app/tableaccess.h"

#include "engine/database.h"
#include "engine/table.h"

#include <QFileInfo>

namespace {

bool sqliteReadOnly(Database& db)
{
    const QSqlDatabase connection = db.connection();
    if (connection.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return true;
    auto query = db.run(QStringLiteral("PRAGMA query_only"));
    if (query && query->next() && query->value(0).toInt() != 0)
        return true;
    const QString file = connection.databaseName();
    // Without a file there are no file permissions to ask about.
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return false;
    const QFileInfo info(file);
    return info.exists() && !info.isWritable();
}

// The name is quoted because the server would otherwise fold its capitals. Either right, INSERT or
// UPDATE, is enough for the table to count as writable.
bool postgresReadOnly(Database& db, const QString& table)
{
    // Asked on every save: the statement stays prepared.
    const std::optional<QVariantList> row =
        db.firstRow(QStringLiteral("SELECT current_setting('transaction_read_only') = 'on' "
                                   "OR NOT has_table_privilege(?, 'INSERT, UPDATE')"),
                    {SqlBackend::quote(table)});
    // A question the server cannot answer is no proof of a right to write.
    return !row || row->isEmpty() || row->first().toBool();
}

} // namespace

bool TableAccess::isReadOnly(Table& table)
{
    Database& db = table.database();
    if (db.kind() == SqlBackend::Kind::SQLite)
        return sqliteReadOnly(db);
    return postgresReadOnly(db, table.name());
}
