// OldBalances: the balances of an old data folder read straight from its DBF tables, by
// the same rules the trade documents keep: customers' debts, items' stock, batches' remainders.
#pragma once

#include "core/currency.h"

#include <QMap>
#include <QString>

class OldFolder;

class OldBalances {
public:
    explicit OldBalances(const OldFolder& folder);

    // Keyed by customer and item code (without trailing blanks) and by batch number; only
    // the rows not marked deleted.
    const QMap<QString, Currency>& customers() const { return m_customers; }
    const QMap<QString, Currency>& items() const { return m_items; }
    const QMap<qint64, Currency>& batches() const { return m_batches; }

private:
    void computeCustomers(const OldFolder& folder);
    void computeItems(const OldFolder& folder);
    void computeBatches(const OldFolder& folder);

    QMap<QString, Currency> m_customers;
    QMap<QString, Currency> m_items;
    QMap<qint64, Currency> m_batches;
};
