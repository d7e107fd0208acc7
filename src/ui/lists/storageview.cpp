/*
 * Joins a pane of groups and a pane of items, each filled by its document type's Grid. Signals of
 * the two types lead back to a refresh, and a saved item is also shown again by its record number.
 * Printing picks its table and title by comparing the window's owner object with the two types.
 */
#include "ui/lists/storageview.h"

#include "documents/document.h"
#include "engine/table.h"
#include "ui/lists/dualdata.h"
#include "ui/lists/mygrid.h"

#include <QTimer>

StorageView::StorageView(QMdiArea* area, Document* groups, Document* items, QWidget* parent)
    : Dual(area, QStringLiteral("Storage"), parent), m_groups(groups), m_items(items)
{
    setCaption(QString::fromUtf8(kCaption));
    setFacemask(2);   // a list window for the menus and the toolbar
    follow(m_groups);
    follow(m_items);
}

void StorageView::follow(Document* type)
{
    if (!type)
        return;
    connect(type, &Document::rowDeleted, this, &StorageView::refreshSoon);
    if (type == m_items.data())
        connect(type, &Document::rowSaved, this, &StorageView::itemSaved);
    else
        connect(type, &Document::rowSaved, this, &StorageView::refreshSoon);
}

void StorageView::itemSaved()
{
    Table* items = m_items ? m_items->table() : nullptr;
    // The number is taken now, while the table still stands on the saved row; 0 means there was no
    // row.
    const qint64 saved = items && !items->eof() ? items->recNo() : 0;
    // Once the save is over: the new or moved item is shown in its group.
    QTimer::singleShot(0, this, [this, saved] {
        // The row is shown after the refresh, so that reading the panes again cannot undo it.
        Refresh();
        showChildRow(saved);
    });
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

Table* StorageView::printedRows() const
{
    const QObject* owner = parentobject();
    // A missing owner and a missing type are both null, so the owner is tested first; otherwise
    // they would match.
    if (owner && owner == m_items.data())
        return rightGrid()->table();
    if (owner && owner == m_groups.data())
        return leftGrid()->table();
    return nullptr;
}

QString StorageView::printTitle() const
{
    if (parentobject() != m_items.data())
        return QStringLiteral("Группы товаров");
    const Table* groups = leftGrid()->table();
    // Without a current group the name stays empty and the title ends in «».
    const QString group = groups && groups->recNo() > 0 && !groups->eof()
        ? groups->field(QStringLiteral("name")).toText().trimmed()
        : QString();
    return QStringLiteral("Товары группы «%1»").arg(group);
}
