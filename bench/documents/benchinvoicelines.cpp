/*
 * Binds the lines to InvData and refills their working cursor by emptying its table in the private
 * database and appending the given records.
 */
#include "benchinvoicelines.h"

#include "documents/document.h"
#include "engine/tempcursor.h"

BenchInvoiceLines::BenchInvoiceLines(Document* document) : Contents(document)
{
    alias = QStringLiteral("InvData");
    keyfield = QStringLiteral("DOCID");
}

bool BenchInvoiceLines::setLines(const QList<Record>& lines)
{
    TempCursor* working = cursor();
    if (!working
        || !TempCursor::privateDatabase().run(QStringLiteral("DELETE FROM %1").arg(SqlBackend::quote(working->name()))))
        return false;
    for (const Record& line : lines) {
        if (!working->append(line))
            return false;
    }
    // Reached only when every line went in.
    changes = true;
    return true;
}
