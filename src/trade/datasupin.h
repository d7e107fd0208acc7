// DataSupIn: the data entry of a supply without its window: one row per item on offer
// in `_DataSupIn_`, the quantity check, forward and backward recalculation, running
// totals, and the rows written back as the supply's lines when the window closes.
#pragma once

#include "core/currency.h"
#include "documents/gridcolumn.h"
#include "trade/dataentryfailure.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Supply;
class TempCursor;

class DataSupIn {
public:
    // The window: shows the rows modally and lets the user edit them through the
    // model; the UI installs it, tests script it. Without one the window closes at once.
    using Window = std::function<void(DataSupIn&)>;
    static void setWindow(Window window);

    explicit DataSupIn(Supply& document);
    ~DataSupIn();

    static QString caption() { return QStringLiteral("Ввод данных"); }
    static QString layoutKey() { return QStringLiteral("DataSupIn.View.1"); }
    static QList<GridColumn> columns();

    // Builds the rows, shows the window, writes the rows back: no cancel.
    void run();
    bool build();
    void finish();

    Supply& document() const { return m_document; }
    TempCursor* rows() const { return m_rows.get(); }
    // The row of an item; 0 when the item is not on offer.
    qint64 rowOf(const QString& itemid) const;
    Currency total() const { return m_total; }
    Currency ndsTotal() const { return m_ndsTotal; }

    // Cell edits; false when refused (the cell keeps its former value).
    bool setPrice(qint64 row, const Currency& price);
    bool setAmount(qint64 row, const Currency& amount);
    bool setSumma(qint64 row, const Currency& summa);

private:
    bool calculate(qint64 row);
    bool calculateBackwards(qint64 row);
    void updateTotals();
    bool mergeWorkingLines();

    Supply& m_document;
    std::unique_ptr<TempCursor> m_rows;
    DataEntryFailure m_failure;   // why build() gave up
    Currency m_total;
    Currency m_ndsTotal;
};
