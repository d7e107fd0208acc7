/*
 * Shows the stock list in a view made by the installed StorageViews, once the rights allow the
 * list operation. The view is created by the first successful List, reused while it lives and
 * released with this object.
 */
#include "trade/storage.h"

#include "documents/rights.h"
#include "trade/storagetitle.h"
#include "trade/storageviews.h"

Storage::Storage(QObject* container) : BaseClass(container) { currentTitle(); }

Storage::~Storage()
{
    if (m_listform)
        StorageViews::current().releaseStorageView(m_listform);
}

QString Storage::currentTitle()
{
    title = StorageTitle::pick(QString::fromUtf8(kTitle), QString());
    return title;
}

bool Storage::Grant(const Value& action) { return Rights::documentGrant(classname, int(action.toInt())); }

bool Storage::List()
{
    if (!Grant(Value(StorageTitle::kListOperation)))
        return false;
    StorageViews& views = StorageViews::current();
    // The QPointer turns null when the view is destroyed elsewhere, so the next List creates a new
    // one.
    if (!m_listform) {
        m_listform = views.createStorageView(*this, QStringLiteral("part"), QStringLiteral("item"));
        if (!m_listform)
            return false;
    }
    views.showStorageView(m_listform);
    return true;
}
