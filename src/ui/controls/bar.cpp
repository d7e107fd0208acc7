/*
 * Paints a one-pixel frame along the widget's edges in the palette's dark and light colours, and
 * repaints when the effect changes.
 */
#include "ui/controls/bar.h"

#include <QPainter>
#include <QPalette>

Bar::Bar(QWidget* parent) : QWidget(parent) { resize(100, parent ? parent->height() : 19); }

void Bar::setEffect(int effect)
{
    m_effect = effect;
    update();
}

void Bar::paintEvent(QPaintEvent*)
{
    if (m_effect != Sunken && m_effect != Raised)
        return;
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Dark at the top left looks sunken, light there looks raised.
    const QColor topLeft = m_effect == Sunken ? shadow : light;
    const QColor bottomRight = m_effect == Sunken ? light : shadow;
    // The last pixel is size minus one: a width of 100 puts the right line at x = 99.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.setPen(bottomRight);
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
}
