/*
 * Sets up the button that Enter presses by default in a dialog; its click closes the window unless
 * that was turned off.
 */
#include "ui/controls/cmdok.h"

#include "ui/controls/controllook.h"

CmdOk::CmdOk(QWidget* parent, const QString& statusText) : QPushButton(parent)
{
    setText(ControlLook::hotKeyText(QStringLiteral("\\<Готово")));
    ControlLook::apply(this, statusText);
    setDefault(true);
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_closes)
            window()->close();
    });
}
