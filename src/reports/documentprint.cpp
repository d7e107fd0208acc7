#include "reports/documentprint.h"

#include "app/workareas.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "reports/printclass.h"

#include <algorithm>

namespace {

// The row of a catalogue by its key; empty when there is none.
Record catalogueRecord(const QString& name, const QString& keyField, const Value& key)
{
    Database* db = WorkAreas::instance().database();
    if (!db || key.toText().trimmed().isEmpty())
        return Record();
    // A table of our own: the work area keeps its row for the windows that show it.
    Table table(*db, name, QStringLiteral("print_") + name.toLower());
    if (!table.isValid() || !table.locate(Record {{keyField, key}}))
        return Record();
    return table.record();
}

Record customerRecord(const Value& custid)
{
    return catalogueRecord(QStringLiteral("Customer"), QStringLiteral("custid"), custid);
}

// A goods group prints with its goods, by name: a cursor of them, or null when the
// document is no group.
std::unique_ptr<TempCursor> goodsOf(Document& document)
{
    Database* db = WorkAreas::instance().database();
    Table* header = document.table();
    if (!db || !header || header->name().compare(QStringLiteral("Part"), Qt::CaseInsensitive) != 0)
        return nullptr;
    Table items(*db, QStringLiteral("Item"), QStringLiteral("print_item"));
    if (!items.isValid())
        return nullptr;
    QList<Record> goods;
    for (const Table::LinkedRow& row :
         items.rowsWhere(QStringLiteral("groupid"), document.field(QStringLiteral("groupid"))))
        goods.append(row.values);
    const auto name = [](const Record& row) { return row.value(QStringLiteral("name")).toText().trimmed(); };
    std::stable_sort(goods.begin(), goods.end(), [&](const Record& a, const Record& b) {
        return QString::localeAwareCompare(name(a).toUpper(), name(b).toUpper()) < 0;
    });
    std::unique_ptr<TempCursor> rows = TempCursor::create(QStringLiteral("print_goods"), items.schema().fields());
    if (!rows || !rows->isValid() || !rows->insertRows(goods))
        return nullptr;
    return rows;
}

Contents* linesOf(const Document& document)
{
    for (const QPointer<QObject>& child : document.childs()) {
        if (auto* contents = qobject_cast<Contents*>(child.data()); contents && contents->cursor())
            return contents;
    }
    return nullptr;
}

}   // namespace

std::unique_ptr<Table> DocumentPrint::prepare(PrintClass& printer, Document& document)
{
    printer.records.insert(QStringLiteral("owner"), customerRecord(document.field(QStringLiteral("ownerid"))));
    printer.records.insert(QStringLiteral("customer"), customerRecord(document.field(QStringLiteral("custid"))));
    // An item's group; a group's own row.
    printer.records.insert(
        QStringLiteral("part"),
        catalogueRecord(QStringLiteral("Part"), QStringLiteral("groupid"), document.field(QStringLiteral("groupid"))));
    if (Contents* lines = linesOf(document)) {
        printer.rows = lines->cursor();
        return nullptr;
    }
    if (std::unique_ptr<TempCursor> goods = goodsOf(document)) {
        printer.rows = goods.get();
        return goods;
    }
    // Not the stored row: what is typed and not yet saved is printed too.
    Table* header = document.table();
    if (!header)
        return nullptr;
    std::unique_ptr<TempCursor> row =
        TempCursor::create(QStringLiteral("print_") + header->alias(), header->schema().fields());
    if (!row || !row->isValid() || !row->insertRows({document.record()}))
        return nullptr;
    printer.rows = row.get();
    return row;
}
