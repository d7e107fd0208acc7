// DebugMenu: the "Debug" title that Alt+F11 adds to the main menu: the run-time's debugging
// commands that Qt can offer, the command window, and the memory in use, refreshed on opening.
#pragma once

#include "ui/dialogs/commandwindow.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;

class DebugMenu : public QObject {
    Q_OBJECT
public:
    explicit DebugMenu(QMainWindow* window);

    // Adds the title once; later calls do nothing.
    void add();
    QMenu* menu() const { return m_menu; }
    CommandWindow* commandWindow();
    void refreshMemory();
    static QString memoryText();

private:
    QMainWindow* m_window;
    QPointer<QMenu> m_menu;
    QAction* m_memory = nullptr;
    QPointer<CommandWindow> m_command;
};
