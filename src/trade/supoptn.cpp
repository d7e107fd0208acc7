/*
 * Works on copies of the supply's type and payment form, so the record stays untouched until
 * accept writes both. Between the two, leaveType tests a choice of type 4 and may put back the
 * remembered type, which starts as the record's own.
 */
#include "trade/supoptn.h"

#include "app/userinterface.h"
#include "documents/recordaccess.h"
#include "documents/traderules.h"

SupOptn::SupOptn(Record& record)
    : m_record(record), m_doctype(int(RecordAccess::get(record, QStringLiteral("doctype")).toInt())),
      m_cashtype(int(RecordAccess::get(record, QStringLiteral("cashtype")).toInt())), m_remembered(m_doctype)
{
}

bool SupOptn::leaveType()
{
    if (m_doctype != 4)
        return true;
    std::optional<TradeRules> rules = TradeRules::forWorkAreas();
    // Without trade rules there is nothing to test against, and the choice stands.
    if (!rules || rules->CanSupplyBeReserved(RecordAccess::get(m_record, QStringLiteral("docid")).toText()))
        return true;
    m_doctype = m_remembered;
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(QStringLiteral("Невозможно перевести поставку в резерв, так как часть товара поставки продана"),
                 MessageIcon::Information, caption());
    return false;
}

void SupOptn::accept()
{
    RecordAccess::set(m_record, QStringLiteral("doctype"), Value(m_doctype));
    RecordAccess::set(m_record, QStringLiteral("cashtype"), Value(m_cashtype));
}
