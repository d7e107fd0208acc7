// WorkingWindow: the window the menus and the toolbar act on: the document window last
// worked in stays it while the clerk uses the main window's menu bar or toolbar.
#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;
class QWidget;

class WorkingWindow : public QObject {
    Q_OBJECT
public:
    explicit WorkingWindow(MainWindow* mainWindow);
    ~WorkingWindow() override;

    // The tracker of the running program, or null.
    static WorkingWindow* current();

    // The window one works in: a document or other window of its own, or the main window
    // (whose active list is then the target); never a tool window, popup or modal dialog.
    QWidget* window() const;
    // Makes `window` the one worked in (the main window, or a window of its own).
    void setWindow(QWidget* window);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Windows that are worked in, as opposed to the find window, menus and tips.
    static bool isWorkWindow(const QWidget* window);
    // True for the main window's menu bar and toolbars, which serve the window worked in.
    bool isCommandBar(const QWidget* widget) const;
    void activated(QWidget* window);
    void usedMainWindow(QWidget* widget);

    QPointer<MainWindow> m_main;
    QPointer<QWidget> m_window;
};
