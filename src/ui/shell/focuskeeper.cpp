#include "ui/shell/focuskeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget* mainWindow) : QObject(mainWindow), m_window(mainWindow) {}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (widget->isWindow())
            m_lastActive = widget;
        break;
    case QEvent::MouseButtonPress:
        // A click works in the window even before the desktop reports it active.
        if (widget->window()->windowType() != Qt::Popup)
            m_lastActive = widget->window();
        break;
    case QEvent::Hide:
        if (widget->isWindow() && widget == m_lastActive.data() && widget != m_window.data()) {
            // By now the closed window is no longer the active one, and no other is yet.
            QPointer<QWidget> below = widget->parentWidget() ? widget->parentWidget()->window() : m_window.data();
            QTimer::singleShot(kGraceMs, this, [this, below] { reclaim(below); });
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::reclaim(QPointer<QWidget> below)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;   // the desktop, or the user, has chosen a window
    QWidget* window = below && below->isVisible() ? below.data() : m_window.data();
    if (window && window->isVisible())
        window->activateWindow();
}
