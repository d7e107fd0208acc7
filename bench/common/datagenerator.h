// DataGenerator: fills a fresh database with customers, supply and invoice lines from a
// fixed seed, and keeps samples of the customer keys and names that the measures seek.
#pragma once

#include "engine/database.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>

class DataGenerator {
public:
    explicit DataGenerator(Database& db) : m_db(db), m_random(kSeed) {}

    // Customers and supply lines are a tenth of the invoice lines (at least one each).
    bool generate(qint64 invoiceLines);
    const QString& error() const { return m_error; }
    // The headers of those lines (an invoice or supply per ten lines) and cash orders and
    // payments, so that balances and document numbers meet real documents. Call after
    // generate().
    bool generateHeaders();

    qint64 customers() const { return m_customers; }
    qint64 supplyLines() const { return m_supplyLines; }
    qint64 invoiceLines() const { return m_invoiceLines; }
    // Keys and names of customers that are not marked deleted, in random order.
    const QStringList& customerKeys() const { return m_keys; }
    const QStringList& customerNames() const { return m_names; }
    // The firm's own entities named in the headers' `ownerid`.
    QStringList owners() const;
    // The text key of the n-th item (1-based) and of the n-th document of a table.
    static QString key(qint64 number);
    static int items();

private:
    static constexpr quint32 kSeed = 20240601;

    using RowMaker = std::function<QVariantList(qint64)>;
    bool load(const QString& table, const QStringList& columns, qint64 count, const RowMaker& row);
    bool fillCustomers();
    bool fillSupplyLines();
    bool fillInvoiceLines();
    bool analyze(const QStringList& tables);
    bool fillHeaders(const QString& table, qint64 count);
    QVariantList headerRow(const QString& table, qint64 i, qint64 count);
    QString customerName();
    QVariantList customerRow(qint64 i, const QString& key);
    QVariantList lineAmounts();
    bool fail(const QString& error);

    Database& m_db;
    QRandomGenerator m_random;
    qint64 m_customers = 0;
    qint64 m_supplyLines = 0;
    qint64 m_invoiceLines = 0;
    QStringList m_keys;
    QStringList m_names;
    QHash<QString, qint64> m_numbers;   // last number per table, owner and year
    QString m_error;
};
