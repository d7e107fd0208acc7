// InvoiceForm: the window of an invoice: number and date, the buyer (picked or typed),
// the owner, the price column the entry starts from, additional data, lines and sums.
#pragma once

#include "ui/documents/tradedocumentform.h"

class CboPriceType;
class MyEdit;

class InvoiceForm : public TradeDocumentForm {
    Q_OBJECT
public:
    explicit InvoiceForm(QWidget* parent = nullptr);

    CboPriceType* priceType() const { return m_priceType; }
    MyEdit* text() const { return m_text; }
    // Also reads the price columns afresh, as their names live in the settings.
    void refresh() override;

protected:
    void build() override;
    Contents* documentLines() const override;
    void runDataEntry() override;

private:
    CboPriceType* m_priceType = nullptr;
    MyEdit* m_text = nullptr;
};
