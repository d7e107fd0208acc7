/*
 * Binds an invoice's lines to their table alias and key, creates the handler for single lines and
 * adds working columns for the data that goes with them.
 */
#include "trade/invoicedata.h"

#include "documents/document.h"
#include "trade/invoiceitem.h"

InvoiceData::InvoiceData(Document* document) : Contents(document)
{
    alias = QStringLiteral("INVDATA");
    keyfield = QStringLiteral("DOCID");
}

bool InvoiceData::Init()
{
    if (!Contents::Init())
        return false;
    m_item = BaseClass::make<InvoiceItem>(this);
    return m_item != nullptr;
}

bool InvoiceData::AlterTable(const QString&)
{
    // InvoiceItem::Load() fills name and unit from the item's facts, so both columns must exist
    // before lines are loaded.
    addColumn(FieldSchema(QStringLiteral("name"), FieldSchema::Type::Memo));
    addColumn(FieldSchema(QStringLiteral("unit"), FieldSchema::Type::Text, 10));
    addColumn(FieldSchema(QStringLiteral("oamount"), FieldSchema::Type::Currency));
    addColumn(FieldSchema(QStringLiteral("oamount2"), FieldSchema::Type::Currency));
    return true;
}
