#include "trade/storagecounts.h"

#include "app/workareas.h"
#include "engine/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString q(const QString& identifier) { return SqlBackend::quote(identifier); }

std::optional<qint64> count(const QString& sql, const QString& key)
{
    Database* db = WorkAreas::instance().database();
    if (!db)
        return std::nullopt;
    const QVariant bound = db->backend().encode(Value(key), FieldSchema(QStringLiteral("key"), FieldSchema::Type::Text));
    auto query = db->run(sql.arg(db->backend().placeholder(FieldSchema::Type::Text)), {bound});
    if (!query || !query->next())
        return std::nullopt;
    return query->value(0).toLongLong();
}

} // namespace

std::optional<qint64> StorageCounts::itemsOfGroup(const QString& groupid)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 = 0")
                            .arg(q(QStringLiteral("Item")), q(QStringLiteral("groupid")), QStringLiteral("%1"),
                                 q(QStringLiteral("_deleted")));
    return count(sql, groupid.trimmed());
}

std::optional<qint64> StorageCounts::linesOfItem(const QString& linesTable, const QString& headerTable,
                                                 const QString& itemid)
{
    const QString deleted = q(QStringLiteral("_deleted"));
    const QString docid = q(QStringLiteral("docid"));
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 d JOIN %2 h ON h.%3 = d.%3 "
                                       "WHERE d.%4 = %5 AND d.%6 = 0 AND h.%6 = 0")
                            .arg(q(linesTable), q(headerTable), docid, q(QStringLiteral("itemid")),
                                 QStringLiteral("%1"), deleted);
    return count(sql, itemid.trimmed());
}
