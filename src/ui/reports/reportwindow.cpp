/*
 * Shows a report's rows in a grid inside a subwindow of the work area. A double click or the
 * opening Enter leads to openRow(), which moves the report's cursor to the record number the model
 * kept and calls the report's Open(). column() and setColumn() describe the grid's columns by
 * numbers from one, against the header's sections from zero. Widths are fitted to the last row at
 * construction and again after stored preferences are read.
 */
#include "ui/reports/reportwindow.h"

#include "app/windowpreferences.h"
#include "engine/tempcursor.h"
#include "reports/report.h"
#include "ui/reports/reportmodel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

ReportWindow::ReportWindow(Report& report, QMdiArea* area)
    : MdiWindow(nullptr), m_report(&report), m_clsid(report.clsid), m_grid(new QTableView(this)),
      m_model(new ReportModel(report, this))
{
    setObjectName(report.clsid);
    setWindowTitle(report.caption());
    // The main menu's print and preview reach the report; the list commands see a list.
    setProperty("parentobject", QVariant::fromValue<QObject*>(&report));
    setProperty("view", true);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    // The user may move the columns as in any list; the stored layout keeps their order.
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->resizeColumnsToContents();
    // Lets eventFilter() see the grid's key presses before the table handles them itself.
    m_grid->installEventFilter(this);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // The size depends on the outcome: with a subwindow it is a share of the area, otherwise a
    // fixed one. The area is used only when a subwindow exists.
    attachTo(area);
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setWindowTitle(report.caption());
        sub->resize(area->width() * 3 / 4, area->height() * 2 / 3);
    } else {
        resize(760, 420);
    }
    // In its frame the grid has the font it is shown with.
    fitTotalRow();
}

ReportWindow::~ReportWindow() = default;

// Widens columns so the last row's text fits, and never narrows one. With a text of 80 pixels, a
// digit of 8 and margins of 7, a column of 90 grows to 95 while one of 120 stays. The last row is
// measured whether or not it is a total.
void ReportWindow::fitTotalRow()
{
    const int last = m_model->rowCount() - 1;
    if (last < 0)
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    // The text's own width in the row's font, with the cell's margins on both sides.
    const int margins = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) + 1;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex cell = m_model->index(last, column);
        const QVariant font = cell.data(Qt::FontRole);
        // The model's font sets only the weight; resolve() fills in the rest from the grid's font,
        // so the width is measured in the bold face actually drawn.
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>().resolve(m_grid->font()) : m_grid->font());
        // A figure's room to spare: styles and font hinting differ by a few pixels.
        const int wanted =
            metrics.horizontalAdvance(cell.data(Qt::DisplayRole).toString() + QLatin1Char('0')) + margins;
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
}

QString ReportWindow::clsid() const { return m_clsid; }

// False when the report or its result is gone, the row is out of range or the record is no longer
// found. The cursor must stand on the row before Open() is called, and it stays there afterwards.
bool ReportWindow::openRow(int row)
{
    auto* model = static_cast<ReportModel*>(m_model);
    if (!m_report || !m_report->result() || row < 0 || row >= model->rowCount())
        return false;
    if (!m_report->result()->goTo(model->recnoOf(row)))
        return false;
    return m_report->Open();
}

QVariant ReportWindow::cell(int row, int column, int role) const
{
    return m_model->data(m_model->index(row, column), role);
}

// The fitting comes last because the list preferences may set the widths again.
void ReportWindow::RestoreView()
{
    WindowPreferences::ReadWindowPref(*this);
    WindowPreferences::ReadListPref(*this);
    // A width saved before the figures grew would cut the total.
    fitTotalRow();
}

void ReportWindow::SaveView()
{
    WindowPreferences::SaveWindowPref(*this);
    WindowPreferences::SaveListPref(*this);
}

// The opening Enter counts as handled even when no row opens: without a current cell the row is
// -1, which openRow() refuses. Other keys go on to the common list handling.
bool ReportWindow::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (isOpeningEnter(key, modifiers)) {
        openRow(m_grid->currentIndex().row());
        return true;
    }
    return listWindowKey(nullptr, key, modifiers);
}

int ReportWindow::columnCount() const { return m_model->columnCount(); }

// The number names the column in the model's order, while the order field is its place on screen:
// the first column moved to third place gives order 3. A number out of range returns a default
// description.
GridDescription::Column ReportWindow::column(int number) const
{
    Column description;
    const int section = number - 1;
    const QHeaderView* header = m_grid->horizontalHeader();
    if (section < 0 || section >= header->count())
        return description;
    description.order = header->visualIndex(section) + 1;
    description.visible = !header->isSectionHidden(section);
    description.width = description.visible ? header->sectionSize(section) : 0;
    description.resizable = header->sectionResizeMode(section) != QHeaderView::Fixed;
    return description;
}

void ReportWindow::setColumn(int number, const GridDescription::Column& description)
{
    const int section = number - 1;
    QHeaderView* header = m_grid->horizontalHeader();
    if (section < 0 || section >= header->count())
        return;
    // moveSection() takes places on screen, not section numbers: a column shown third with order 1
    // moves from 2 to 0, and those between shift by one. An order out of range leaves the column
    // where it is.
    if (description.order >= 1 && description.order <= header->count())
        header->moveSection(header->visualIndex(section), description.order - 1);
    header->setSectionHidden(section, !description.visible);
    // column() reports width 0 for a hidden column; such a width is skipped so the header keeps
    // the one it has.
    if (description.visible && description.width > 0)
        header->resizeSection(section, description.width);
    header->setSectionResizeMode(section, description.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps a handled key from the grid. Keys not handled here pass on, so the
        // grid can still use them to move its selection.
        if (KeyPress(key->key(), key->modifiers()))
            return true;
    }
    return MdiWindow::eventFilter(watched, event);
}
