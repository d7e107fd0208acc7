/*
 * A drop-down list without free text entry, in the shared look.
 */
#include "ui/mycombo.h"

#include "ui/controllook.h"

MyCombo::MyCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    ControlLook::apply(this);
}
