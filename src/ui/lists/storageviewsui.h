// StorageViewsUi: the program's storage view for the stock type: the window "Склад" in
// the main window's MDI area, its panes served by the kernel's group and item types.
#pragma once

#include "trade/storageviews.h"

#include <QPointer>

class QMdiArea;

class StorageViewsUi : public StorageViews {
public:
    // The windows go into that area; null makes them stand alone (tests).
    explicit StorageViewsUi(QMdiArea* area);

    QObject* createStorageView(Storage& storage, const QString& leftAlias, const QString& rightAlias) override;
    void showStorageView(QObject* view) override;
    void releaseStorageView(QObject* view) override;

private:
    QPointer<QMdiArea> m_area;
};
