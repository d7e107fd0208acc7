/*
 * Holds one fraction and derives both the bar's width and the caption from it at each painting.
 * setValue() is the only way in and rejects anything outside 0 to 1, which keeps the bar within
 * the control.
 */
#include "ui/controls/progresscontrol.h"

#include "core/picture.h"
#include "ui/controls/controllook.h"

#include <QPainter>

ProgressControl::ProgressControl(QWidget* parent) : QWidget(parent)
{
    QFont font = ControlLook::programFont();
    font.setBold(true);
    setFont(font);
    resize(200, 20);
}

bool ProgressControl::setValue(const Value& value)
{
    if (!value.isNumeric())
        return false;
    const Decimal d = value.toDecimal();
    if (d < Decimal::fromInt(0) || d > Decimal::fromInt(1))
        return false;
    m_value = value;
    update();
    return true;
}

// Measured on width() - 1: a control 201 pixels wide with the value 0.25 has a bar of 50.
int ProgressControl::barWidth() const { return int((Decimal::fromInt(width() - 1) * m_value.toDecimal()).toInt64()); }

QString ProgressControl::caption() const
{
    // The fraction is scaled to a percentage first: 0.25 is formatted as 25.
    return Picture::transform(Value(m_value.toDecimal() * Decimal::fromInt(100)), QStringLiteral("999%")).trimmed();
}

void ProgressControl::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void ProgressControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(0, 0, barWidth(), height() - 1);
    painter.fillRect(bar, palette().color(QPalette::Highlight));
    // The caption in two colours, split at the bar's edge, so it reads on both parts.
    painter.setPen(palette().color(QPalette::WindowText));
    // QRect::right() is the last column inside the bar, so a bar 50 wide ends at 49 and this clip
    // starts at 50. Both captions are laid out in the same rect(), so the two halves meet exactly.
    painter.setClipRect(QRect(bar.right() + 1, 0, width(), height()));
    painter.drawText(rect(), Qt::AlignCenter, caption());
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setClipRect(bar);
    painter.drawText(rect(), Qt::AlignCenter, caption());
    painter.setClipping(false);
    if (m_borderWidth == 0) {
        painter.setPen(palette().color(QPalette::Dark));
        // The outline falls one pixel beyond the rectangle's width and height, so the rectangle is
        // shrunk by one to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
