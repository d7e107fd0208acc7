/*
 * Gives a button its starting caption and a status text that clears the line on focus.
 */
#include "ui/controls/mycmd.h"

#include "ui/controls/controllook.h"

MyCmd::MyCmd(QWidget* parent) : QPushButton(parent)
{
    setText(QStringLiteral("Кнопка"));
    ControlLook::apply(this, QStringLiteral(" "));
}
