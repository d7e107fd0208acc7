/*
 * Sets up a flat, row-selecting tree widget in the program font that empties the status line when
 * it gets the focus.
 */
#include "ui/controls/listviewcontrol.h"

#include "app/userinterface.h"
#include "ui/controls/controllook.h"

ListViewControl::ListViewControl(QWidget* parent) : QTreeWidget(parent)
{
    setFont(ControlLook::programFont());
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    // The selection keeps its colour when the list loses the focus.
    QPalette p = palette();
    // Both the background and the text colour are copied from the active group; changing just one
    // could leave the selected text hard to read.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void ListViewControl::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // Without this the line would keep the text of the control that had the focus before.
    if (UserInterface* ui = UserInterface::current())
        ui->notify(QString());
}
