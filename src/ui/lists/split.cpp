/*
 * Moves a bar by mouse between press and release, widening it by two pixels meanwhile. The release
 * callback runs last, when the bar has its normal width and dragging() is already false.
 */
#include "ui/lists/split.h"

#include <QMouseEvent>
#include <QPainter>

Split::Split(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("split"));
    setCursor(Qt::SplitHCursor);
    setGeometry(kStart, 0, kWidth, parent ? parent->height() : 0);
}

void Split::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    resize(kWidth + 2, height());
    // Pressed at 121 with the bar at 120, the grip is -1, so a mouse at 200 puts the bar at 199
    // and it does not jump.
    m_grip = x() - mapToParent(event->position().toPoint()).x();
    raise();
    update();
}

void Split::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || !parentWidget())
        return;
    const int mouse = mapToParent(event->position().toPoint()).x();
    // In a window 600 wide with a limit of 80, the bar follows the mouse from 81 to 519 and
    // otherwise stays put.
    if (mouse > m_limit && mouse < parentWidget()->width() - m_limit)
        move(mouse + m_grip, y());
}

void Split::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    resize(kWidth, height());
    update();
    if (m_released)
        m_released();
}

void Split::paintEvent(QPaintEvent*)
{
    // While dragged the bar is drawn dark over the panes, so that its place is plain to see.
    QPainter painter(this);
    painter.fillRect(rect(), m_dragging ? palette().color(QPalette::Dark) : palette().color(QPalette::Window));
}
