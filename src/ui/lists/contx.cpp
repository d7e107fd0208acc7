/*
 * Wraps a DualData in a sunken frame and, on each resize, refits it one pixel inside the edges,
 * with its size never below zero.
 */
#include "ui/lists/contx.h"

#include "ui/lists/dualdata.h"

#include <QResizeEvent>

ContX::ContX(QWidget* parent, const QString& name) : QFrame(parent), m_data(new DualData(this))
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

MyGrid* ContX::grid() const { return m_data->grid(); }

void ContX::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_data->setGeometry(1, 1, qMax(0, width() - 2), qMax(0, height() - 2));
}
