/*
 * A list widget that takes on the shared control look.
 */
#include "ui/mylist.h"

#include "ui/controllook.h"

MyList::MyList(QWidget* parent) : QListWidget(parent)
{
    ControlLook::apply(this, QStringLiteral(" "));
}
