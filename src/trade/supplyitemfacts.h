// ItemFacts: what the supply and invoice line handlers need to know of an item (its
// name, unit and whether stock is kept), read by key in one query.
#pragma once

#include "core/currency.h"

#include <QString>
#include <optional>

class Database;

struct ItemFacts {
    QString name;
    QString unit;
    bool unlimited = false;

    // The live item with that key; nullopt for a blank key or a missing item.
    static std::optional<ItemFacts> find(Database& db, const QString& itemid);
};
