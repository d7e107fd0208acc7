// GroupBox: the goods group box: every group by name, read afresh by Requery;
// the second column holds what the field stores.
#pragma once

#include "ui/controls/codecombo.h"

class GroupBox : public CodeCombo {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);

    void Requery() override;
};
