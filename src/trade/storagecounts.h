// StorageCounts: the references that keep goods and groups from being deleted, counted
// by one SQL statement each over the database of the open work areas.
#pragma once

#include <QString>
#include <optional>

class StorageCounts {
public:
    // Items (not deleted) of the group; nullopt when the count could not be made.
    static std::optional<qint64> itemsOfGroup(const QString& groupid);
    // Lines of the item whose header exists (neither is deleted); archived headers count.
    static std::optional<qint64> linesOfItem(const QString& linesTable, const QString& headerTable,
                                             const QString& itemid);
};
