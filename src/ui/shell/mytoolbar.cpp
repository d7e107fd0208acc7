/*
 * A toolbar whose controls are addressed by name, upper and lower case being equal. The name is
 * kept on the button and on the action that holds it: button() looks at the widgets, while
 * presence, visibility and the list of names go by the actions, which covers separators too.
 */
#include "ui/shell/mytoolbar.h"

#include "ui/shell/toolbarbutton.h"

#include <QAction>
#include <QMouseEvent>

MyToolBar::MyToolBar(QWidget* parent) : QToolBar(QStringLiteral("Панель управления"), parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::PreventContextMenu);
}

ToolBarButton* MyToolBar::button(const QString& name) const
{
    for (QAction* action : actions()) {
        if (auto* button = qobject_cast<ToolBarButton*>(widgetForAction(action));
            button && button->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

bool MyToolBar::hasControl(const QString& name) const
{
    for (QAction* action : actions()) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ToolBarButton* MyToolBar::addButton(const QString& name)
{
    auto* button = new ToolBarButton(name, this);
    QAction* action = addWidget(button);
    // addWidget() makes an action without a name; hasControl() and setButtonVisible() would not
    // find the button without this.
    action->setObjectName(name);
    return button;
}

void MyToolBar::addSeparatorNamed(const QString& name)
{
    QAction* separator = addSeparator();
    separator->setObjectName(name);
}

void MyToolBar::setButtonVisible(const QString& name, bool visible)
{
    for (QAction* action : actions()) {
        // Visibility is set on the action because the toolbar lays out its widgets by it. The loop
        // goes on after a match, so controls sharing a name change together.
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0)
            action->setVisible(visible);
    }
}

void MyToolBar::Enable()
{
    for (QAction* action : actions()) {
        if (QWidget* widget = widgetForAction(action))
            widget->setEnabled(true);
    }
}

void MyToolBar::Disable()
{
    for (QAction* action : actions()) {
        if (QWidget* widget = widgetForAction(action))
            widget->setEnabled(false);
    }
}

void MyToolBar::Clear() { clear(); }

QStringList MyToolBar::controlNames() const
{
    QStringList names;
    for (QAction* action : actions())
        names << action->objectName();
    return names;
}

// Accepted here, the click does not travel on to the parent widget.
void MyToolBar::mousePressEvent(QMouseEvent* event) { event->accept(); }

void MyToolBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
