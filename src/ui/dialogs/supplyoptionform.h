// SupplyOptionForm: "Параметры поставки", the document type and payment form of a supply
// over the record; a reserve of a supply whose goods were sold is refused on leaving the box.
#pragma once

#include "trade/supoptn.h"
#include "ui/dialogs/tradeoptionform.h"

class SupplyOptionForm : public TradeOptionForm {
    Q_OBJECT
public:
    explicit SupplyOptionForm(Record& record, QWidget* parent = nullptr);

    // Shows the dialog; true when "Готово" copied the values into the record.
    static bool edit(Record& record, QWidget* parent = nullptr);

protected:
    void typeEntered() override;
    bool typeLeft() override;
    void okClick() override;

private:
    SupOptn m_options;
};
