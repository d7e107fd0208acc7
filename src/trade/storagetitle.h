// StorageTitle: the titles of the stock types follow the kernel's current operation, so
// that the chooser offers "Склад" for listing and the group and item types otherwise.
#pragma once

#include <QString>

class StorageTitle {
public:
    static constexpr int kListOperation = 14;

    // True while the kernel's last dispatched operation is the list operation.
    static bool listing();
    // The title a stock type shows now: `listTitle` while listing, `otherTitle` otherwise.
    static QString pick(const QString& listTitle, const QString& otherTitle);
};
