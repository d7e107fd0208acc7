/*
 * Stores each item's number in its action; show() blocks until the menu closes, then keeps and
 * returns the number of the chosen action. Items should be numbered from 1, since 0 means no
 * choice.
 */
#include "ui/controls/numberedmenu.h"

#include "ui/controls/controllook.h"

#include <QCursor>

NumberedMenu::NumberedMenu(QWidget* parent) : QObject(parent), m_menu(new QMenu(parent)) {}

NumberedMenu::~NumberedMenu() { delete m_menu; }

void NumberedMenu::addItem(int index, const QString& prompt, bool checked, bool disabled)
{
    if (prompt.startsWith(QChar('-')) || prompt.startsWith(QStringLiteral("\\-"))) {
        m_menu->addSeparator();
        return;
    }
    QString text = prompt;
    // Qt menus have no columns; the column break keeps only its text.
    const int bar = text.indexOf(QChar('|'));
    // For "|Text" bar is 0 and for "\|Text" it is 1, so bar + 1 skips the whole mark. A '|'
    // further inside the prompt stays.
    if (text.startsWith(QChar('|')) || text.startsWith(QStringLiteral("\\|")))
        text = text.mid(bar + 1);
    QAction* action = m_menu->addAction(ControlLook::hotKeyText(text));
    action->setData(index);
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled(!disabled);
}

int NumberedMenu::show(std::optional<QPoint> at)
{
    QAction* chosen = m_menu->exec(at.value_or(QCursor::pos()));
    m_bar = chosen ? chosen->data().toInt() : 0;
    return m_bar;
}
