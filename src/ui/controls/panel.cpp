/*
 * Lays a text label inside a sunken bar, keeps it inset on every resize, and turns left-button
 * events into signals that carry the panel's index.
 */
#include "ui/controls/panel.h"

#include "ui/controls/controllook.h"

#include <QLabel>
#include <QMouseEvent>

Panel::Panel(QWidget* parent) : Bar(parent), m_text(new QLabel(this))
{
    setEffect(Sunken);
    m_text->setFont(ControlLook::programFont());
    // Clicks on the text count as clicks on the panel.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Panel::setText(const QString& text) { m_text->setText(text); }

void Panel::setAlignment(int alignment)
{
    const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignRight
        : alignment == 2                            ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    m_text->setAlignment(horizontal | Qt::AlignVCenter);
}

void Panel::resizeEvent(QResizeEvent* event)
{
    Bar::resizeEvent(event);
    // Leaves 4 pixels at each side and 3 above and below: a 100 by 19 panel gets a 92 by 13 label.
    // qMax keeps tiny panels from giving negative sizes.
    m_text->setGeometry(4, 3, qMax(0, width() - 8), qMax(0, height() - 6));
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    // A button pressed here but released outside the panel is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_index);
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(m_index);
}
