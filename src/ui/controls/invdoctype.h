// InvDocType: the type box of an invoice (cash sale, sale, write-off, return, reserve); the field holds the
// 1-based position of the chosen entry.
#pragma once

#include "ui/controls/codecombo.h"

class InvDocType : public CodeCombo {
    Q_OBJECT
public:
    explicit InvDocType(QWidget* parent = nullptr);
};
