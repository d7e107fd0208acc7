/*
 * Fits the grid into the window less the status bar's height, then raises the bar so that it lies
 * above the grid, which overhangs the window's edges.
 */
#include "ui/lists/statusbarview.h"

#include "ui/controls/statusbar.h"
#include "ui/lists/mygrid.h"

StatusBarView::StatusBarView(QMdiArea* area, QWidget* parent) : View(area, parent), m_statusbar(new StatusBar(this))
{
    m_statusbar->setObjectName(QStringLiteral("statusbar"));
}

void StatusBarView::layoutGrid()
{
    if (!grid()->noresize())
        grid()->setGeometry(-1, -1, QWidget::width() + 2, QWidget::height() + 2 - StatusBar::kHeight);
    m_statusbar->layoutPanels();
    m_statusbar->raise();
}
