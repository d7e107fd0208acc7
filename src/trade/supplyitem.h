// SupplyItem: the line handler of supply lines: display columns on load, a batch and
// its remainder on save, and no release or deletion of a batch that has sales.
#pragma once

#include "core/currency.h"
#include "documents/baseclass.h"
#include "trade/salefacts.h"

#include <optional>

class Contents;
class Database;
struct ItemFacts;

class SupplyItem : public BaseClass {
    Q_OBJECT

public:
    using BaseClass::BaseClass;

    // Reads the goods of every loaded line at once, before the lines are visited.
    Q_INVOKABLE bool BeforeLoad();
    Q_INVOKABLE bool Load();
    Q_INVOKABLE bool Save();
    // A stored line may leave the supply, or shrink, only down to what was sold of it.
    Q_INVOKABLE bool Retrieve();
    Q_INVOKABLE bool Delete();
    Q_INVOKABLE bool Create() { return true; }

    static QString soldMessage(const QString& itemName, const Currency& sales);

private:
    Contents* contents() const;
    Database* database() const;
    std::optional<ItemFacts> item() const;
    struct BatchSold {
        qint64 batch;
        QString itemName;
        Currency sales;
    };
    std::optional<BatchSold> batchSold() const;
    void addError(const QString& text) const;
    // The quantity the working cursor keeps under the batch; nullopt when no line has it.
    std::optional<Currency> workingAmount(qint64 batch) const;

    SaleFacts m_loadFacts;   // the goods of the lines being loaded
};
