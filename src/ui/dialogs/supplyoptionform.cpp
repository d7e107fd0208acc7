/*
 * Carries the document type and payment form between a record and two boxes, with m_options
 * holding the values and the rules. The constructor fills the boxes, the base class reports focus
 * moves in the type box, and okClick() hands both values over.
 */
#include "ui/dialogs/supplyoptionform.h"

#include "ui/controls/cbocashtype.h"
#include "ui/controls/supdoctype.h"

SupplyOptionForm::SupplyOptionForm(Record& record, QWidget* parent)
    : TradeOptionForm(SupOptn::caption(), QStringLiteral("dialogs/settings"), SupOptn::text(), new SupDocType, parent),
      m_options(record)
{
    setObjectName(QStringLiteral("SupplyOptionForm"));
    typeBox()->setValue(Value(m_options.doctype()));
    cashBox()->setValue(Value(m_options.cashtype()));
}

bool SupplyOptionForm::edit(Record& record, QWidget* parent)
{
    SupplyOptionForm dialog(record, parent);
    return dialog.showModal();
}

void SupplyOptionForm::typeEntered()
{
    m_options.setDoctype(int(typeBox()->value().toInt()));
    m_options.enterType();
}

bool SupplyOptionForm::typeLeft()
{
    m_options.setDoctype(int(typeBox()->value().toInt()));
    if (m_options.leaveType())
        return true;
    // m_options decides which type stands after a refusal, so the box is reloaded from it.
    typeBox()->setValue(Value(m_options.doctype()));
    return false;
}

void SupplyOptionForm::okClick()
{
    // "Готово" taken by its key while the focus is still in the type box: the box is
    // left first.
    if (typeBox()->hasFocus() && !typeLeft())
        return;
    m_options.setDoctype(int(typeBox()->value().toInt()));
    m_options.setCashtype(int(cashBox()->value().toInt()));
    // accept() must come before the base okClick(), which ends the dialog's own part.
    m_options.accept();
    TradeOptionForm::okClick();
}
