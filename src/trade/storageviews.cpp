/*
 * Keeps a pointer to the installed storage views, without owning them, and otherwise lends a base
 * instance that creates no view and ignores the other calls.
 */
#include "trade/storageviews.h"

namespace {

StorageViews* g_current = nullptr;

}   // namespace

StorageViews::~StorageViews()
{
    if (g_current == this)
        g_current = nullptr;
}

StorageViews& StorageViews::current()
{
    static StorageViews none;
    return g_current ? *g_current : none;
}

void StorageViews::setCurrent(StorageViews* views) { g_current = views; }

QObject* StorageViews::createStorageView(Storage&, const QString&, const QString&) { return nullptr; }

void StorageViews::showStorageView(QObject*) {}

void StorageViews::releaseStorageView(QObject*) {}
