// BenchInvoiceLines: the lines of the benchmark's invoice in InvData, with a way to fill
// the working cursor as the data entry window would.
#pragma once

#include "documents/contents.h"

class BenchInvoiceLines : public Contents {
    Q_OBJECT
public:
    explicit BenchInvoiceLines(Document* document);

    // Replaces the working cursor's lines by these.
    bool setLines(const QList<Record>& lines);
};
