/*
 * Offers PickersLookups::supplyTypes() bound by position, so reordering that list changes what
 * stored numbers mean.
 */
#include "ui/controls/supdoctype.h"

#include "trade/pickerslookups.h"

SupDocType::SupDocType(QWidget* parent) : CodeCombo(Binding::Position, QStringLiteral("Тип документа"), parent)
{
    setObjectName(QStringLiteral("supdoctype"));
    setFixedList(PickersLookups::supplyTypes());
}
