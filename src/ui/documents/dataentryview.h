// DataEntryView: the modal list window in which a document's lines are typed: a grid over
// an entry model's rows, typed cells handed to the model, the running total in the status bar.
#pragma once

#include "core/currency.h"
#include "documents/gridcolumn.h"
#include "ui/lists/statusbarview.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class Panel;
class QEventLoop;
class TempCursor;

class DataEntryView : public StatusBarView {
    Q_OBJECT
public:
    // A typed value handed to the model: its checks, questions and recalculation of the
    // row `recno`; false refuses the value, and the cell keeps its former one.
    using CellEdit = std::function<bool(qint64 recno, const Currency& value)>;

    struct Setup {
        QString caption;
        QString layoutKey;
        QList<GridColumn> columns;
        TempCursor* rows = nullptr;
        // By column source, case ignored; a typed column without one is not entered.
        QHash<QString, CellEdit> edits;
        std::function<Currency()> total;
        int facemask = 2;
    };

    explicit DataEntryView(const Setup& setup);
    ~DataEntryView() override;

    // Shows the window modally over `over` (the document's window, or none) and returns
    // once it has been closed, in whatever way.
    void runModal(QWidget* over);
    Panel* totalPanel() const { return m_totalPanel; }
    void showTotal();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void addColumns(const Setup& setup);
    void addPanels();
    // A cell being typed in is left first, its value asked of the model; false when the
    // model refused it and the window has to stay.
    bool leaveEditedCell();
    void placeOver(QWidget* over);

    std::function<Currency()> m_total;
    Panel* m_totalPanel = nullptr;
    QEventLoop* m_loop = nullptr;
};
