// SupplyForm: the window of a supply: number and date, the supplier's document number
// and date, the supplier (picked, not typed), the owner, the lines and the four sums.
#pragma once

#include "ui/documents/tradedocumentform.h"

class MyEdit;

class SupplyForm : public TradeDocumentForm {
    Q_OBJECT
public:
    explicit SupplyForm(QWidget* parent = nullptr);

    MyEdit* supplier() const { return m_supplier; }

protected:
    void build() override;
    Contents* documentLines() const override;
    void runDataEntry() override;

private:
    MyEdit* m_supplier = nullptr;
};
