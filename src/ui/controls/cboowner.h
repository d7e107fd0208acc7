// CboOwner: the owner box: every customer with the owner bit, its name shown and its
// key bound; the tag tells whether keys are text ("C") or numbers ("N").
#pragma once

#include "ui/controls/codecombo.h"

class CboOwner : public CodeCombo {
    Q_OBJECT
public:
    explicit CboOwner(QWidget* parent = nullptr);

    QString tag() const { return keyType(); }
    void Requery() override;
};
