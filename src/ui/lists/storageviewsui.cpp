#include "ui/lists/storageviewsui.h"

#include "app/kernel.h"
#include "documents/document.h"
#include "ui/lists/storageview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The kernel's document type of that name, or null.
Document* typeNamed(const QString& name)
{
    Kernel* kernel = Kernel::current();
    return kernel ? qobject_cast<Document*>(kernel->RefDocumentName(name)) : nullptr;
}

StorageView* viewOf(QObject* view) { return qobject_cast<StorageView*>(view); }

}   // namespace

StorageViewsUi::StorageViewsUi(QMdiArea* area) : m_area(area) {}

QObject* StorageViewsUi::createStorageView(Storage&, const QString& leftAlias, const QString& rightAlias)
{
    auto* view = new StorageView(m_area.data(), typeNamed(QStringLiteral("PART")), typeNamed(QStringLiteral("ITEM")));
    if (!view->Init(leftAlias, rightAlias)) {
        // Without its tables the view would be two empty frames.
        if (view->subWindow())
            delete view->subWindow();
        else
            delete view;
        return nullptr;
    }
    return view;
}

void StorageViewsUi::showStorageView(QObject* view)
{
    StorageView* storage = viewOf(view);
    if (!storage)
        return;
    const bool shownBefore = storage->isVisible();
    if (storage->subWindow() && storage->isMinimisedWindow())
        storage->subWindow()->showNormal();
    // Shown again: the groups and goods may have changed since.
    if (shownBefore)
        storage->Refresh();
    storage->Show();
}

void StorageViewsUi::releaseStorageView(QObject* view)
{
    StorageView* storage = viewOf(view);
    if (!storage)
        return;
    storage->QueryUnload();
    storage->discard();
}
