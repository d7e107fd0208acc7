/*
 * Runs a search over the whole child table through a second Table and ListModel, while the pane
 * itself holds just the linked rows. prepare() builds that pair on demand; when it returns false,
 * the row and cell lookups fall back to ListGridTarget and the grid's own model. Rows passed in
 * are places in the private model, and shownRow() gives the matching grid row once the window has
 * moved.
 */
#include "ui/lists/dualfindtarget.h"

#include "engine/table.h"
#include "ui/lists/dual.h"
#include "ui/lists/duallink.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"

DualFindTarget::DualFindTarget(MyGrid* grid, Dual* window) : ListGridTarget(grid), m_pane(grid), m_window(window) {}

DualFindTarget::~DualFindTarget() = default;

bool DualFindTarget::prepare() const
{
    DualLink* link = m_window->link();
    ListModel* shown = m_pane->listModel();
    if (!link || !shown)
        return false;
    if (m_model && m_model->columns() == shown->columns())
        return true;
    // A handle of its own on the child table, in the pane's order, with the pane's columns.
    Table& child = link->child();
    // The old model works on the Table held in m_rows, so it has to go before that table is
    // replaced.
    m_model.reset();
    m_rows = std::make_unique<Table>(child.database(), child.name(), child.alias());
    if (!m_rows->isValid() || (!link->order().isEmpty() && !m_rows->setOrder(link->order())))
        return false;
    m_model = std::make_unique<ListModel>(*m_rows);
    for (int c = 0; c < shown->columns(); ++c)
        m_model->addColumn(shown->column(c));
    return true;
}

int DualFindTarget::rowCount() const
{
    if (!prepare())
        return ListGridTarget::rowCount();
    m_model->settleCount();
    return int(m_model->listRows());
}

int DualFindTarget::currentRow() const
{
    if (!prepare())
        return ListGridTarget::currentRow();
    m_model->reload();
    const Table& child = m_window->link()->child();
    if (child.recNo() <= 0 || child.eof() || !m_rows->goTo(child.recNo()))
        return -1;
    return int(m_model->currentPlace());
}

void DualFindTarget::setCurrentRow(int row)
{
    if (!prepare()) {
        ListGridTarget::setCurrentRow(row);
        return;
    }
    // The window gets a record number, since a place in the private model means nothing to the
    // pane.
    m_window->showChildRow(m_model->recnoAtPlace(row));
}

Value DualFindTarget::cellValue(int row, int column) const
{
    if (!prepare())
        return ListGridTarget::cellValue(row, column);
    const MyColumn* shown = m_pane->gridColumn(column);
    return shown ? m_model->valueAtPlace(row, shown->section()) : Value();
}

int DualFindTarget::shownRow() const { return m_pane->listModel() ? m_pane->listModel()->currentRow() : -1; }

void DualFindTarget::focusCell(int row, int column)
{
    // Moving comes first because it can refill the pane; only afterwards does shownRow() give the
    // row to focus.
    setCurrentRow(row);
    focusShownCell(shownRow(), column);
}

QRect DualFindTarget::cellScreenRect(int row, int column) const
{
    Q_UNUSED(row);
    return shownCellRect(shownRow(), column);
}
