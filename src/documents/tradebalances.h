// TradeBalances: the balances TradeRules gives one key at a time, for every key of a kind
// at once: one grouped statement each for customers' debts, items' stock and batches' sales.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

class Database;
class Sql;

class TradeBalances {
public:
    explicit TradeBalances(Database& db) : m_db(db) {}

    // Keyed by the stored key; a key missing from the answer has a balance of 0, as the
    // rules give it. Nullopt (the reason in the database's lastError) when the query failed.
    // What GetCustomerBalance(custid, bound) gives, for every customer and document party.
    std::optional<QHash<QString, Currency>> customers(const QDate& bound);
    // What GetItemBalance(itemid, bound) gives, for every item with lines.
    std::optional<QHash<QString, Currency>> items(const QDate& bound);
    // What GetBatchSales(batch) gives, for every batch sold from.
    std::optional<QHash<qint64, Currency>> batchSales();

private:
    template <typename Key> std::optional<QHash<Key, Currency>> read(const Sql& sql);

    Database& m_db;
};
