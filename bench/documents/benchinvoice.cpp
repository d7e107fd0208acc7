/*
 * Sets the table, key and titles for the Document base and attaches the invoice's lines.
 */
#include "benchinvoice.h"

BenchInvoice::BenchInvoice(QObject* container) : Document(container)
{
    alias = QStringLiteral("Invoice");
    keyfield = QStringLiteral("docid");
    title = QStringLiteral("Накладная");
    name = QStringLiteral("INVOICE");
    lines = BaseClass::make<BenchInvoiceLines>(this);
}
