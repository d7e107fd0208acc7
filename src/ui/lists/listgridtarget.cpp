/*
 * Translates between the numbers its callers use and those of the grid. A column number leads
 * through its MyColumn to a header section, and a row is a place in the whole list, which the
 * model turns into a row of the window it shows. Moving to a row sets the shared table first and
 * then the grid; focusing a cell builds on that and finally brings the window forward. The two
 * protected helpers take the grid's own rows, so a subclass with another row numbering can use
 * them too.
 */
#include "ui/lists/listgridtarget.h"

#include "engine/table.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/myheader.h"
#include "ui/lists/view.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>

ListGridTarget* ListGridTarget::of(MyGrid* grid)
{
    if (!grid || !grid->listModel())
        return nullptr;
    // A DualFindTarget is a ListGridTarget parented to its grid, so it is found here as well. It
    // must be made before the first call for that grid, or the plain target created below is found
    // from then on.
    if (auto* target = grid->findChild<ListGridTarget*>(QString(), Qt::FindDirectChildrenOnly))
        return target;
    return new ListGridTarget(grid);
}

ListGridTarget::ListGridTarget(MyGrid* grid) : QObject(grid), m_grid(grid) {}

MyColumn* ListGridTarget::gridColumn(int number) const
{
    MyColumn* column = m_grid->gridColumn(number);
    Q_ASSERT(column);
    return column;
}

int ListGridTarget::section(int column) const { return gridColumn(column)->section(); }

QString ListGridTarget::windowCaption() const
{
    // The nearest enclosing View supplies the caption; the title of the top-level window serves
    // only when there is none.
    for (QWidget* widget = m_grid->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget))
            return view->caption();
    }
    return m_grid->window()->windowTitle();
}

QWidget* ListGridTarget::gridWidget() const { return m_grid; }

int ListGridTarget::columnCount() const { return m_grid->columnCount(); }

QString ListGridTarget::headerCaption(int column) const { return gridColumn(column)->header()->caption(); }

bool ListGridTarget::columnVisible(int column) const
{
    return !m_grid->horizontalHeader()->isSectionHidden(section(column));
}

int ListGridTarget::columnWidth(int column) const
{
    return columnVisible(column) ? m_grid->horizontalHeader()->sectionSize(section(column)) : 0;
}

void ListGridTarget::setColumnShown(int column, int width, bool enabled, bool resizable, bool visible)
{
    // A hidden section cannot be entered and a shown one can, so `enabled` follows the
    // visibility in this grid.
    Q_UNUSED(enabled);
    QHeaderView* header = m_grid->horizontalHeader();
    const int shown = section(column);
    header->setSectionHidden(shown, !visible);
    // A width of 0 leaves the section at the size it had.
    if (visible && width > 0)
        header->resizeSection(shown, width);
    header->setSectionResizeMode(shown, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int ListGridTarget::searchStyle(int column) const { return gridColumn(column)->searchstyle(); }

void ListGridTarget::setSearchStyle(int column, int style) { gridColumn(column)->setSearchStyle(style); }

int ListGridTarget::sortOrder(int column) const { return gridColumn(column)->header()->sortorder(); }

bool ListGridTarget::hasSortTag(int column) const { return !gridColumn(column)->tag().trimmed().isEmpty(); }

void ListGridTarget::showOrder(int column, int order) { gridColumn(column)->header()->ShowOrder(order); }

bool ListGridTarget::allowsCellSelection() const { return m_grid->allowcellselection(); }

int ListGridTarget::currentColumn() const
{
    const MyColumn* column = m_grid->currentColumn();
    return column ? column->index() : 0;
}

int ListGridTarget::rowCount() const
{
    // A search runs to the real end of the table, not to the estimate the list opened on,
    // and over every row of the list, not only the window of them the grid's model shows.
    m_grid->listModel()->settleCount();
    return int(m_grid->listModel()->listRows());
}

// The model settles an estimated place first, so this is the true one; it is -1 when the table has
// no current record.
int ListGridTarget::currentRow() const { return int(m_grid->listModel()->currentPlace()); }

void ListGridTarget::setCurrentRow(int row)
{
    ListModel* model = m_grid->listModel();
    // A place outside the list yields record number 0, and then neither the table nor the grid
    // moves.
    const qint64 recno = model->recnoAtPlace(row);
    if (recno > 0 && m_grid->table()->goTo(recno))
        m_grid->syncToRow(model->rowOfPlace(row));
}

Value ListGridTarget::cellValue(int row, int column) const
{
    return m_grid->listModel()->valueAtPlace(row, section(column));
}

QString ListGridTarget::columnFormat(int column) const
{
    // The list's columns carry their whole picture in the input mask.
    Q_UNUSED(column);
    return QString();
}

QString ListGridTarget::columnInputMask(int column) const { return gridColumn(column)->inputmask(); }

void ListGridTarget::focusCell(int row, int column)
{
    setCurrentRow(row);
    // rowOfPlace() moves the model's window when the place lies outside it. With the window
    // starting at place 1000, place 1250 is grid row 250.
    focusShownCell(m_grid->listModel()->rowOfPlace(row), column);
}

void ListGridTarget::focusShownCell(int row, int column)
{
    const QModelIndex cell = m_grid->model()->index(row, section(column));
    m_grid->setCurrentIndex(cell);
    m_grid->scrollTo(cell);
    QWidget* window = m_grid->window();
    // Inside an MDI area window() is the main window, so activating that alone would not bring
    // this list's sub-window to the front.
    for (QWidget* widget = m_grid->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    }
    window->activateWindow();
    // The grid takes the focus last, since activating a window can give the focus to another
    // widget.
    m_grid->setFocus();
}

QRect ListGridTarget::cellScreenRect(int row, int column) const
{
    // Plain subtraction, unlike rowOfPlace(), leaves the model's window where it is, so asking for
    // a rectangle does not shift the list. With a base of 1000, place 900 becomes -100 and gives
    // an empty rectangle.
    return shownCellRect(int(row - m_grid->listModel()->windowBase()), column);
}

QRect ListGridTarget::shownCellRect(int row, int column) const
{
    if (row < 0 || row >= m_grid->model()->rowCount())
        return QRect();
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, section(column)));
    // A cell scrolled out of sight still has a valid rectangle, hence the test against the
    // viewport; a partly visible cell passes and is returned at its full size.
    if (!cell.isValid() || !m_grid->viewport()->rect().intersects(cell))
        return QRect();
    return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}
