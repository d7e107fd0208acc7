#include "ui/shell/workingwindow.h"

#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QToolBar>

namespace {

WorkingWindow*& instance()
{
    static WorkingWindow* tracker = nullptr;
    return tracker;
}

}   // namespace

WorkingWindow::WorkingWindow(MainWindow* mainWindow) : QObject(mainWindow), m_main(mainWindow), m_window(mainWindow)
{
    instance() = this;
    qApp->installEventFilter(this);
}

WorkingWindow::~WorkingWindow()
{
    if (instance() == this)
        instance() = nullptr;
}

WorkingWindow* WorkingWindow::current() { return instance(); }

QWidget* WorkingWindow::window() const
{
    if (m_window && m_window->isVisible())
        return m_window;
    return m_main;
}

void WorkingWindow::setWindow(QWidget* window)
{
    if (!window || window == m_window.data())
        return;
    m_window = window;
    Q_EMIT changed();
}

bool WorkingWindow::isWorkWindow(const QWidget* window)
{
    if (!window || !window->isWindow())
        return false;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    // Modal dialogs lead the interface while they are up, and give it back when they go.
    return !window->isModal();
}

bool WorkingWindow::isCommandBar(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != m_main.data(); w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w))
            return true;
    }
    return false;
}

void WorkingWindow::activated(QWidget* window)
{
    if (!isWorkWindow(window))
        return;
    // The main window comes forward when its menu bar or toolbar is clicked: the window
    // worked in stays the same until the clerk works in the main window itself.
    if (window == m_main.data() && m_window && m_window->isVisible())
        return;
    setWindow(window);
}

void WorkingWindow::usedMainWindow(QWidget* widget)
{
    if (widget->window() == m_main.data() && !isCommandBar(widget))
        setWindow(m_main);
}

bool WorkingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (widget->isWindow())
            activated(widget);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::ShortcutOverride:
        // A click or a key in the main window's own area (its lists) makes it the one worked in.
        usedMainWindow(widget);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
