// SupplyData: the lines of a supply (SupData) with the item's name, unit and loaded
// quantity in the working cursor, and the line handler that keeps the batches.
#pragma once

#include "documents/contents.h"

class SupplyItem;

class SupplyData : public Contents {
    Q_OBJECT

public:
    explicit SupplyData(Document* document);

    SupplyItem* item() const { return m_item; }

    Q_INVOKABLE bool Init() override;
    Q_INVOKABLE bool AlterTable(const QString& calias) override;

private:
    SupplyItem* m_item = nullptr;
};
