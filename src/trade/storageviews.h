// StorageViews: what the stock type needs from the windows: the two-pane storage view
// (groups on the left, the items of the current group on the right), filled by the UI.
#pragma once

#include <QObject>
#include <QString>

class Storage;

class StorageViews {
public:
    virtual ~StorageViews();

    // The process's views; without one installed, a set that opens nothing.
    static StorageViews& current();
    static void setCurrent(StorageViews* views);

    // A new storage view over the two tables; null when none can be made.
    virtual QObject* createStorageView(Storage& storage, const QString& leftAlias, const QString& rightAlias);
    virtual void showStorageView(QObject* view);
    // The view goes with its stock type.
    virtual void releaseStorageView(QObject* view);
};
