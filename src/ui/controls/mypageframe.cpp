/*
 * Starts the tab widget with one page and steps through the pages by index arithmetic.
 */
#include "ui/controls/mypageframe.h"

#include "ui/controls/controllook.h"

#include <QTabBar>

MyPageFrame::MyPageFrame(QWidget* parent) : QTabWidget(parent)
{
    setFont(ControlLook::programFont());
    tabBar()->setExpanding(false);
    addTab(new QWidget(this), QStringLiteral("Page1"));
}

void MyPageFrame::nextPage()
{
    if (count() > 0)
        setCurrentIndex((currentIndex() + 1) % count());
}

void MyPageFrame::prevPage()
{
    // Adding count() keeps the remainder from going negative: from page 0 of 3, (0 - 1 + 3) % 3
    // gives 2.
    if (count() > 0)
        setCurrentIndex((currentIndex() - 1 + count()) % count());
}

void MyPageFrame::refreshPages()
{
    for (int i = 0; i < count(); ++i)
        widget(i)->update();
}
