// ReportMenu: while a preview is open, the File menu's print setup, print, preview and
// form items give way to the preview's own printer setup and print; restored when it goes.
#pragma once

#include <QList>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;

class ReportMenu {
public:
    // Swaps the items at once; does nothing without a main menu.
    ReportMenu(std::function<void()> printerSetup, std::function<void()> print);
    ~ReportMenu();
    ReportMenu(const ReportMenu&) = delete;
    ReportMenu& operator=(const ReportMenu&) = delete;

    // The items shown in place of the four, for tests.
    const QList<QAction*>& added() const { return m_added; }

private:
    struct Removed {
        QPointer<QAction> action;
        QPointer<QAction> before;   // the item it stood before; null: the end of the menu
    };
    QPointer<QMenu> m_menu;
    QList<Removed> m_removed;
    QList<QAction*> m_added;
};
