/*
 * Handles the lines of a supply one at a time, working on the current line of the parent Contents.
 * BeforeLoad reads the item facts of all lines together and Load copies them into the added
 * columns. Save gives a new line its batch number, or recomputes the remainder of an existing
 * batch from its sales. Retrieve and Delete guard goods already sold, both through batchSold.
 * Refusals are put into the document's error list.
 */
#include "trade/supplyitem.h"

#include "documents/contents.h"
#include "documents/document.h"
#include "documents/errors.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "trade/itemfacts.h"

namespace {

const QString kItemid = QStringLiteral("itemid");
const QString kBatch = QStringLiteral("batch");
const QString kAmount = QStringLiteral("amount");
const QString kRemainder = QStringLiteral("remainder");

QString quoted(const QString& name) { return QChar('"') + name.trimmed() + QChar('"'); }

}   // namespace

// Null when the parent is no Contents. The line methods rely on a valid one, which
// SupplyData::Init provides by creating the handler with itself as container.
Contents* SupplyItem::contents() const { return qobject_cast<Contents*>(parent()); }

Database* SupplyItem::database() const
{
    Table* lines = contents() ? contents()->linesTable() : nullptr;
    return lines ? &lines->database() : nullptr;
}

std::optional<ItemFacts> SupplyItem::item() const
{
    Database* db = database();
    // Goes to the database on each call; no database and no such item both give nullopt.
    return db ? ItemFacts::find(*db, contents()->field(kItemid).toText()) : std::nullopt;
}

void SupplyItem::addError(const QString& text) const
{
    if (Document* document = contents()->thisdoc())
        document->errors()->Add(text);
}

QString SupplyItem::soldMessage(const QString& itemName, const Currency& sales)
{
    return QStringLiteral("Часть товара ") + quoted(itemName) + QChar(' ') + TradeRules::Amount(Value(sales))
        + QStringLiteral(" была продана с этой партии поставки");
}

bool SupplyItem::BeforeLoad()
{
    // Batches are left out of the reading (`false`), as Load needs only the name and unit.
    Database* db = database();
    TempCursor* working = contents()->cursor();
    // Without the facts read at once, each line asks for its own.
    if (!db || !working || !m_loadFacts.load(*db, *working, false))
        m_loadFacts.clear();
    return true;
}

bool SupplyItem::Load()
{
    Contents* lines = contents();
    const std::optional<ItemFacts> facts =
        m_loadFacts.isLoaded() ? m_loadFacts.find(lines->field(kItemid).toText(), 0) : item();
    lines->setField(QStringLiteral("name"), Value::memo(facts ? facts->name : QString()));
    lines->setField(QStringLiteral("unit"), Value(facts ? facts->unit : QString()));
    // Keeps the quantity as loaded, apart from `amount`, which can change afterwards.
    lines->setField(QStringLiteral("oamount"), Value(lines->field(kAmount).toCurrency()));
    return true;
}

std::optional<Currency> SupplyItem::workingAmount(qint64 batch) const
{
    TempCursor* working = contents()->cursor();
    if (!working)
        return std::nullopt;
    // When several rows hold the batch, the highest record number wins: 5 in record 3 and 8 in
    // record 7 give 8.
    auto query =
        TempCursor::privateDatabase().run(Sql::format("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY %5 DESC LIMIT 1",
                                                      {Sql::id(kAmount), Sql::id(working->name()), Sql::id(kBatch),
                                                       Sql::integer(batch), Sql::id(TableSchema::kRecno)}));
    if (!query || !query->next())
        return std::nullopt;
    // The column is read as Currency's raw integer, so it must not be converted as a plain number.
    return Currency::fromRaw(query->value(0).toLongLong());
}

bool SupplyItem::Save()
{
    Contents* lines = contents();
    const std::optional<ItemFacts> facts = item();
    // An unknown item, or one without kept stock, is saved without a batch or remainder.
    if (!facts || facts->unlimited)
        return true;
    // Facts are found only through a database, so the pointer can't be null here.
    TradeRules rules(*database());
    const Currency amount = lines->field(kAmount).toCurrency();
    const qint64 batch = lines->field(kBatch).toInt();
    if (batch != 0) {
        // With 10 supplied and 3 sold, the remainder becomes 7.
        const Currency remainder = amount - rules.GetBatchSales(batch);
        lines->setField(kRemainder, Value(remainder));
        if (amount < remainder) {
            addError(QStringLiteral("Объем поставки товара ") + quoted(facts->name) + QChar(' ')
                     + TradeRules::Amount(Value(amount)) + QStringLiteral(" больше текущего остатка ")
                     + TradeRules::Amount(Value(remainder)));
            return false;
        }
        return true;
    }
    // Only a line without a batch draws a number, so saving it again keeps the batch. 0 is the
    // failed draw, as it also marks a line with no batch.
    const qint64 drawn = rules.NewBatch();
    if (drawn == 0) {
        addError(QStringLiteral("Номер новой партии товара ") + quoted(facts->name) + QStringLiteral(" не получен: ")
                 + database()->lastError());
        return false;
    }
    // Nothing can have been sold from a new batch, so all of it remains.
    lines->setField(kRemainder, Value(amount));
    lines->setField(kBatch, Value(drawn));
    return true;
}

// The current line's batch with what was sold of it; nullopt when nothing was.
std::optional<SupplyItem::BatchSold> SupplyItem::batchSold() const
{
    // A line without a batch skips the lookup. It counts as unsold, and so does one whose item
    // isn't found.
    const qint64 batch = contents()->field(kBatch).toInt();
    const std::optional<ItemFacts> facts = batch != 0 ? item() : std::nullopt;
    if (!facts)
        return std::nullopt;
    const Currency sales = TradeRules(*database()).GetBatchSales(batch);
    if (sales <= Currency())
        return std::nullopt;
    return BatchSold {batch, facts->name, sales};
}

bool SupplyItem::Retrieve()
{
    const std::optional<BatchSold> sold = batchSold();
    if (!sold)
        return true;
    // The working cursor must still cover the sales: with 3 sold, a kept amount of 3 or more
    // passes, while 2 or a batch no longer there is refused.
    const std::optional<Currency> kept = workingAmount(sold->batch);
    if (kept && *kept >= sold->sales)
        return true;
    addError(soldMessage(sold->itemName, sold->sales));
    return false;
}

bool SupplyItem::Delete()
{
    // Stricter than Retrieve: any positive sales refuse the deletion, whatever the working cursor
    // holds.
    const std::optional<BatchSold> sold = batchSold();
    if (!sold)
        return true;
    addError(soldMessage(sold->itemName, sold->sales));
    return false;
}
