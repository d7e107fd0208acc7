// WidgetInterface: the UserInterface of the running program, on Qt Widgets: message boxes,
// chooser, file and print dialogs, status line, event loop. The menus are InterFace's.
#pragma once

#include "app/userinterface.h"

#include <QLabel>
#include <QPointer>
#include <QShortcut>

class DebugMenu;
class InfoWindow;
class MainWindow;
class QEventLoop;

class WidgetInterface : public UserInterface {
public:
    explicit WidgetInterface(MainWindow* window);
    ~WidgetInterface() override;

    MainWindow* window() const { return m_window; }
    DebugMenu* debugMenu() const { return m_debug; }
    // Ends every running event loop and keeps new ones from starting; for the test hook
    // that ends the program after a while.
    void endNow();

    int messageBox(const QString& text, int code, const QString& title) override;
    int choose(const QString& description, const QList<ChooserLine>& lines) override;
    QString getFile(const QString& extension, const QString& prompt) override;
    QString getFolder(const QString& start, const QString& description, int flags) override;
    QString getFileEx(const QString& folder, const QString& fileName, const QString& extension,
                      const QString& title) override;
    Qt::KeyboardModifiers keyboardModifiers() const override;
    void notify(const QString& text) override;
    void showInfo(const QString& text) override;
    void hideInfo() override;
    QString mainCaption() const override;
    void setMainCaption(const QString& caption) override;
    ActiveWindow activeWindow() const override;
    QString frontmostWindowName() const override;
    QString askPassword(const QString& prompt, const QString& title) override;
    void setWaiting(bool waiting) override;
    void applyDesktop(const DesktopLook& look) override;
    qint64 systemWindowColor() const override;
    bool printSetup() override;
    bool printerSelect() override;
    void showMainWindow() override;
    void bringToFront() override;
    void deactivateForm() override;
    void runEventLoop() override;
    void quitEventLoop() override;
    void cleanup() override;
    void setCloseHandler(std::function<bool()> handler) override;
    void enableDebugKey(std::function<void()> addDebug) override;
    void addDebugMenu() override;

private:
    // The window a message or a file dialog opens over.
    QWidget* dialogParent() const;

    MainWindow* m_window;
    DebugMenu* m_debug;
    QPointer<InfoWindow> m_info;
    QPointer<QShortcut> m_debugKey;
    QEventLoop* m_loop = nullptr;
    bool m_quitRequested = false;
    bool m_ending = false;
};
