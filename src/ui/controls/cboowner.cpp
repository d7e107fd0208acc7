/*
 * Reloads the owners and their key type on Requery(), reading the chosen key first because
 * setEntries() clears the choice.
 */
#include "ui/controls/cboowner.h"

#include "trade/ownerchoices.h"

CboOwner::CboOwner(QWidget* parent) : CodeCombo(Binding::Key, QStringLiteral("Владелец"), parent)
{
    setObjectName(QStringLiteral("cboowner"));
}

void CboOwner::Requery()
{
    CodeCombo::Requery();
    const Value chosen = value();
    OwnerChoices owners;
    owners.requery();
    setKeyType(owners.keyType());
    setEntries(owners.entries());
    setValue(chosen);
}
