// SupDocType: the type box of a supply (opening stock, supply, return, reserve); the field holds the
// 1-based position of the chosen entry.
#pragma once

#include "ui/controls/codecombo.h"

class SupDocType : public CodeCombo {
    Q_OBJECT
public:
    explicit SupDocType(QWidget* parent = nullptr);
};
