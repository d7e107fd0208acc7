/*
 * Shows one date as a centred day number in a given colour and reports left-button clicks together
 * with that date.
 */
#include "ui/controls/daycell.h"

#include "ui/controls/controllook.h"

#include <QMouseEvent>

DayCell::DayCell(QWidget* parent) : QLabel(parent)
{
    setFont(ControlLook::programFont());
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DayCell::setDate(const QDate& date, const QColor& colour)
{
    m_date = date;
    // The number is padded to two characters, so day 5 is written with a leading blank.
    setText(QStringLiteral("%1").arg(date.day(), 2));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void DayCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked(m_date);
}

void DayCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a press before the double click, so a listener gets clicked first and
    // doubleClicked after it.
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(m_date);
}
