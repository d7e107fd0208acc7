// InterFace: the menus, i.e. the menu bar and toolbar built from one table of Face items, and
// the interface state each active window sets to enable them; dialogs go through UserInterface.
#pragma once

#include "core/value.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/mytoolbar.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class DocumentForm;
class Face;
class QAction;
class QKeyEvent;
class QMenu;

class InterFace : public QObject {
    Q_OBJECT
    Q_PROPERTY(int state READ state WRITE setStateValue)
    Q_PROPERTY(bool lock READ lock WRITE setLock)
public:
    // The platform's own items carry negative commands and no selection handler of ours.
    enum Standard {
        StdCopy = -101,
        StdPaste = -102,
        StdCut = -103,
        StdUndo = -104,
        StdSelectAll = -105,
        StdNextWindow = -201,
        StdArrange = -202,
        StdCascade = -203,
        StdZoom = -204
    };
    enum Bits { Base = 1, ListWindow = 2, DocumentWindow = 4, Modal = 8 };

    InterFace(MainWindow* window, QObject* parent = nullptr);
    ~InterFace() override;

    // The interface of the running program, or null.
    static InterFace* current();

    int state() const { return m_state; }
    void setStateValue(int state) { m_state = state; }
    bool lock() const { return m_lock; }
    void setLock(bool lock) { m_lock = lock; }
    MainWindow* window() const { return m_window; }
    MyToolBar* ToolBar() const { return m_toolbar; }

    Face* Add(int type, const QString& name, const QString& parent, const Value& prompt = Value(),
              const Value& key = Value(), const Value& command = Value(), const Value& picture = Value(),
              const Value& status = Value(), const Value& tool = Value(), const Value& mask = Value());
    // Moves an item (added last) before another, as the Reports pad goes before the Window pad.
    void moveBefore(const QString& name, const QString& before);
    Face* item(const QString& name) const;
    const QList<Face*>& items() const { return m_items; }

    Q_INVOKABLE void Show(const QString& popup = QString());
    Q_INVOKABLE int FreeBar(const QString& popup) const;
    Q_INVOKABLE void SetState(bool viewEnable = false);
    Q_INVOKABLE void MainMenu(const QString& name);
    void ActivateForm(QObject* window, int state = 0);
    void DeactivateForm(QObject* window = nullptr);
    Q_INVOKABLE Value DoObj(const QString& method);

    // Where numeric commands go (default: the kernel's Shell), what Quit runs (default:
    // the application's Shutdown) and the program's text commands by name.
    void setShell(std::function<void(int)> shell) { m_shell = std::move(shell); }
    void setShutdown(std::function<void()> shutdown) { m_shutdown = std::move(shutdown); }
    void setCommand(const QString& name, std::function<void()> action);
    // Runs an item's command on the window worked in; a document window's edits are
    // written into its document first. A command not built yet says so in one line.
    void run(const Value& command);
    static QString notBuiltText(const QString& prompt);

    // Keeps the state in step with the active window of the main window and with modal
    // dialogs; windows may still call ActivateForm themselves.
    void follow();
    // A key pressed in another keyboard layout, as the Latin key on the same place; true
    // when it was an item's key and the item ran.
    bool triggerLayoutKey(int key, Qt::KeyboardModifiers modifiers);
    // A key pressed in `window`: when it is the document window the state follows and the
    // key is that of an available document command of the menu, runs it and answers true.
    bool triggerDocumentKey(QWidget* window, const QKeySequence& keys);
    // The Latin key that the Russian layout puts this letter on; 0 for other keys.
    static int latinKeyOf(int key);

    // The menu entry and the popup of an item, for tests and for the other windows.
    QAction* menuAction(const QString& name) const;
    QMenu* popupMenu(const QString& popup) const;
    // The window the state was last computed for.
    QObject* activeObject() const { return m_active; }

    // Used by Face when a field changes.
    void applyEnable(Face* face);
    void applyVisible(Face* face);
    void applyCheck(Face* face);

private:
    void showItem(Face* face, const QString& popup);
    void showPad(Face* face);
    void showPopup(Face* face);
    void showBar(Face* face);
    void showTool(Face* face);
    void clearPopup(QMenu* menu);
    void performStandard(int command);
    void perform(const Value& command, DocumentForm* form);
    void notBuilt(const QString& command);
    // The document window the state was computed for, while it is shown.
    DocumentForm* documentWindow() const;
    void settle();
    Face* reportsPad() const;
    static QString menuText(const QString& prompt);

    QPointer<MainWindow> m_window;
    QList<Face*> m_items;
    QHash<QString, QMenu*> m_popups;      // lower-case popup name
    QHash<QString, QAction*> m_actions;   // lower-case item name: its menu entry
    QList<QAction*> m_savedMenu;          // the main menu before ours
    QList<QAction*> m_pads;
    QList<QAction*> m_padKeys;
    QPointer<MyToolBar> m_toolbar;
    QHash<QString, std::function<void()>> m_commands;
    std::function<void(int)> m_shell;
    std::function<void()> m_shutdown;
    QPointer<QObject> m_active;
    int m_state = Base;
    bool m_lock = false;
    bool m_following = false;
};
