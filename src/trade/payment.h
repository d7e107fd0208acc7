// Payment: the expense cash order type (PAYMENT): money paid out to a recipient.
#pragma once

#include "trade/cashorder.h"

class Payment : public CashOrder {
    Q_OBJECT

public:
    explicit Payment(QObject* container = nullptr);
};
