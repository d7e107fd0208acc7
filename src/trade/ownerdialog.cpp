/*
 * Carries an owner choice from a record to the dialog and back: run builds the object from the
 * record's ownerid, shows it and stores the result through accept. The choice is held as an index
 * into the loaded entries, with -1 for none.
 */
#include "trade/ownerdialog.h"

#include "documents/recordaccess.h"
#include "trade/pickerswindows.h"

OwnerDialog::OwnerDialog(const Value& ownerid)
{
    // Must come before indexOf, which searches the entries loaded here.
    m_choices.requery();
    // Entry keys are text, so a numeric owner becomes digits before the lookup.
    const QString key = ownerid.isText() ? ownerid.toText() : QString::number(ownerid.toInt());
    m_chosen = m_choices.indexOf(key);
}

void OwnerDialog::choose(int index) { m_chosen = index >= 0 && index < m_choices.entries().size() ? index : -1; }

std::optional<Value> OwnerDialog::chosenKey() const
{
    if (m_chosen < 0)
        return std::nullopt;
    const QString key = m_choices.entries().at(m_chosen).key;
    return m_choices.keyType() == QLatin1String("N") ? Value(key.toLongLong()) : Value(key);
}

void OwnerDialog::accept(Record& record) const
{
    if (const std::optional<Value> key = chosenKey())
        RecordAccess::set(record, QStringLiteral("ownerid"), *key);
}

bool OwnerDialog::run(Record& record)
{
    OwnerDialog dialog(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (!PickersWindows::current().showOwnerDialog(dialog))
        return false;
    dialog.accept(record);
    // Confirming with nothing chosen leaves the record untouched and answers false.
    return dialog.chosen() >= 0;
}
