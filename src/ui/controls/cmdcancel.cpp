/*
 * Sets up a cancel button that answers to a click or Esc and then closes its window.
 */
#include "ui/controls/cmdcancel.h"

#include "ui/controls/controllook.h"

#include <QKeySequence>
#include <QShortcut>

CmdCancel::CmdCancel(QWidget* parent, const QString& statusText) : QPushButton(parent)
{
    setText(ControlLook::hotKeyText(QStringLiteral("\\<Отмена")));
    ControlLook::apply(this, statusText);
    // Keeps Enter in a dialog from pressing cancel merely because it has the focus.
    setAutoDefault(false);
    // Esc presses the button wherever the focus is in its window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QPushButton::click);
    // m_closes is read at click time, so it can be changed after construction.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_closes)
            window()->close();
    });
}
