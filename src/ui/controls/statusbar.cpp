/*
 * Holds numbered panels along the bottom of a container. addPanel() first places them from left to
 * right at m_next; layoutPanels() later rearranges them from the right edge, and the event filter
 * calls it on resizes and window state changes. Clicks on the panels are passed on as the bar's
 * own signals.
 */
#include "ui/controls/statusbar.h"

#include "ui/controls/panel.h"

#include <QEvent>
#include <QSizeGrip>

StatusBar::StatusBar(QWidget* container) : QWidget(container), m_grip(new QSizeGrip(this))
{
    setObjectName(QStringLiteral("statusbar"));
    setGeometry(0, container->height() - kHeight, container->width() - 1, kHeight);
    // The container reports its resizes and the window its state changes. If they are the same
    // object, the second call does not make the filter run twice.
    container->installEventFilter(this);
    window()->installEventFilter(this);
    // Hidden until layoutPanels() checks whether the window can be resized.
    m_grip->hide();
}

Panel* StatusBar::panel(int index) const
{
    return index >= 1 && index <= m_panels.size() ? m_panels[index - 1] : nullptr;
}

Panel* StatusBar::addPanel(int index, const QString& text, int width, int alignment)
{
    if (index <= 0)
        index = int(m_panels.size()) + 1;
    Panel* p = panel(index);
    if (!p) {
        // Index 4 after a single panel adds three null slots; the new panel takes the last one,
        // and the others remain gaps.
        while (m_panels.size() < index)
            m_panels.append(nullptr);
        p = new Panel(this);
        p->setIndex(index);
        m_panels[index - 1] = p;
        connect(p, &Panel::clicked, this, &StatusBar::clicked);
        connect(p, &Panel::doubleClicked, this, &StatusBar::doubleClicked);
    }
    p->setGeometry(m_next, 0, width, height());
    p->setText(text);
    p->setAlignment(alignment);
    m_next += width;
    p->show();
    m_grip->raise();
    return p;
}

void StatusBar::layoutPanels()
{
    QWidget* container = parentWidget();
    setGeometry(0, container->height() - height(), container->width() - 1, height());
    int free = width();
    // In a bar 500 wide, panels 2 and 3 of widths 100 and 80 go to 320 and 420, and panel 1 gets
    // the remaining 320.
    for (int i = int(m_panels.size()); i >= 2; --i) {
        Panel* p = m_panels[i - 1];
        if (!p)
            continue;
        free -= p->width();
        p->setGeometry(free, 0, p->width(), height());
    }
    if (Panel* first = panel(1))
        first->setGeometry(0, 0, free > 0 ? free : kLeastFirstWidth, height());
    placeGrip();
}

bool StatusBar::gripWanted() const
{
    const QWidget* w = window();
    const bool normal = !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // Equal minimum and maximum sizes mean a fixed window, where a grip would do nothing.
    const bool sizable = w->minimumSize() != w->maximumSize();
    return normal && sizable && w != this;
}

void StatusBar::placeGrip()
{
    const QSize hint = m_grip->sizeHint();
    m_grip->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(), hint.height());
    m_grip->setVisible(gripWanted());
    m_grip->raise();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // A state change counts even without a resize, because it decides whether the grip is shown.
    if ((watched == parentWidget() && event->type() == QEvent::Resize) || event->type() == QEvent::WindowStateChange)
        layoutPanels();
    return QWidget::eventFilter(watched, event);
}
