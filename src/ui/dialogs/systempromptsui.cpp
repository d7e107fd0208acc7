/*
 * Forwards questions and messages to the user interface and notes Escape through an event filter
 * on the whole application. A waiting caller pairs processEvents(), which lets key presses reach
 * the filter, with escapePressed(), which reports the flag and clears it. Without an interface the
 * calls give fixed answers or do nothing.
 */
#include "ui/dialogs/systempromptsui.h"

#include "app/userinterface.h"

#include <QApplication>
#include <QKeyEvent>

SystemPromptsUi::SystemPromptsUi(UserInterface* ui) : m_ui(ui) { qApp->installEventFilter(this); }

SystemPromptsUi::~SystemPromptsUi()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

int SystemPromptsUi::messageBox(const QString& text, int code, const QString& title)
{
    // The answer is about the Escape seen so far; a new one must come after it.
    m_escape = false;
    return m_ui ? m_ui->messageBox(text, code, title) : 1;
}

QString SystemPromptsUi::mainCaption() const { return m_ui ? m_ui->mainCaption() : QString(); }

void SystemPromptsUi::showInfo(const QString& text)
{
    if (m_ui)
        m_ui->showInfo(text);
}

void SystemPromptsUi::hideInfo()
{
    if (m_ui)
        m_ui->hideInfo();
}

bool SystemPromptsUi::escapePressed()
{
    const bool pressed = m_escape;
    m_escape = false;
    return pressed;
}

bool SystemPromptsUi::shiftHeld() const { return m_ui && (m_ui->keyboardModifiers() & Qt::ShiftModifier); }

QString SystemPromptsUi::askPassword(const QString& prompt, const QString& title)
{
    return m_ui ? m_ui->askPassword(prompt, title) : QString();
}

void SystemPromptsUi::processEvents() { QCoreApplication::processEvents(); }

bool SystemPromptsUi::eventFilter(QObject* watched, QEvent* event)
{
    // Escape is noted but not consumed, so its receiver still gets it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escape = true;
    return QObject::eventFilter(watched, event);
}
