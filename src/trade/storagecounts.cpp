/*
 * Counts the undeleted records that refer to a group or an item. Both methods only build a
 * statement; the shared count runs it on the open work areas' database.
 */
#include "trade/storagecounts.h"

#include "app/workareas.h"
#include "engine/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// nullopt means no database or a failed query. A caller must keep it apart from 0, which says that
// nothing refers to the record.
std::optional<qint64> count(const Sql& sql)
{
    Database* db = WorkAreas::instance().database();
    if (!db)
        return std::nullopt;
    auto query = db->run(sql);
    if (!query || !query->next())
        return std::nullopt;
    return query->value(0).toLongLong();
}

}   // namespace

std::optional<qint64> StorageCounts::itemsOfGroup(const QString& groupid)
{
    return count(Sql::format(
        "SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 = 0",
        {Sql::id("Item"), Sql::id("groupid"), Sql::text(groupid.trimmed()), Sql::id(TableSchema::kDeleted)}));
}

std::optional<qint64> StorageCounts::linesOfItem(const QString& linesTable, const QString& headerTable,
                                                 const QString& itemid)
{
    // The inner join drops lines without a header. Of three undeleted lines, one under a deleted
    // header, two are counted.
    return count(Sql::format("SELECT COUNT(*) FROM %1 d JOIN %2 h ON h.%3 = d.%3 WHERE d.%4 = %5 AND d.%6 = 0 AND "
                             "h.%6 = 0",
                             {Sql::id(linesTable), Sql::id(headerTable), Sql::id("docid"), Sql::id("itemid"),
                              Sql::text(itemid.trimmed()), Sql::id(TableSchema::kDeleted)}));
}
