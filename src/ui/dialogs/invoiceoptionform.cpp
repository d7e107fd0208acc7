/*
 * Edits two fields through an InvOptn made from the record: the constructor loads both boxes from
 * it, and okClick stores them back.
 */
#include "ui/dialogs/invoiceoptionform.h"

#include "ui/controls/cbocashtype.h"
#include "ui/controls/invdoctype.h"

InvoiceOptionForm::InvoiceOptionForm(Record& record, QWidget* parent)
    : TradeOptionForm(InvOptn::caption(), QStringLiteral("dialogs/settings"), InvOptn::text(), new InvDocType, parent),
      m_options(record)
{
    setObjectName(QStringLiteral("InvoiceOptionForm"));
    typeBox()->setValue(Value(m_options.doctype()));
    cashBox()->setValue(Value(m_options.cashtype()));
}

bool InvoiceOptionForm::edit(Record& record, QWidget* parent)
{
    InvoiceOptionForm dialog(record, parent);
    return dialog.showModal();
}

void InvoiceOptionForm::okClick()
{
    m_options.setDoctype(int(typeBox()->value().toInt()));
    m_options.setCashtype(int(cashBox()->value().toInt()));
    // This is the accept() of InvOptn, not of the dialog; it follows both setters, and the base
    // call below closes the window.
    m_options.accept();
    TradeOptionForm::okClick();
}
