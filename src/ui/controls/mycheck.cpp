/*
 * Gives a check box its starting caption, the shared look and no mark.
 */
#include "ui/controls/mycheck.h"

#include "ui/controls/controllook.h"

MyCheck::MyCheck(QWidget* parent) : QCheckBox(parent)
{
    setText(QStringLiteral("Check"));
    ControlLook::apply(this);
    setChecked(false);
}
