/*
 * Fills the box once, at construction, with fixed entries bound by position, so their order
 * matters.
 */
#include "ui/controls/cbocashtype.h"

#include "trade/pickerslookups.h"

CboCashType::CboCashType(QWidget* parent)
    : CodeCombo(Binding::Position, QStringLiteral("Способ расчета по документу"), parent)
{
    setObjectName(QStringLiteral("cbocashtype"));
    setFixedList(PickersLookups::cashTypes());
}
