/*
 * A push button with a default caption and the shared look.
 */
#include "ui/mycmd.h"

#include "ui/controllook.h"

MyCmd::MyCmd(QWidget* parent) : QPushButton(parent)
{
    setText(QStringLiteral("Кнопка"));
    ControlLook::apply(this, QStringLiteral(" "));
}
