// MyPageFrame: the page frame of every window: tabs at their natural width, pages in
// the program font, and moving to the next or previous page wraps around.
#pragma once

#include <QTabWidget>

class MyPageFrame : public QTabWidget {
    Q_OBJECT
public:
    explicit MyPageFrame(QWidget* parent = nullptr);

    void nextPage();
    void prevPage();
    // Refreshing the frame refreshes every page.
    void refreshPages();
};
