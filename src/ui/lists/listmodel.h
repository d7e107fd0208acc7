// ListModel: a table of the engine as a lazy Qt model: rows are read in pages in the
// table's current order by a private work area, so a list of a million rows opens at once
// and places a found row without counting the rows above it.
#pragma once

#include "core/expression.h"
#include "engine/ordersample.h"
#include "engine/table.h"
#include "ui/lists/listcolumndefinition.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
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
    // A row whose estimated place, from about kPlaceSamples rows, lies within twice this
    // many rows of an end of the list is placed by counting the rows between; a farther
    // one keeps the estimate.
    static constexpr qint64 kPlacedExactly = 2048;
    // Each sample costs the server a lookup at every new order. An estimate from 512 is
    // off by at most 1/512 of the list — less than a pixel of the scroll bar — and, up to
    // two million rows, less than the stretch counted exactly at either end.
    static constexpr int kPlaceSamples = 512;
    // Lets the tests reach estimated places on a small table.
    static void setPlacing(qint64 exactly, int samples)
    {
        s_placedExactly = exactly;
        s_placeSamples = samples;
    }

    // Above this many rows the view is told of a window of them only: a Qt view keeps an
    // entry per row it is told of, built afresh at every reset, which at ten million rows
    // costs more than the rows read. Model row r is then the list's row windowBase() + r,
    // and the window moves, renumbering the rows (see rowsShifted), as the rows in sight
    // near its edges or a row is placed outside it.
    static constexpr int kWindowRows = 1 << 20;
    // Lets the tests reach the window's edges on a small table.
    static void setWindowRows(int rows) { s_windowRows = rows; }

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

    // The rows of the whole list (the estimate while the count is not known).
    qint64 listRows() const { return shownCount(); }
    // The view is shown a window of the list's rows, not all of them.
    bool isWindowed() const { return shownCount() > s_windowRows; }
    // The list's row that model row 0 stands for.
    qint64 windowBase() const { return m_windowBase; }
    // The model row of a list row, the window moved (centred on it) when it lies outside;
    // -1 for no such row.
    int rowOfPlace(qint64 place);
    // Moves the window when the rows from `first` to `last` (model rows, those in sight or
    // about to be) come within a margin of an edge that can move: it is centred on them as
    // far as the model row `current` (none when negative) stays in it.
    void keepInWindow(int first, int last, int current = -1);
    // Moves the window to start at that list row (kept within the list).
    void moveWindowTo(qint64 base);
    // The list's row of the shared table's current row, as currentRow(); -1 for none.
    qint64 currentPlace() const;
    // The record number and a column's raw value at a list row.
    qint64 recnoAtPlace(qint64 place) const;
    Value valueAtPlace(qint64 place, int column) const;
    // The row of the shared table's current row for the window that shows it; -1 when
    // it has none. Far from both ends of a long list the place is estimated, and the rows
    // are numbered from it until their true places are known (see rowsShifted).
    int placeCurrentRow() const;
    // The true row of the shared table's current row; -1 when it has none. Rows numbered
    // from an estimate are numbered by their true places first, so that the row numbers
    // given out can be counted from.
    int currentRow() const;
    // The rows are numbered from an estimated place, their true places not yet known.
    bool isPlaceEstimated() const { return m_placeEstimated; }
    // Numbers the rows by their true places now when they are numbered from an estimate.
    void settlePlace();
    // The raw value of a column at a row (for the exports and tests).
    Value value(int row, int column) const;
    // Forgets every page and every count: after the data changed.
    void reload();
    // Forgets the pages of the old order; counts already taken are kept, since an order
    // changes which rows are visible only through its tag's filter.
    void reorder();
    // Replaces an estimated row count by the real one (announcing the rows that come or
    // go); nothing when the count is known.
    void settleCount();
    bool isCountEstimated() const;
    // Forgets the rows read but keeps the count: the next paint reads afresh.
    void dropPages() { m_pages.clear(); }
    // Pages read from the database since the model was made (for tests and benchmarks).
    int pagesRead() const { return m_pagesRead; }

Q_SIGNALS:
    // The rows were numbered again, by their true places or as the window moved: every
    // row's number grew by `rows` (fell, when negative). A view that follows scrolls by as
    // many rows, so that the rows in sight stay in sight.
    void rowsShifted(int rows);
    // The window now starts at another list row (the model rows may be the same).
    void windowMoved();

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

    struct Place {
        qint64 row = -1;
        bool estimated = false;
    };

    // Pages, anchors and counts are kept by the list's rows; only the Qt model's own
    // calls (and the calls by model row) go through the window.
    const CachedRow* rowAt(qint64 place) const;
    Page* page(int number) const;
    bool placeReader(int number) const;
    bool placeReaderFromEnd(qint64 first) const;
    Place placeOf(qint64 recno, bool mayEstimate) const;
    qint64 estimatedRow() const;
    double shareBefore() const;
    qint64 rowsAfter(qint64 recno) const;
    qint64 anchorReach() const;
    void anchorAt(const Place& place, qint64 recno) const;
    void checkEnds(int number, const Page& page, int wanted) const;
    void learnShift(qint64 shift) const;
    void leaveEstimate() const;
    void applyShift();
    void remapMarked();
    QModelIndexList moved(const QModelIndexList& indexes, qint64 shift) const;
    void syncReader() const;
    CachedRow makeRow(const Record& record, qint64 recno) const;
    Value columnValue(const Record& record, int column) const;
    void dropOldPages() const;
    qint64 shownCount() const;
    qint64 highestRecno() const;
    qint64 exactCount() const;
    QString countKey() const;
    void measured(qint64 exact) const;
    qint64 placeOfCurrent(bool estimated) const;
    qint64 clampedBase(qint64 base) const;
    // Renumbers the rows for a window starting at `base`; the indexes on `marked` (model
    // rows) move by `markedShift` list rows besides.
    void renumber(qint64 base, const QList<QPersistentModelIndex>& marked = {}, qint64 markedShift = 0);
    int cachedRowOf(qint64 recno) const;
    void resetPages();

    static inline qint64 s_countedAtOnce = kCountedAtOnce;
    static inline qint64 s_placedExactly = kPlacedExactly;
    static inline int s_placeSamples = kPlaceSamples;
    static inline int s_windowRows = kWindowRows;

    Table& m_table;
    mutable std::unique_ptr<Table> m_reader;   // moves for pages; the shared row stays
    QList<ListColumnDefinition> m_columns;
    QList<Expression> m_expressions;
    QList<HeaderLook> m_headerLooks;
    QList<QString> m_captions;
    RowColour m_rowColour;
    RowBold m_rowBold;
    mutable QHash<int, Page> m_pages;
    mutable QHash<QString, qint64> m_counts;     // exact counts by countKey()
    mutable QHash<QString, QString> m_filters;   // the filter of each tag met, "" for none
    mutable qint64 m_estimate = -1;              // shown while the order's count is unknown
    // The largest record number, kept as the counts are: it bounds the count and spaces
    // the samples a place is estimated from, in every order.
    mutable qint64 m_highest = -1;
    // The sampled keys of each order met, spaced by the largest record number and kept
    // with it: a sort change back to an order places the row in one short statement.
    mutable QHash<QString, OrderSample> m_samples;
    mutable qint64 m_measured = -1;   // the real count, not yet announced
    mutable bool m_announcing = false;
    // A row whose place is known (the table's current row after a search): pages near it
    // are read from it instead of from an end of the table.
    mutable int m_anchorRow = -1;
    mutable qint64 m_anchorRecno = 0;
    // The reader was put on the anchor with the row the shared table had just read: the
    // page read next starts from it without reading it again.
    mutable bool m_readerOnAnchor = false;
    // The anchor's place is an estimate: the rows are numbered from it, and its true
    // place is learnt at an end of the list, counted when a row number is asked for, or
    // left for a far jump's own place.
    mutable bool m_placeEstimated = false;
    mutable std::optional<qint64> m_learntShift;   // true place less the numbered one
    // Indexes the view kept on rows numbered from an estimate that was left: they move
    // to their true places once the paint is over.
    mutable QList<QPersistentModelIndex> m_marked;
    mutable int m_markedRow = -1;
    mutable qint64 m_markedRecno = 0;
    mutable qint64 m_windowBase = 0;
    mutable quint64 m_clock = 0;
    mutable int m_pagesRead = 0;
};
