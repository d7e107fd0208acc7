/*
 * A check box that starts unchecked, with the shared control look.
 */
#include "ui/mycheck.h"

#include "ui/controllook.h"

MyCheck::MyCheck(QWidget* parent) : QCheckBox(parent)
{
    setText(QStringLiteral("Check"));
    ControlLook::apply(this);
    setChecked(false);
}
