// Fuzz target for TAGS.INF lines: the input's first line is "TAG=key;filter;option;file"
// and its second names the table. The key and filter go through the engine's translator
// for SQLite and PostgreSQL; only a refusal with a reason may come back, and whatever is
// accepted must build as an index on a real SQLite database.
#include "engine/database.h"
#include "engine/indexdefinition.h"
#include "engine/keyexpression.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Storage {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<SqlBackend> postgres;
};

Storage& storage()
{
    static Storage s = [] {
        Storage made;
        QString error;
        made.db = Database::open(ConnectionOptions::sqlite(made.dir.path()), &error);
        if (!made.db || !made.db->createTables())
            abort();
        ConnectionOptions server;
        server.backend = ConnectionOptions::Backend::PostgreSQL;
        made.postgres = SqlBackend::create(server);
        return made;
    }();
    return s;
}

// A translation either gives SQL and no reason, or a reason and no SQL.
bool translated(const IndexDefinition& d, const TableSchema& table, const SqlBackend& backend, QStringList* columns,
                QString* filter)
{
    QString error;
    const QList<KeyExpression::Part> key = KeyExpression::translateKey(d.key, table, backend, &error);
    if (key.isEmpty() == error.isEmpty())
        abort();
    if (key.isEmpty())
        return false;
    for (const KeyExpression::Part& part : key)
        columns->append(part.sql);
    if (d.filter.isEmpty())
        return true;
    *filter = KeyExpression::translateFilter(d.filter, table, backend, &error);
    if (filter->isEmpty() == error.isEmpty())
        abort();
    return !filter->isEmpty();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar('\n'));
    const qsizetype equals = lines.first().indexOf(QChar('='));
    if (equals < 0)
        return 0;
    Storage& s = storage();
    const QString tableName = lines.size() > 1 ? lines.at(1).trimmed() : QStringLiteral("Customer");
    const TableSchema* table = s.db->schema(tableName);
    if (!table)
        table = s.db->schema(QStringLiteral("Customer"));
    const IndexDefinition d = IndexDefinition::fromTagsEntry(lines.first().left(equals), lines.first().mid(equals + 1));
    if (!d.isValid())
        return 0;
    QStringList columns;
    QString filter;
    translated(d, *table, *s.postgres, &columns, &filter);
    columns.clear();
    filter.clear();
    if (!translated(d, *table, s.db->backend(), &columns, &filter) || columns.isEmpty())
        return 0;
    const QString name = SqlBackend::quote(QStringLiteral("fuzz_tag"));
    const QString where = filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
    if (!s.db->run(QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4")
                       .arg(name, SqlBackend::quote(table->name()), columns.join(QStringLiteral(", ")), where)))
        abort();
    if (!s.db->run(QStringLiteral("DROP INDEX %1").arg(name)))
        abort();
    return 0;
}
