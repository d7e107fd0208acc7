/*
 * Builds the choices of selection boxes from two sources: the coded lists, passed through
 * unchanged, and the database of the open work areas, read afresh on each call. groups and
 * producerGroups scan a table through entriesOf, which turns rows into pairs of text and key.
 * priceTypes looks at the columns of Item rather than its rows, and units gathers the values of
 * one column. With no database open these come back empty, save for the fixed first entry of
 * producerGroups.
 */
#include "trade/pickerslookups.h"

#include "app/workareas.h"
#include "core/profile.h"
#include "documents/codedlists.h"
#include "engine/table.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The entries keep the sequence of the named order. An invalid table or an order that can't be set
// gives an empty list, and an empty `wanted` accepts every row.
QList<PickersEntry> entriesOf(const QString& tableName, const QString& order, const QString& keyField,
                              const std::function<bool(const Table&)>& wanted = {})
{
    QList<PickersEntry> entries;
    Database* db = WorkAreas::instance().database();
    if (!db)
        return entries;
    Table t(*db, tableName, QStringLiteral("_lookup"));
    if (!t.isValid() || !t.setOrder(order))
        return entries;
    t.scan([&](const Table& row) {
        if (!wanted || wanted(row))
            entries.append(
                {row.field(QStringLiteral("name")).toText().trimmed(), row.field(keyField).toText().trimmed()});
        return true;
    });
    return entries;
}

}   // namespace

QStringList PickersLookups::supplyTypes() { return CodedLists::supplyTypes(); }

QStringList PickersLookups::invoiceTypes() { return CodedLists::invoiceTypes(); }

QStringList PickersLookups::cashTypes() { return CodedLists::cashTypes(); }

QStringList PickersLookups::taxVariants() { return CodedLists::taxVariants(); }

QString PickersLookups::codeText(const QStringList& list, qint64 code) { return CodedLists::codeText(list, code); }

QList<PickersEntry> PickersLookups::groups()
{
    return entriesOf(QStringLiteral("Part"), QStringLiteral("NAME"), QStringLiteral("groupid"));
}

QList<PickersEntry> PickersLookups::producerGroups()
{
    // This entry stays even when the table can't be read, so the box can still be set to no group.
    QList<PickersEntry> entries {{QStringLiteral("(без указания)"), QString()}};
    entries += entriesOf(
        QStringLiteral("support"), QStringLiteral("DATATYPE"), QStringLiteral("uniqueid"), [](const Table& row) {
            return row.field(QStringLiteral("datatype")).toText().trimmed() == QLatin1String("TmGroup");
        });
    return entries;
}

QList<PickersEntry> PickersLookups::priceTypes()
{
    QList<PickersEntry> entries;
    Database* db = WorkAreas::instance().database();
    const TableSchema* item = db ? db->schema(QStringLiteral("Item")) : nullptr;
    if (!item)
        return entries;
    // The whole name must match, in any letter case: "Price3" gives 3, while "price" and "price2x"
    // give nothing.
    static const QRegularExpression priceName(QStringLiteral("^price(\\d+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const FieldSchema& field : item->fields()) {
        const QRegularExpressionMatch match = priceName.match(field.name());
        // 0 covers a name that doesn't match, a column numbered 0 and digits too large for an int;
        // all are skipped below.
        const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (field.type() != FieldSchema::Type::Currency || n <= 0)
            continue;
        // The caption is looked up in the global profile under the column's name, with "Цена 3"
        // passed as the default for Price3.
        const Value text =
            Profiles::GetGlobalProfile(QStringLiteral("Price"), field.name(), Value(QStringLiteral("Цена %1").arg(n)));
        entries.append({text.toText(), QString::number(n)});
    }
    return entries;
}

QStringList PickersLookups::units()
{
    QSet<QString> seen;
    Database* db = WorkAreas::instance().database();
    if (!db)
        return {};
    Table t(*db, QStringLiteral("Item"), QStringLiteral("_units"));
    t.scan([&](const Table& row) {
        // Trimmed before it enters the set, so that padded spellings of one unit count once.
        const QString unit = row.field(QStringLiteral("unit")).toText().trimmed();
        if (!unit.isEmpty())
            seen.insert(unit);
        return true;
    });
    QStringList sorted(seen.begin(), seen.end());
    // A QSet has no order of its own; the locale's comparison gives the list a stable one.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return sorted;
}
