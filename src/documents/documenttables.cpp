/*
 * Resolves aliases to open work areas. Selecting, closing, locking and the read-only test all go
 * through table(), so for a blank or unopened alias they answer false or do nothing.
 */
#include "documents/documenttables.h"

#include "app/tablehelpers.h"
#include "app/workareas.h"
#include "engine/table.h"

Table* DocumentTables::table(const QString& alias)
{
    if (alias.trimmed().isEmpty())
        return nullptr;
    return WorkAreas::instance().table(alias.trimmed());
}

void DocumentTables::select(const QString& alias)
{
    // An alias that is not open leaves the present selection as it was.
    if (isOpen(alias))
        WorkAreas::instance().select(alias.trimmed());
}

QString DocumentTables::selected() { return WorkAreas::instance().selected(); }

Table* DocumentTables::selectedTable() { return WorkAreas::instance().current(); }

void DocumentTables::close(const QString& alias)
{
    if (isOpen(alias))
        WorkAreas::instance().close(alias.trimmed());
}

QString DocumentTables::description(const QString& alias) { return TableHelpers::TableName(alias.trimmed()); }

bool DocumentTables::isReadOnly(const QString& alias)
{
    Table* t = table(alias);
    return t && t->isReadOnly();
}

bool DocumentTables::lockTable(const QString& alias)
{
    Table* t = table(alias);
    // False means either not open or a refused lock.
    return t && t->lock();
}

void DocumentTables::unlockTable(const QString& alias)
{
    if (Table* t = table(alias))
        t->unlock();
}
