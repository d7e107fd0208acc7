// InvoiceData: the lines of an invoice (InvData) with the item's name and unit and the
// loaded quantities in the working cursor, and the line handler that keeps the batches.
#pragma once

#include "documents/contents.h"

class InvoiceItem;

class InvoiceData : public Contents {
    Q_OBJECT

public:
    explicit InvoiceData(Document* document);

    InvoiceItem* item() const { return m_item; }

    Q_INVOKABLE bool Init() override;
    Q_INVOKABLE bool AlterTable(const QString& calias) override;

private:
    InvoiceItem* m_item = nullptr;
};
