#include "reports/documentprint.h"

#include "app/workareas.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "reports/printclass.h"

namespace {

Record customerRecord(const Value& custid)
{
    Database* db = WorkAreas::instance().database();
    if (!db || custid.toText().trimmed().isEmpty())
        return Record();
    // A table of our own: the work area keeps its row for the windows that show it.
    Table table(*db, QStringLiteral("Customer"), QStringLiteral("print_customer"));
    if (!table.isValid() || !table.locate(Record {{QStringLiteral("custid"), custid}}))
        return Record();
    return table.record();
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
    if (Contents* lines = linesOf(document)) {
        printer.rows = lines->cursor();
        return nullptr;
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
