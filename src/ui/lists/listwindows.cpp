#include "ui/lists/listwindows.h"

#include "documents/document.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/myview.h"

#include <QMdiArea>

namespace {

MyView* viewOf(QObject* list) { return qobject_cast<MyView*>(list); }

}   // namespace

ListWindows::ListWindows(QMdiArea* area) : m_area(area) {}

QObject* ListWindows::createListWindow(Document& document, const ListSetup& setup)
{
    auto* view = new MyView(m_area.data());
    view->setClsid(setup.clsid);
    view->setAlias(setup.alias);
    if (!view->grid()->table()) {
        // Without its table the list would be an empty frame that cannot be filled.
        if (view->subWindow())
            delete view->subWindow();
        else
            delete view;
        return nullptr;
    }
    view->setCaption(setup.caption.isEmpty() ? setup.alias : setup.caption);
    view->setProperty("reportform", setup.reportform);
    view->setParentobject(&document);
    view->grid()->setReadonly(true);
    view->grid()->setClsid(setup.clsid);
    return view;
}

QObject* ListWindows::listGrid(QObject* list)
{
    MyView* view = viewOf(list);
    return view ? view->grid() : nullptr;
}

void ListWindows::restoreListView(QObject* list)
{
    if (MyView* view = viewOf(list))
        view->RestoreView();
}

void ListWindows::showListWindow(QObject* list)
{
    MyView* view = viewOf(list);
    if (!view)
        return;
    if (view->subWindow() && view->isMinimisedWindow())
        view->subWindow()->showNormal();
    view->Show();
}

void ListWindows::refreshListWindow(QObject* list)
{
    MyView* view = viewOf(list);
    if (!view || !view->grid()->listModel())
        return;
    // Rows were written or deleted: the count and the pages are read afresh.
    view->grid()->listModel()->reload();
    view->grid()->syncToTable();
}

bool ListWindows::listWindowMayClose(QObject* list)
{
    MyView* view = viewOf(list);
    return !view || view->QueryUnload();
}

void ListWindows::releaseWindow(QObject* window)
{
    MyView* view = viewOf(window);
    if (!view) {
        DocumentWindows::releaseWindow(window);
        return;
    }
    // The layout was kept by listWindowMayClose; the window goes without asking again.
    view->discard();
}
