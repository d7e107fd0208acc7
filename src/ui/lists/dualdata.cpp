/*
 * Hands a column definition on in a fixed order, the relation to the linker and then the columns
 * to the grid, and keeps the grid fitted to its container.
 */
#include "ui/lists/dualdata.h"

#include "documents/gridcolumn.h"
#include "ui/lists/mygrid.h"

#include <QResizeEvent>

DualData::DualData(QWidget* parent) : QWidget(parent), m_grid(new MyGrid(this))
{
    setObjectName(QStringLiteral("DualData"));
}

void DualData::applyGridDefinition(const QVariant& definition)
{
    if (!definition.canConvert<GridDefinition>())
        return;
    const GridDefinition grid = definition.value<GridDefinition>();
    if (m_linker && !grid.relation.isEmpty())
        m_linker(grid);
    m_grid->applyGridDefinition(definition);
}

// A container of 300 by 200 pixels gives a grid of 302 by 202, unless the grid reports noresize().
void DualData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The grid's border lies just outside its container.
    if (!m_grid->noresize())
        m_grid->setGeometry(-1, -1, width() + 2, height() + 2);
}
