// InvoiceItem: the line handler of invoice lines: display columns on load, the whole
// quantity taken from its batch on save (checked against the remainder, the batch row
// locked until the transaction ends), and quantities given back on retrieve and delete.
#pragma once

#include "core/currency.h"
#include "documents/baseclass.h"
#include "engine/lockguard.h"
#include "trade/salefacts.h"

#include <map>
#include <optional>

class Contents;
class Database;

class InvoiceItem : public BaseClass {
    Q_OBJECT

public:
    using BaseClass::BaseClass;
    ~InvoiceItem() override;

    // Reads the goods of every loaded line at once, before the lines are visited.
    Q_INVOKABLE bool BeforeLoad();
    Q_INVOKABLE bool Load();
    Q_INVOKABLE bool Save();
    Q_INVOKABLE bool Retrieve();
    Q_INVOKABLE bool Delete() { return Retrieve(); }
    Q_INVOKABLE bool Create() { return true; }
    // The document's unlock, after its commit or rollback, frees the batch rows.
    Q_INVOKABLE void Unlock() override;

private:
    struct BatchLine {
        qint64 recno = 0;
        Currency amount;
        Currency remainder;
    };

    Contents* contents() const;
    Database* database() const;
    void addError(const QString& text) const;
    std::optional<BatchLine> readBatch(qint64 batch);
    std::optional<bool> moveRemainder(qint64 batch, qint64 recno, const Currency& quantity, bool take);
    bool moveBatch(const ItemFacts& facts, qint64 batch, const Currency& quantity, bool take);
    std::optional<ItemFacts> saleFacts(const QString& itemid, qint64 batch);

    std::map<qint64, LockGuard> m_lockedRows;   // the batch rows held, by record number
    SaleFacts m_saleFacts;                      // for the lines of the save under way; cleared by Unlock
    SaleFacts m_loadFacts;                      // the goods of the lines being loaded
};
