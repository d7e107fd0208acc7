// Customer: the customer document type (CUSTOMER): buyers, suppliers and, marked by the
// owner bit, the firm's own entities; blocked customers are drawn red in the list.
#pragma once

#include "documents/document.h"
#include "documents/gridcolumn.h"

class Customer : public Document {
    Q_OBJECT

public:
    static constexpr int kBlockedBit = 0;
    static constexpr int kOwnerBit = 30;
    static constexpr int kOrganisation = 1;

    explicit Customer(QObject* container = nullptr);

    static bool hasBit(const Value& bits, int bit);
    static qint64 withBit(const Value& bits, int bit, bool on);
    // How a row of the customer list is drawn: red when blocked, bold when an owner.
    static GridRowStyle rowStyle(const Record& row);
    static GridDefinition gridDefinition();

    // The window's "Блокирован" and "Это владелец" boxes: the record's bit follows the tick.
    Q_INVOKABLE bool bit(int nbit) const;
    Q_INVOKABLE void setBit(int nbit, bool on);

    Q_INVOKABLE bool Default() override;
    Q_INVOKABLE bool Tested() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
};
