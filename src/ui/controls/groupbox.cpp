/*
 * Loads the goods groups into a code combo on each Requery(), carrying the chosen value over to
 * the new entries.
 */
#include "ui/controls/groupbox.h"

#include "trade/pickerslookups.h"

GroupBox::GroupBox(QWidget* parent) : CodeCombo(Binding::Key, QStringLiteral("Группы товаров"), parent)
{
    setObjectName(QStringLiteral("groupbox"));
}

void GroupBox::Requery()
{
    CodeCombo::Requery();
    const Value chosen = value();
    setEntries(PickersLookups::groups());
    setValue(chosen);
}
