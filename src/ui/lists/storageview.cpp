#include "ui/lists/storageview.h"

#include "documents/document.h"
#include "ui/lists/dualdata.h"

StorageView::StorageView(QMdiArea* area, Document* groups, Document* items, QWidget* parent)
    : Dual(area, QStringLiteral("Storage"), parent), m_groups(groups), m_items(items)
{
    setCaption(QString::fromUtf8(kCaption));
    setFacemask(2);   // a list window for the menus and the toolbar
}

void StorageView::TreeGrid(DualData& pane)
{
    if (m_groups)
        m_groups->Grid(Value::object(&pane));
}

void StorageView::ListGrid(DualData& pane)
{
    if (m_items)
        m_items->Grid(Value::object(&pane));
}

QObject* StorageView::ownerOf(const MyGrid* pane) const
{
    if (pane == leftGrid())
        return m_groups.data();
    if (pane == rightGrid())
        return m_items.data();
    return nullptr;
}
