/*
 * Reloads the producer group box from PickersLookups, reading the chosen value before the entries
 * are replaced and setting it again afterwards.
 */
#include "ui/controls/tmgroup.h"

#include "trade/pickerslookups.h"

TmGroup::TmGroup(QWidget* parent) : CodeCombo(Binding::Key, QStringLiteral("Группа товаропроизводителей"), parent)
{
    setObjectName(QStringLiteral("tmgroup"));
}

void TmGroup::Requery()
{
    CodeCombo::Requery();
    const Value chosen = value();
    setEntries(PickersLookups::producerGroups());
    setValue(chosen);
}
