// TradeMeasures: the invoice's data entry over every supply line with a remainder, and
// the save of a 20-line invoice against those batches, each timed against the plain SQL
// the same work needs, on one database.
#pragma once

#include "benchdatabase.h"

#include <QString>
#include <memory>

class Invoice;

class TradeMeasures {
public:
    TradeMeasures(BenchDatabase& bench, const QString& backend, int repeat);
    ~TradeMeasures();

    bool runAll();
    const QString& error() const { return m_error; }

private:
    bool measureDataEntry();
    bool measureEntryWindow();
    bool measureSave();
    QString offerSql() const;
    bool prepareInvoice();
    qint64 rawSave();
    qint64 rawOffer();
    bool fail(const QString& error);

    BenchDatabase& m_bench;
    QString m_backend;
    int m_repeat;
    std::unique_ptr<Invoice> m_invoice;
    qint64 m_number = 0;
    qint64 m_nextBatch = 1;
    QString m_error;
};
