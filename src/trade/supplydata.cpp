/*
 * Describes the lines of a supply to Contents: alias, keys, three added columns and the line
 * handler. The handler is created in Init, not in the constructor, so item() is null until Init
 * has succeeded.
 */
#include "trade/supplydata.h"

#include "documents/document.h"
#include "trade/supplyitem.h"

SupplyData::SupplyData(Document* document) : Contents(document)
{
    alias = QStringLiteral("SUPDATA");
    keyfield = QStringLiteral("DOCID");
    linekey = QStringLiteral("batch");   // a batch keeps its supply line's row for its life
}

bool SupplyData::Init()
{
    if (!Contents::Init())
        return false;
    m_item = BaseClass::make<SupplyItem>(this);
    return m_item != nullptr;
}

bool SupplyData::AlterTable(const QString&)
{
    // SupplyItem::Load fills these three columns by name for each line, so a renamed column must
    // be changed there as well.
    addColumn(FieldSchema(QStringLiteral("name"), FieldSchema::Type::Memo));
    addColumn(FieldSchema(QStringLiteral("unit"), FieldSchema::Type::Text, 10));
    addColumn(FieldSchema(QStringLiteral("oamount"), FieldSchema::Type::Currency));
    return true;
}
