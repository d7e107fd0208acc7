// Order: the cash receipt order type (ORDER): money received from a payer.
#pragma once

#include "trade/cashorder.h"

class Order : public CashOrder {
    Q_OBJECT

public:
    explicit Order(QObject* container = nullptr);
};
