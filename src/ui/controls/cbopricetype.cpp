#include "ui/controls/cbopricetype.h"

#include "trade/pickerslookups.h"

CboPriceType::CboPriceType(QWidget* parent) : CodeCombo(Binding::Key, QStringLiteral("Ценовая группа"), parent)
{
    setObjectName(QStringLiteral("cbopricetype"));
    // The number of the price column, so that a gap among the columns binds no wrong one.
    setKeyType(QStringLiteral("N"));
}

void CboPriceType::Requery()
{
    CodeCombo::Requery();
    const Value chosen = value();
    setEntries(PickersLookups::priceTypes());
    setValue(chosen);
}
