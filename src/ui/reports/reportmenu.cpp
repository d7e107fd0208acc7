#include "ui/reports/reportmenu.h"

#include "ui/shell/interface.h"

#include <QAction>
#include <QMenu>

ReportMenu::ReportMenu(std::function<void()> printerSetup, std::function<void()> print)
{
    InterFace* face = InterFace::current();
    m_menu = face ? face->popupMenu(QStringLiteral("File")) : nullptr;
    if (!m_menu)
        return;
    // The items of operations 25, 20, 21 and 24, in the menu's order.
    for (const char* name : {"PrintSetup", "Print", "Preview", "PrintModify"}) {
        QAction* action = face->menuAction(QString::fromLatin1(name));
        if (!action || !m_menu->actions().contains(action))
            continue;
        const QList<QAction*> actions = m_menu->actions();
        const qsizetype at = actions.indexOf(action);
        m_removed.append(Removed {action, at + 1 < actions.size() ? actions[at + 1] : nullptr});
    }
    QAction* place = m_removed.isEmpty() ? nullptr : m_removed.back().before.data();
    for (const Removed& removed : m_removed)
        m_menu->removeAction(removed.action);
    auto* setup = new QAction(QStringLiteral("&Настройки принтера"), m_menu);
    QObject::connect(setup, &QAction::triggered, m_menu, [printerSetup] { printerSetup(); });
    auto* printing = new QAction(QStringLiteral("&Печать..."), m_menu);
    printing->setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(printing, &QAction::triggered, m_menu, [print] { print(); });
    m_added = {setup, printing};
    m_menu->insertActions(place, m_added);
}

ReportMenu::~ReportMenu()
{
    if (!m_menu)
        return;
    for (QAction* action : m_added) {
        m_menu->removeAction(action);
        delete action;
    }
    // Back in reverse, each before the item that followed it.
    for (qsizetype i = m_removed.size() - 1; i >= 0; --i) {
        const Removed& removed = m_removed[i];
        if (removed.action)
            m_menu->insertAction(removed.before, removed.action);
    }
}
