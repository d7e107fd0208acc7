/*
 * Sets up a combo box with typing turned off and the shared look.
 */
#include "ui/controls/mycombo.h"

#include "ui/controls/controllook.h"

MyCombo::MyCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    ControlLook::apply(this);
}
