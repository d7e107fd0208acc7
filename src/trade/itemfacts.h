// ItemFacts: what the supply and invoice line handlers need to know of an item (its
// name, unit and whether stock is kept, and where its batch lies), read by key in one query.
#pragma once

#include "core/currency.h"

#include <QString>
#include <optional>

class Database;

struct ItemFacts {
    QString name;
    QString unit;
    bool unlimited = false;
    qint64 batchRow = 0;   // the live supply line of the batch asked for; 0 when none

    // The live item with that key, and with a batch number the record number of that
    // batch's supply line, in one query; nullopt for a blank key or a missing item.
    static std::optional<ItemFacts> find(Database& db, const QString& itemid, qint64 batch = 0);
};
