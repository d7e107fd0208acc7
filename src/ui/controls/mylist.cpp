/*
 * Gets its look from ControlLook::apply(), with one blank as status text.
 */
#include "ui/controls/mylist.h"

#include "ui/controls/controllook.h"

MyList::MyList(QWidget* parent) : QListWidget(parent) { ControlLook::apply(this, QStringLiteral(" ")); }
