#include "ui/reports/reportwindow.h"

#include "engine/tempcursor.h"
#include "reports/report.h"
#include "ui/reports/reportmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

ReportWindow::ReportWindow(Report& report, QWidget* parent)
    : QWidget(parent), m_report(&report), m_grid(new QTableView(this)), m_model(new ReportModel(report, this))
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
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->resizeColumnsToContents();
    m_grid->installEventFilter(this);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    resize(760, 420);
}

ReportWindow::~ReportWindow() = default;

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

void ReportWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(m_grid->currentIndex().row());
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openRow(m_grid->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
