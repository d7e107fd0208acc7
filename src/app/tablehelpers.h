// TableHelpers: the library's table functions over the open work areas: new keys, closing
// and reopening, all-or-none whole-table locks with their message, moving to a record.
#pragma once

#include "core/value.h"

#include <QString>
#include <QStringList>

// These are the expression library's functions of those names; the operations on one
// table are Table's, the set of open tables is WorkAreas'.
class TableHelpers {
public:
    // One more than the largest value of the field over all rows, deleted ones included;
    // 1 for an empty or absent table. Takes no lock. An empty alias is the current table.
    static Value NewID(const QString& field, const QString& alias = QString());
    static void UnUse(const QStringList& aliases);
    // No alias: the current table. All tables or none end up locked; a refusal is shown.
    static bool MyLock(const QStringList& aliases = {});
    static void MyUnLock(const QStringList& aliases = {});
    static bool ReUse(const QString& alias);
    static bool RWCursor(const QString& alias = QString());
    static bool GoRec(qint64 recno, const QString& alias = QString());
    static QString TableName(const QString& alias);

    static QString lockMessage(const QString& alias);
    static QString lockTitle(const QString& alias);

private:
    static QString aliasOrCurrent(const QString& alias);
    static void refuse(const QString& alias);
};
