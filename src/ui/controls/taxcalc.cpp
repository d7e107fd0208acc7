/*
 * Offers PickersLookups::taxVariants() bound by position, so the list's order must match the
 * stored numbers.
 */
#include "ui/controls/taxcalc.h"

#include "trade/pickerslookups.h"

TaxCalc::TaxCalc(QWidget* parent) : CodeCombo(Binding::Position, QStringLiteral("Вариант расчета налогов"), parent)
{
    setObjectName(QStringLiteral("taxcalc"));
    setFixedList(PickersLookups::taxVariants());
}
