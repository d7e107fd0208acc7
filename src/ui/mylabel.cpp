/*
 * A word-wrapping label in the program's common font.
 */
#include "ui/mylabel.h"

#include "ui/controllook.h"

MyLabel::MyLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setFont(ControlLook::programFont());
}
