#include "trade/ownerdialog.h"

#include "documents/recordaccess.h"
#include "trade/pickerswindows.h"

OwnerDialog::OwnerDialog(const Value& ownerid)
{
    m_choices.requery();
    const QString key = ownerid.isText() ? ownerid.toText() : QString::number(ownerid.toInt());
    m_chosen = m_choices.indexOf(key);
}

void OwnerDialog::choose(int index) { m_chosen = index >= 0 && index < m_choices.entries().size() ? index : -1; }

void OwnerDialog::accept(Record& record) const
{
    if (m_chosen < 0)
        return;
    const QString key = m_choices.entries().at(m_chosen).key;
    RecordAccess::set(record, QStringLiteral("ownerid"),
                      m_choices.keyType() == QLatin1String("N") ? Value(key.toLongLong()) : Value(key));
}

bool OwnerDialog::run(Record& record)
{
    OwnerDialog dialog(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (!PickersWindows::current().showOwnerDialog(dialog))
        return false;
    dialog.accept(record);
    return dialog.chosen() >= 0;
}
