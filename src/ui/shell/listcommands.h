// ListCommands: the menu's commands on the active list: the find window, the list
// settings and the column settings, each reaching its grid through the window last used.
#pragma once

#include <QObject>
#include <QPointer>

class InterFace;
class MainWindow;
class MyGrid;
class QWidget;

class ListCommands : public QObject {
    Q_OBJECT
public:
    // Gives the interface the commands `myfind`, `grid` and `column` and the find
    // windows their target; lives as long as the interface.
    static void install(InterFace& face);

    // The window the user worked in last, find windows left out: a window of its own,
    // or, for the main window, its active list; null when there is none.
    static QWidget* activeWindow();
    // The window's `grid`, and its `activegrid` (the grid that last had the focus).
    static MyGrid* gridOf(QObject* window);
    static MyGrid* activeGridOf(QObject* window);

private:
    ListCommands(MainWindow* window, QObject* parent);
    void remember(QWidget* focused);
    QWidget* target() const;

    QPointer<MainWindow> m_window;
    QPointer<QWidget> m_last;
};
