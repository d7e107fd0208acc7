// DataInvIn: the data entry of an invoice without its window: the batches on offer in
// `_DataInvIn_` with their starting prices and remainders (plus what the invoice already
// holds), the price questions and quantity checks, recalculation, running totals, and
// the rows written back as the invoice's lines when the window closes.
#pragma once

#include "core/currency.h"
#include "documents/gridcolumn.h"
#include "engine/sql.h"
#include "trade/dataentryfailure.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Invoice;
class TempCursor;

class DataInvIn {
public:
    // The window: the UI installs it, tests script it; without one it closes at once.
    using Window = std::function<void(DataInvIn&)>;
    static void setWindow(Window window);

    explicit DataInvIn(Invoice& document);
    ~DataInvIn();

    static QString layoutKey() { return QStringLiteral("DataInvIn.View.1"); }
    static QList<GridColumn> columns();
    // The invoice window's caption while it is open, "Ввод данных" otherwise.
    QString caption() const;
    // The item price column the starting prices come from (1 to 5).
    int priceColumn() const;

    void run();
    bool build();
    void finish();

    Invoice& document() const { return m_document; }
    TempCursor* rows() const { return m_rows.get(); }
    qint64 rowOfBatch(qint64 batch) const;
    Currency total() const { return m_total; }
    Currency ndsTotal() const { return m_ndsTotal; }

    // Cell edits; false when refused or cancelled (the row keeps its former values).
    bool setPrice(qint64 row, const Currency& price);
    bool setAmount(qint64 row, const Currency& amount);
    bool setAmount2(qint64 row, const Currency& amount2);
    bool setSumma(qint64 row, const Currency& summa);

private:
    Sql offerSelect(const Sql& conditions) const;
    bool applyStartingPrices();
    bool mergeWorkingLines();
    bool appendMissingBatches();
    bool addStoredQuantities();
    bool quantityFits(const Currency& quantity, const QString& limitField, const QString& text);
    bool calculate(qint64 row);
    bool calculateBackwards(qint64 row);
    void updateTotals();

    Invoice& m_document;
    std::unique_ptr<TempCursor> m_rows;
    DataEntryFailure m_failure;   // why build() gave up
    Currency m_total;
    Currency m_ndsTotal;
};
