// CboCashType: the payment form box of the trade documents (cash, bank, settlement); the field holds the
// 1-based position of the chosen entry.
#pragma once

#include "ui/controls/codecombo.h"

class CboCashType : public CodeCombo {
    Q_OBJECT
public:
    explicit CboCashType(QWidget* parent = nullptr);
};
