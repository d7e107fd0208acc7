// BenchInvoice: an invoice-shaped document type over Invoice and InvData, as a trade
// document type defines itself, without the trade hooks.
#pragma once

#include "benchinvoicelines.h"
#include "documents/document.h"

class BenchInvoice : public Document {
    Q_OBJECT
public:
    explicit BenchInvoice(QObject* container = nullptr);

    BenchInvoiceLines* lines = nullptr;
};
