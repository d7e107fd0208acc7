/*
 * Helpers that work on open tables by alias: new numbers, locks, reopening, positioning and
 * display names. Most go through areaOf(), which gives null for an empty alias, so each caller
 * decides what a missing area means. Locks are released by table name, and so concern all areas of
 * that table, while the selection belongs to WorkAreas.
 */
#include "app/tablehelpers.h"

#include "app/userinterface.h"
#include "app/workareas.h"
#include "engine/table.h"

namespace {

Table* areaOf(const QString& alias) { return alias.isEmpty() ? nullptr : WorkAreas::instance().table(alias); }

// Other work areas may show the same table; its locks belong to the table, not the area.
bool otherAreaShows(const QString& alias, const QString& table)
{
    for (const QString& other : WorkAreas::instance().aliases()) {
        if (other.compare(alias, Qt::CaseInsensitive) != 0
            && WorkAreas::instance().table(other)->name().compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void releaseEverything(Table& table) { table.database().releaseTableLocks(table.name()); }

}   // namespace

QString TableHelpers::aliasOrCurrent(const QString& alias)
{
    // The result is still empty when no area is selected; areaOf() then gives null.
    return alias.isEmpty() ? WorkAreas::instance().selected() : alias;
}

QString TableHelpers::lockMessage(const QString& alias)
{
    return QStringLiteral("Не могу заблокировать таблицу \"%1\". Попробуйте выполнить Ваши действия позднее.")
        .arg(alias);
}

QString TableHelpers::lockTitle(const QString& alias) { return QStringLiteral("Блокировка таблицы \"%1\"").arg(alias); }

void TableHelpers::refuse(const QString& alias)
{
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(lockMessage(alias), MessageIcon::Stop, lockTitle(alias));
}

Value TableHelpers::NewID(const QString& field, const QString& alias)
{
    Table* table = areaOf(aliasOrCurrent(alias));
    if (!table)
        return Value(1);
    const Value largest = table->max(field, true);
    // An integer column stays integer: a largest value of 41 gives 42.
    if (largest.type() == Value::Type::Integer)
        return Value(largest.toInt() + 1);
    // No usable maximum, as in a table without values, starts the numbering at 1.
    if (!largest.isNumeric())
        return Value(1);
    // The fraction goes first, so 12.7 gives 13 and not 13.7.
    return Value(largest.toDecimal().truncated() + Decimal::fromInt(1));
}

void TableHelpers::UnUse(const QStringList& aliases)
{
    for (const QString& alias : aliases) {
        Table* table = areaOf(alias);
        if (!table)
            continue;
        // A lock must not outlive the last area of its table: nobody could release it.
        if (!otherAreaShows(alias, table->name()))
            releaseEverything(*table);
        // Closed last, because the table's name and database are needed to release the locks.
        WorkAreas::instance().close(alias);
    }
}

bool TableHelpers::MyLock(const QStringList& aliases)
{
    const QStringList names = aliases.isEmpty() ? QStringList {WorkAreas::instance().selected()} : aliases;
    // A single alias has its own rules: an empty one succeeds with nothing to lock, and a failure
    // releases all locks of that table.
    if (names.size() == 1) {
        const QString alias = names.first();
        if (alias.isEmpty())
            return true;
        Table* table = areaOf(alias);
        if (table && table->lock())
            return true;
        if (table)
            releaseEverything(*table);
        refuse(alias);
        return false;
    }
    // Several aliases are locked all or none. With A, B and C, a failure at B unlocks A, leaves C
    // untried and names B in the message. An alias without an open area fails too.
    QList<Table*> taken;
    for (const QString& alias : names) {
        Table* table = areaOf(alias);
        if (table && table->lock()) {
            taken << table;
            continue;
        }
        for (Table* held : taken)
            held->unlock();
        refuse(alias);
        return false;
    }
    return true;
}

void TableHelpers::MyUnLock(const QStringList& aliases)
{
    const QStringList names = aliases.isEmpty() ? QStringList {WorkAreas::instance().selected()} : aliases;
    for (const QString& alias : names) {
        if (Table* table = areaOf(alias))
            releaseEverything(*table);
    }
}

bool TableHelpers::ReUse(const QString& alias)
{
    if (alias.isEmpty())
        return false;
    WorkAreas& areas = WorkAreas::instance();
    // Noted before the area is closed, as closing may change the selection.
    const bool selected = areas.selected().compare(alias, Qt::CaseInsensitive) == 0;
    const Table* open = areas.table(alias);
    // The table may be open under another alias, so its real name is taken while it is still
    // there. Without an open area the alias itself is taken as the table name.
    const QString name = open ? open->name() : alias;
    // Checked before closing: an unknown table leaves the present area open.
    if (!areas.database() || !areas.database()->schema(name))
        return false;
    areas.close(alias);
    Table* table = areas.open(name, alias);
    if (table && selected)
        areas.select(alias);
    return table != nullptr;
}

bool TableHelpers::RWCursor(const QString& alias)
{
    // Our query results are private tables that are writable already: selecting is all.
    const QString name = aliasOrCurrent(alias);
    // Stops here so that a failed call does not disturb the selection.
    if (!areaOf(name))
        return false;
    WorkAreas::instance().select(name);
    return true;
}

bool TableHelpers::GoRec(qint64 recno, const QString& alias)
{
    Table* table = areaOf(aliasOrCurrent(alias));
    // Records count from 1: with 10 records, 0 and 11 are refused and the position stays. An empty
    // table refuses every number.
    if (!table || recno < 1 || recno > table->recCount())
        return false;
    return table->goTo(recno);
}

QString TableHelpers::TableName(const QString& alias)
{
    const TableSchema* schema = nullptr;
    // The open area comes first, since its alias may differ from the table name; a table that is
    // not open is looked up by name in the database.
    if (Table* table = areaOf(alias))
        schema = &table->schema();
    else if (Database* db = WorkAreas::instance().database())
        schema = db->schema(alias);
    // A blank description would leave a message without a name, so the alias stands in.
    if (!schema || schema->description().trimmed().isEmpty())
        return alias;
    return schema->description();
}
