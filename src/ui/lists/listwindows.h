// ListWindows: the list windows of the document types (the kernel's list operation): a
// list window in the main window's MDI area over the type's table, the grid for its hooks.
#pragma once

#include "documents/documentwindows.h"

#include <QPointer>

class QMdiArea;

class ListWindows : public DocumentWindows {
public:
    // The windows go into that area; null makes them stand alone (tests).
    explicit ListWindows(QMdiArea* area);

    QObject* createListWindow(Document& document, const ListSetup& setup) override;
    QObject* listGrid(QObject* list) override;
    void restoreListView(QObject* list) override;
    void showListWindow(QObject* list) override;
    void refreshListWindow(QObject* list) override;
    bool listWindowMayClose(QObject* list) override;
    void releaseWindow(QObject* window) override;

private:
    QPointer<QMdiArea> m_area;
};
