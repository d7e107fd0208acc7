// SaleFacts: what the lines of one invoice save need of their goods and batches (name,
// unit, whether stock is kept, the supply line of each batch), read for every line of
// the working cursor in two queries rather than two per line.
#pragma once

#include "trade/itemfacts.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

class Database;
class TempCursor;

class SaleFacts {
public:
    // Reads the facts of every item and batch the cursor's lines name; false (error in
    // the database's lastError) when a query failed.
    bool load(Database& db, TempCursor& lines, bool withBatches = true);
    bool isLoaded() const { return m_db != nullptr; }
    void clear();
    // As ItemFacts::find, from what was read; a key the cursor did not hold at loading
    // time is asked of the database.
    std::optional<ItemFacts> find(const QString& itemid, qint64 batch) const;

private:
    bool loadItems(const QStringList& keys);
    bool loadBatches(const QList<qint64>& batches);

    Database* m_db = nullptr;
    QHash<QString, ItemFacts> m_items;   // key: the trimmed item key; live items only
    QSet<QString> m_askedItems;
    QHash<qint64, qint64> m_batchRows;   // batch number → record number of its supply line
    QSet<qint64> m_askedBatches;
};
