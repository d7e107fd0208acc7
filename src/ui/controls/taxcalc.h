// TaxCalc: the tax variant box of an item (which taxes lie inside the sum); the field holds the
// 1-based position of the chosen entry.
#pragma once

#include "ui/controls/codecombo.h"

class TaxCalc : public CodeCombo {
    Q_OBJECT
public:
    explicit TaxCalc(QWidget* parent = nullptr);
};
