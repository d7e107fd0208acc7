/*
 * Reads the item and batch facts of all lines of a cursor ahead, then answers find from memory.
 * load collects the distinct keys from the cursor's table in the private database, and loadItems
 * and loadBatches look them up in the given database in chunks. The asked sets record what was
 * looked up: a key asked but not found is known to be absent, while one never asked goes to
 * ItemFacts::find. The database must outlive the loaded facts, as its pointer is kept until clear.
 */
#include "trade/salefacts.h"

#include "engine/tempcursor.h"

namespace {

// Caps the length of each IN list: 1200 keys take three queries, of 500, 500 and 200 values.
constexpr qsizetype kChunk = 500;   // values bound in one query

}   // namespace

void SaleFacts::clear()
{
    m_db = nullptr;
    m_items.clear();
    m_askedItems.clear();
    m_batchRows.clear();
    m_askedBatches.clear();
}

bool SaleFacts::load(Database& db, TempCursor& lines, bool withBatches)
{
    clear();
    m_db = &db;
    QSet<QString> keys;
    QSet<qint64> batches;
    auto query = TempCursor::privateDatabase().run(
        Sql::format("SELECT DISTINCT %1, %2 FROM %3", {Sql::id("itemid"), Sql::id("batch"), Sql::id(lines.name())}));
    while (query && query->next()) {
        const QString key = query->value(0).toString().trimmed();
        if (!key.isEmpty())
            keys.insert(key);
        // Batch 0 means that the line has none. Without `withBatches` nothing is collected, so a
        // later find with a batch goes to the database.
        if (const qint64 batch = query->value(1).toLongLong(); withBatches && batch != 0)
            batches.insert(batch);
    }
    if (!query) {
        clear();
        return false;
    }
    const bool done = loadItems(QStringList(keys.cbegin(), keys.cend()))
        && loadBatches(QList<qint64>(batches.cbegin(), batches.cend()));
    // Half-read facts are dropped, which also makes isLoaded answer false.
    if (!done)
        clear();
    return done;
}

bool SaleFacts::loadItems(const QStringList& keys)
{
    for (qsizetype from = 0; from < keys.size(); from += kChunk) {
        QList<Sql> placeholders;
        for (const QString& key : keys.mid(from, kChunk))
            placeholders << Sql::text(key);
        QSqlQuery* query = m_db->runPrepared(
            Sql::format("SELECT %1, %2, %3, %4 FROM %5 WHERE %1 IN (%6) AND %7 = 0 ORDER BY %8",
                        {Sql::id("itemid"), Sql::id("name"), Sql::id("unit"), Sql::id("unlimited"), Sql::id("Item"),
                         Sql::join(placeholders), Sql::id("_deleted"), Sql::id("_recno")}));
        if (!query)
            return false;
        while (query->next()) {
            const QString key = query->value(0).toString().trimmed();
            if (m_items.contains(key))
                continue;   // the first live row of a key, as a single lookup finds it
            ItemFacts facts;
            facts.name = query->value(1).toString().trimmed();
            facts.unit = query->value(2).toString().trimmed();
            facts.unlimited = query->value(3).toLongLong() != 0;
            m_items.insert(key, facts);
        }
        // Ends this result before the next chunk is run.
        query->finish();
    }
    // Set only after every chunk succeeded, since find takes an asked key without facts for a
    // missing item.
    m_askedItems = QSet<QString>(keys.cbegin(), keys.cend());
    return true;
}

bool SaleFacts::loadBatches(const QList<qint64>& batches)
{
    for (qsizetype from = 0; from < batches.size(); from += kChunk) {
        QList<Sql> placeholders;
        for (qint64 batch : batches.mid(from, kChunk))
            placeholders << Sql::integer(batch);
        // Of several undeleted lines with one batch the lowest record number is taken: records 12
        // and 40 give 12.
        QSqlQuery* query = m_db->runPrepared(Sql::format(
            "SELECT %1, MIN(%2) FROM %3 WHERE %1 IN (%4) AND %5 = 0 GROUP BY %1",
            {Sql::id("batch"), Sql::id("_recno"), Sql::id("SupData"), Sql::join(placeholders), Sql::id("_deleted")}));
        if (!query)
            return false;
        while (query->next())
            m_batchRows.insert(query->value(0).toLongLong(), query->value(1).toLongLong());
        query->finish();
    }
    m_askedBatches = QSet<qint64>(batches.cbegin(), batches.cend());
    return true;
}

std::optional<ItemFacts> SaleFacts::find(const QString& itemid, qint64 batch) const
{
    const QString key = itemid.trimmed();
    if (key.isEmpty() || !m_db)
        return std::nullopt;
    // One unasked part sends the whole question to the database; answering from memory would
    // report an unread item or batch as missing.
    if (!m_askedItems.contains(key) || (batch != 0 && !m_askedBatches.contains(batch)))
        return ItemFacts::find(*m_db, key, batch);
    const auto item = m_items.constFind(key);
    if (item == m_items.cend())
        return std::nullopt;   // no live item of that key
    ItemFacts facts = *item;
    // A batch that was asked but has no undeleted line gives 0, the same as no batch.
    facts.batchRow = batch != 0 ? m_batchRows.value(batch) : 0;
    return facts;
}
