/*
 * Decides whether the current user group may run a document operation or a menu item. Both
 * questions go to Admin first and reach the grant table through tableAllows only when it answers
 * false.
 */
#include "documents/rights.h"

#include "core/binarytext.h"
#include "core/globals.h"
#include "documents/documenttables.h"
#include "engine/table.h"

namespace {

constexpr int kListBit = 5;

}   // namespace

bool Rights::Admin() { return true; }

int Rights::bitOf(int action)
{
    switch (action) {
    case 10: return 1;
    case 11: return 2;
    case 12: return 3;
    case 14: return kListBit;
    default: return -1;
    }
}

bool Rights::tableAllows(const QString& objectKey, int bit)
{
    Table* grants = DocumentTables::table(QStringLiteral("Grant"));
    // A code without a right arrives as -1 and is refused here, before it could become a negative
    // shift count.
    if (!grants || bit < 0)
        return false;
    Database& db = grants->database();
    auto query = db.run(Sql::format(
        "SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = %6 AND %7 = 0",
        {Sql::id("mask"), Sql::id(grants->name()), Sql::id("object"), Sql::integer(ChkVal(Value(objectKey))),
         Sql::id("group"), Sql::integer(ChkVal(Value(qint64(globals().usergroup)))), Sql::id(TableSchema::kDeleted)}));
    if (!query || !query->next())
        return false;
    // With mask 10 (binary 1010), bit 1 gives 5 & 1 = 1, allowed; bit 2 gives 2 & 1 = 0, refused.
    return (query->value(0).toLongLong() >> bit) & 1;
}

bool Rights::documentGrant(const QString& classname, int action)
{
    if (Admin())
        return true;
    return tableAllows(classname, bitOf(action));
}

bool Rights::Grant(const QString& popup, int bar)
{
    if (Admin())
        return true;
    // Menu items share the list bit, so the key alone tells them apart.
    return tableAllows(popup.toUpper() + Hex(Value(qint64(bar))), kListBit);
}
