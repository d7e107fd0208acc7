/*
 * Holds two record fields as ints from construction on and writes them back in accept, so edits
 * dropped before that leave the record alone. The record is kept by reference and must outlive the
 * object.
 */
#include "trade/invoptn.h"

#include "documents/recordaccess.h"

InvOptn::InvOptn(Record& record)
    : m_record(record), m_doctype(int(RecordAccess::get(record, QStringLiteral("doctype")).toInt())),
      m_cashtype(int(RecordAccess::get(record, QStringLiteral("cashtype")).toInt()))
{
}

void InvOptn::accept()
{
    RecordAccess::set(m_record, QStringLiteral("doctype"), Value(m_doctype));
    RecordAccess::set(m_record, QStringLiteral("cashtype"), Value(m_cashtype));
}
