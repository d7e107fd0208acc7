/*
 * Reads and sets a window's geometry and state through frame(), which is worked out afresh at each
 * call. The window is held by a QPointer, so after it is destroyed the getters answer 0 or Normal
 * and the setters do nothing.
 */
#include "ui/controls/windowbinding.h"

#include <QMdiSubWindow>

WindowBinding::WindowBinding(QWidget* window, const QString& clsid, const QString& comment)
    : m_window(window), m_clsid(clsid), m_comment(comment)
{
}

QWidget* WindowBinding::frame() const
{
    if (!m_window)
        return nullptr;
    // Inside an MDI area the window fills its QMdiSubWindow, and only that frame's position says
    // where it stands.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()))
        return sub;
    return m_window;
}

int WindowBinding::top() const { return frame() ? frame()->geometry().top() : 0; }
int WindowBinding::left() const { return frame() ? frame()->geometry().left() : 0; }
int WindowBinding::height() const { return frame() ? frame()->height() : 0; }
int WindowBinding::width() const { return frame() ? frame()->width() : 0; }

int WindowBinding::state() const
{
    if (!frame())
        return Normal;
    const Qt::WindowStates s = frame()->windowState();
    // Qt can hold both flags at once, and then minimised wins.
    return s & Qt::WindowMinimized ? Minimised : s & Qt::WindowMaximized ? Maximised : Normal;
}

// Equal minimum and maximum sizes are what setFixedSize leaves behind.
bool WindowBinding::isSizable() const { return frame() && frame()->minimumSize() != frame()->maximumSize(); }

void WindowBinding::setPosition(int top, int left)
{
    if (frame())
        frame()->move(left, top);
}

void WindowBinding::setSize(int height, int width)
{
    if (frame())
        frame()->resize(width, height);
}

void WindowBinding::setState(int state)
{
    if (!frame())
        return;
    frame()->setWindowState(state == Minimised       ? Qt::WindowMinimized
                                : state == Maximised ? Qt::WindowMaximized
                                                     : Qt::WindowNoState);
}
