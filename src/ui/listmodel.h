// ListModel: a table of the engine as a lazy Qt model: rows are read in pages in the
// table's current order by a private work area, so a list of a million rows opens at once.
#pragma once

#include "core/expression.h"
#include "engine/table.h"
#include "ui/listcolumndefinition.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <memory>
#include <optional>

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 64;
    static constexpr int kCachedPages = 32;
    // Up to this many rows the count is taken at once; above it the list opens on an
    // estimate and the count follows once the first page is on screen.
    static constexpr qint64 kCountedAtOnce = 50000;
    // Lets the tests reach the estimated count on a small table.
    static void setCountedAtOnce(qint64 rows) { s_countedAtOnce = rows; }

    using RowColour = std::function<std::optional<QColor>(const Record&)>;
    using RowBold = std::function<bool(const Record&)>;

    // `table` is the shared work area whose order and current row the list follows.
    explicit ListModel(Table& table, QObject* parent = nullptr);

    Table& table() const { return m_table; }
    void addColumn(const ListColumnDefinition& column);
    const ListColumnDefinition& column(int index) const { return m_columns.at(index); }
    int columns() const { return int(m_columns.size()); }
    void setRowColour(RowColour colour) { m_rowColour = std::move(colour); }
    void setRowBold(RowBold bold) { m_rowBold = std::move(bold); }

    // Header looks that the headers' sort state sets.
    struct HeaderLook {
        bool bold = false;
        QColor colour;   // invalid: the window's text colour
        QIcon picture;
    };
    void setHeaderLook(int section, const HeaderLook& look);
    void setHeaderCaption(int section, const QString& caption);
    QString headerCaption(int section) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record number at a row; 0 when the row cannot be read.
    qint64 recnoAt(int row) const;
    // The row of the shared table's current row; -1 when it has none.
    int currentRow() const;
    // The raw value of a column at a row (for the exports and tests).
    Value value(int row, int column) const;
    // Forgets every page and every count: after the data changed.
    void reload();
    // Forgets the pages of the old order; counts already taken for an order are kept,
    // since the order does not change which rows are visible.
    void reorder();
    // Replaces an estimated row count by the real one (announcing the rows that come or
    // go); nothing when the count is known.
    void settleCount();
    bool isCountEstimated() const;
    // Forgets the rows read but keeps the count: the next paint reads afresh.
    void dropPages() { m_pages.clear(); }
    // Pages read from the database since the model was made (for tests and benchmarks).
    int pagesRead() const { return m_pagesRead; }

private:
    struct CachedRow {
        qint64 recno = 0;
        Record record;
        QList<QString> texts;
        std::optional<QColor> colour;
        bool bold = false;
    };
    struct Page {
        QList<CachedRow> rows;
        quint64 used = 0;
    };

    const CachedRow* rowAt(int row) const;
    Page* page(int number) const;
    bool placeReader(int number) const;
    CachedRow makeRow(const Record& record, qint64 recno) const;
    Value columnValue(const Record& record, int column) const;
    void dropOldPages() const;
    qint64 shownCount() const;
    qint64 exactCount() const;
    void measured(qint64 exact) const;
    int cachedRowOf(qint64 recno) const;
    void resetPages();

    static inline qint64 s_countedAtOnce = kCountedAtOnce;

    Table& m_table;
    mutable std::unique_ptr<Table> m_reader;   // moves for pages; the shared row stays
    QList<ListColumnDefinition> m_columns;
    QList<Expression> m_expressions;
    QList<HeaderLook> m_headerLooks;
    QList<QString> m_captions;
    RowColour m_rowColour;
    RowBold m_rowBold;
    mutable QHash<int, Page> m_pages;
    mutable QHash<QString, qint64> m_counts;   // exact counts by order tag
    mutable qint64 m_estimate = -1;            // shown while the order's count is unknown
    mutable qint64 m_measured = -1;            // the real count, not yet announced
    mutable bool m_announcing = false;
    // A row whose place is known (the table's current row after a search): pages near it
    // are read from it instead of from an end of the table.
    mutable int m_anchorRow = -1;
    mutable qint64 m_anchorRecno = 0;
    mutable quint64 m_clock = 0;
    mutable int m_pagesRead = 0;
};
