/*
 * Builds the wait window and hands it to the caller, whose pointer keeps it alive.
 */
#include "ui/dialogs/waitwindow.h"

#include "ui/controls/busyanimation.h"

WaitWindow::WaitWindow(QWidget* parent) : InfoWindow(parent), m_animation(new BusyAnimation(this))
{
    m_animation->setGeometry(0, 0, 32, 32);
    setTextLeft(40);
}

std::unique_ptr<WaitWindow> WaitWindow::wait(const QString& text)
{
    auto window = std::make_unique<WaitWindow>();
    window->setText(text.isEmpty() ? QStringLiteral("Немного подождите ...") : text);
    window->animation()->play();
    window->show();
    // Paints at once, since the caller's work may hold up the event loop.
    window->repaint();
    return window;
}
