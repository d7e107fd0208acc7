/*
 * Exchanges the File menu's printing items for others for the lifetime of one object: the
 * constructor swaps, the destructor restores. swap() notes each removed action with the one that
 * followed it, and the destructor works from those notes. Menu and removed actions are held by
 * QPointer, since either may be destroyed before the restore.
 */
#include "ui/reports/reportmenu.h"

#include "ui/shell/interface.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

ReportMenu::ReportMenu(std::function<void()> printerSetup, std::function<void()> print)
{
    swap({{QStringLiteral("&Настройки принтера"), QKeySequence(), std::move(printerSetup)},
          {QStringLiteral("&Печать..."), QKeySequence(Qt::Key_F5), std::move(print)}});
}

ReportMenu::ReportMenu(const QList<Item>& items, const QList<Item>& viewItems)
{
    swap(items);
    if (!viewItems.isEmpty())
        addView(viewItems);
}

QList<ReportMenu::Item> ReportMenu::designerItems(std::function<void()> printerSetup, std::function<void()> preview,
                                                  std::function<void()> print)
{
    return {{QStringLiteral("&Настройки принтера"), QKeySequence(), std::move(printerSetup)},
            {QStringLiteral("&Предварительный просмотр"), QKeySequence(Qt::SHIFT | Qt::Key_F5), std::move(preview)},
            {QStringLiteral("&Печать..."), QKeySequence(Qt::Key_F5), std::move(print)}};
}

// The handler keeps its own copy of the callback, so the Item may go out of scope. An empty
// callback gives an action that does nothing.
QAction* ReportMenu::actionOf(const Item& item, QObject* parent)
{
    auto* action = new QAction(item.text, parent);
    action->setShortcut(item.key);
    QObject::connect(action, &QAction::triggered, parent, [run = item.run] {
        if (run)
            run();
    });
    return action;
}

void ReportMenu::swap(const QList<Item>& items)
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
        // Neighbours are noted before anything is removed, so a follower may itself be one of the
        // removed. With A, Print, Preview, B the notes are Print before Preview and Preview before
        // B; the reverse restore puts Preview before B, then Print before Preview.
        const QList<QAction*> actions = m_menu->actions();
        const qsizetype at = actions.indexOf(action);
        m_removed.append(Removed {action, at + 1 < actions.size() ? actions[at + 1] : nullptr});
    }
    // The new items go where the last removed one stood. Null, when nothing was removed or it was
    // the last item, makes insertActions() append.
    QAction* place = m_removed.isEmpty() ? nullptr : m_removed.back().before.data();
    for (const Removed& removed : m_removed)
        m_menu->removeAction(removed.action);
    for (const Item& item : items)
        m_added.append(actionOf(item, m_menu));
    m_menu->insertActions(place, m_added);
}

void ReportMenu::addView(const QList<Item>& items)
{
    InterFace* face = InterFace::current();
    MainWindow* window = face ? face->window() : nullptr;
    if (!window)
        return;
    m_view = new QMenu(QStringLiteral("&View"), window->menuBar());
    for (const Item& item : items)
        m_view->addAction(actionOf(item, m_view));
    window->menuBar()->addMenu(m_view);
}

ReportMenu::~ReportMenu()
{
    // The View pad goes with its menu.
    delete m_view.data();
    // The added actions are children of the menu, so if it is gone they are too and must not be
    // deleted again.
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
