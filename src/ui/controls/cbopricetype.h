// CboPriceType: the price column box: one entry per price column of the item table, read afresh by Requery;
// the second column holds what the field stores.
#pragma once

#include "ui/controls/codecombo.h"

class CboPriceType : public CodeCombo {
    Q_OBJECT
public:
    explicit CboPriceType(QWidget* parent = nullptr);

    void Requery() override;
};
