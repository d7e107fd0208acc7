// InvoiceOptionForm: "Параметры накладной", the document type and payment form of an
// invoice over the record, copied back by "Готово" without a further check.
#pragma once

#include "trade/invoptn.h"
#include "ui/dialogs/tradeoptionform.h"

class InvoiceOptionForm : public TradeOptionForm {
    Q_OBJECT
public:
    explicit InvoiceOptionForm(Record& record, QWidget* parent = nullptr);

    // Shows the dialog; true when "Готово" copied the values into the record.
    static bool edit(Record& record, QWidget* parent = nullptr);

protected:
    void okClick() override;

private:
    InvOptn m_options;
};
