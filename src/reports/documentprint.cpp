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

void DocumentPrint::prepare(PrintClass& printer, Document& document)
{
    if (Contents* lines = linesOf(document)) {
        printer.rows = lines->cursor();
    } else if (!document.keyfield.isEmpty()) {
        // A document without lines prints its own row of the table.
        const QString key = document.field(document.keyfield).toText().trimmed();
        printer.forCondition = QStringLiteral("ALLTRIM(%1) == \"%2\"").arg(document.keyfield, QString(key).remove('"'));
    }
    printer.records.insert(QStringLiteral("owner"), customerRecord(document.field(QStringLiteral("ownerid"))));
    printer.records.insert(QStringLiteral("customer"), customerRecord(document.field(QStringLiteral("custid"))));
}
