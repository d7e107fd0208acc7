/*
 * Shows prepared rows in a grid where chosen columns can be edited, with a running total in the
 * status bar. The constructor copies what it needs from the setup: columns get their edit
 * functions as write hooks, and each write refreshes the total. runModal() then shows the window
 * and waits in a local event loop until hideEvent() ends it. Closing first makes the cell being
 * edited give up its value, and a refusal keeps the window open.
 */
#include "ui/documents/dataentryview.h"

#include "core/globals.h"
#include "core/picture.h"
#include "engine/database.h"
#include "engine/tempcursor.h"
#include "ui/controls/panel.h"
#include "ui/controls/statusbar.h"
#include "ui/controls/widgethelpers.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

namespace {

constexpr int kDefaultWidth = 760;
constexpr int kDefaultHeight = 460;

bool hasTag(const Table& table, const QString& tag)
{
    // A column without a sort tag is answered before the database is asked.
    if (tag.trimmed().isEmpty())
        return false;
    for (const IndexDefinition& definition : table.database().tags(table.name()))
        if (definition.tag.compare(tag.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}   // namespace

// The panels must exist before showTotal(), which does nothing while m_totalPanel is null.
DataEntryView::DataEntryView(const Setup& setup) : StatusBarView(nullptr), m_total(setup.total)
{
    setObjectName(QStringLiteral("DataEntryView"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    setCaption(setup.caption);
    setClsid(setup.layoutKey);
    setProperty("facemask", setup.facemask);
    resize(kDefaultWidth, kDefaultHeight);
    grid()->setTable(setup.rows);
    addColumns(setup);
    addPanels();
    showTotal();
}

DataEntryView::~DataEntryView()
{
    // The rows belong to the entry model, which may go before the window does.
    grid()->setTable(nullptr);
}

void DataEntryView::addColumns(const Setup& setup)
{
    for (const GridColumn& column : setup.columns) {
        ListColumnDefinition shown;
        shown.source = column.source;
        shown.header = column.header;
        shown.picture = column.picture;
        shown.searchStyle = column.searchStyle;
        // The rows are kept in the order they were built in; a header sorts only by a
        // tag the rows really have.
        if (setup.rows && hasTag(*setup.rows, column.sortTag))
            shown.sortTag = column.sortTag;
        shown.width = column.width;
        MyColumn* added = grid()->addColumn(shown);
        // Edits are keyed by the lower-case source name. A source without an entry yields an empty
        // function, and its column is disabled like a read-only one.
        const CellEdit edit = setup.edits.value(column.source.toLower());
        if (column.readOnly || !edit) {
            added->setEnabled(false);
            continue;
        }
        // The hook holds its own copy of the edit function, so it does not depend on the setup
        // object later. The total is recomputed after a refused value too.
        added->text()->setWriteHook([this, edit](qint64 recno, const Value& value) {
            const bool accepted = edit(recno, value.toCurrency());
            showTotal();
            return accepted;
        });
    }
}

void DataEntryView::addPanels()
{
    StatusBar* bar = statusbar();
    bar->addPanel(1, QString(), 300);
    bar->addPanel(2, QStringLiteral("Сумма"), 50);
    m_totalPanel = bar->addPanel(3, QString(), 120, 1);
    QFont bold = m_totalPanel->text()->font();
    bold.setBold(true);
    m_totalPanel->text()->setFont(bold);
    m_totalPanel->text()->setToolTip(QStringLiteral("Сумма по документу"));
    m_totalPanel->setToolTip(QStringLiteral("Сумма по документу"));
    bar->addPanel(4, QString(), 12);
}

void DataEntryView::showTotal()
{
    if (m_totalPanel && m_total)
        m_totalPanel->setText(Picture::transform(Value(m_total()), globals().pic_total).trimmed());
}

void DataEntryView::runModal(QWidget* over)
{
    if (over) {
        // Modal to the document's window alone: the main menu stays within reach, with
        // the interface in its modal state.
        setParent(over, windowFlags());
        setWindowModality(Qt::WindowModal);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    placeOver(over);
    WidgetHelpers::Aspect(this);
    // Comes after placeOver(), so a saved layout replaces the computed size and place.
    RestoreView();
    Show();
    grid()->goTop();
    QEventLoop loop;
    m_loop = &loop;
    // hideEvent() can end the loop only while it runs. If the window is already hidden by now,
    // exec() would have nothing to stop it.
    if (isVisible())
        loop.exec();
    m_loop = nullptr;
}

void DataEntryView::placeOver(QWidget* over)
{
    // Without a saved layout the window is wide enough for every column, within the screen.
    const QRect screenArea = screen()->availableGeometry();
    const int columns = grid()->horizontalHeader()->length() + grid()->verticalScrollBar()->sizeHint().width()
        + 2 * grid()->frameWidth();
    // The width follows the columns between the default and nine tenths of the screen. On a screen
    // 1920 wide the limit is 1728: columns of 600 give 760, 900 give 900, and 2000 give 1728.
    resize(qBound(kDefaultWidth, columns, screenArea.width() * 9 / 10), kDefaultHeight);
    const QRect area = over ? over->frameGeometry() : screenArea;
    QPoint place = area.center() - rect().center();
    // Only the left and top edges are held within the screen, which keeps the start of the title
    // bar in view.
    place.setX(qMax(screenArea.left(), place.x()));
    place.setY(qMax(screenArea.top(), place.y()));
    move(place);
}

bool DataEntryView::leaveEditedCell()
{
    // Grid columns are numbered from 1. The first cell that refuses to be left stops the search.
    for (int number = 1; number <= grid()->columnCount(); ++number) {
        MyGridText* cell = grid()->gridColumn(number)->text();
        if (cell->isEditing() && !cell->leave())
            return false;
    }
    return true;
}

void DataEntryView::closeEvent(QCloseEvent* event)
{
    // The close box keeps what was typed, the cell being typed in included.
    if (!leaveEditedCell()) {
        event->ignore();
        return;
    }
    QueryUnload();
    event->accept();
}

void DataEntryView::hideEvent(QHideEvent* event)
{
    StatusBarView::hideEvent(event);
    // quit() only asks the loop to end, so receivers of closed() run before runModal() returns.
    if (m_loop)
        m_loop->quit();
    Q_EMIT closed();
}
