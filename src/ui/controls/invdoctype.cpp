/*
 * Sets up a code combo over the fixed list of invoice types, bound by position.
 */
#include "ui/controls/invdoctype.h"

#include "trade/pickerslookups.h"

InvDocType::InvDocType(QWidget* parent) : CodeCombo(Binding::Position, QStringLiteral("Тип документа"), parent)
{
    setObjectName(QStringLiteral("invdoctype"));
    setFixedList(PickersLookups::invoiceTypes());
}
