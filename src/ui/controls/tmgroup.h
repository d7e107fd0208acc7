// TmGroup: the producer group box: "(без указания)" first, then the groups, read afresh by Requery;
// the second column holds what the field stores.
#pragma once

#include "ui/controls/codecombo.h"

class TmGroup : public CodeCombo {
    Q_OBJECT
public:
    explicit TmGroup(QWidget* parent = nullptr);

    void Requery() override;
};
