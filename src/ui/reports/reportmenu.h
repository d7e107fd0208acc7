// ReportMenu: while a preview or the designer is open, the File menu's print setup, print,
// preview and form items give way to the open window's own; restored when it goes.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;

class ReportMenu {
public:
    struct Item {
        QString text;   // with "&" before its hot key
        QKeySequence key;
        std::function<void()> run;
    };

    // The preview's two: printer setup and print (F5). Swaps at once; does nothing
    // without a main menu.
    ReportMenu(std::function<void()> printerSetup, std::function<void()> print);
    // The given items in place of the four; with `viewItems`, a "View" pad of them is
    // added to the main menu as well.
    explicit ReportMenu(const QList<Item>& items, const QList<Item>& viewItems = {});
    ~ReportMenu();
    ReportMenu(const ReportMenu&) = delete;
    ReportMenu& operator=(const ReportMenu&) = delete;

    // The items shown in place of the four, for tests.
    const QList<QAction*>& added() const { return m_added; }
    // The View pad's menu while it is shown; null without one.
    QMenu* viewMenu() const { return m_view; }

    // The designer's items, in this order: printer setup, preview (Shift+F5), print (F5).
    static QList<Item> designerItems(std::function<void()> printerSetup, std::function<void()> preview,
                                     std::function<void()> print);

private:
    struct Removed {
        QPointer<QAction> action;
        QPointer<QAction> before;   // the item it stood before; null: the end of the menu
    };
    void swap(const QList<Item>& items);
    void addView(const QList<Item>& items);
    static QAction* actionOf(const Item& item, QObject* parent);

    QPointer<QMenu> m_menu;
    QList<Removed> m_removed;
    QList<QAction*> m_added;
    QPointer<QMenu> m_view;
};
