/*
 * Turns on word wrapping and takes the shared program font at construction.
 */
#include "ui/controls/mylabel.h"

#include "ui/controls/controllook.h"

MyLabel::MyLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setFont(ControlLook::programFont());
}
