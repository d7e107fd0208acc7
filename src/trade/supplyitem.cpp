#include "trade/supplyitem.h"

#include "documents/contents.h"
#include "documents/document.h"
#include "documents/errors.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "trade/supplyitemfacts.h"
#include "trade/supplysql.h"

namespace {

const QString kItemid = QStringLiteral("itemid");
const QString kBatch = QStringLiteral("batch");
const QString kAmount = QStringLiteral("amount");
const QString kRemainder = QStringLiteral("remainder");

QString quoted(const QString& name) { return QChar('"') + name.trimmed() + QChar('"'); }

} // namespace

Contents* SupplyItem::contents() const { return qobject_cast<Contents*>(parent()); }

Database* SupplyItem::database() const
{
    Table* lines = contents() ? contents()->linesTable() : nullptr;
    return lines ? &lines->database() : nullptr;
}

std::optional<ItemFacts> SupplyItem::item() const
{
    Database* db = database();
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

bool SupplyItem::Load()
{
    Contents* lines = contents();
    const std::optional<ItemFacts> facts = item();
    lines->setField(QStringLiteral("name"), Value::memo(facts ? facts->name : QString()));
    lines->setField(QStringLiteral("unit"), Value(facts ? facts->unit : QString()));
    lines->setField(QStringLiteral("oamount"), Value(lines->field(kAmount).toCurrency()));
    return true;
}

qint64 SupplyItem::highestWorkingBatch() const
{
    TempCursor* working = contents()->cursor();
    if (!working)
        return 0;
    SupplySql sql(TempCursor::privateDatabase());
    return sql.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(SupplySql::q(kBatch), SupplySql::q(working->name())))
        .value_or(0);
}

std::optional<Currency> SupplyItem::workingAmount(qint64 batch) const
{
    TempCursor* working = contents()->cursor();
    if (!working)
        return std::nullopt;
    SupplySql sql(TempCursor::privateDatabase());
    auto query = sql.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY %5 DESC LIMIT 1")
                             .arg(SupplySql::q(kAmount), SupplySql::q(working->name()), SupplySql::q(kBatch),
                                  sql.integer(batch), SupplySql::q(TableSchema::kRecno)));
    if (!query || !query->next())
        return std::nullopt;
    return Currency::fromRaw(query->value(0).toLongLong());
}

bool SupplyItem::Save()
{
    Contents* lines = contents();
    const std::optional<ItemFacts> facts = item();
    if (!facts || facts->unlimited)
        return true;
    TradeRules rules(*database());
    const Currency amount = lines->field(kAmount).toCurrency();
    const qint64 batch = lines->field(kBatch).toInt();
    if (batch != 0) {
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
    // Lines that already had batches are blanked while the supply is written back, so
    // the table alone may not show them yet.
    lines->setField(kRemainder, Value(amount));
    lines->setField(kBatch, Value(std::max(rules.NewBatch(), highestWorkingBatch() + 1)));
    return true;
}

// The current line's batch with what was sold of it; nullopt when nothing was.
std::optional<SupplyItem::BatchSold> SupplyItem::batchSold() const
{
    const qint64 batch = contents()->field(kBatch).toInt();
    const std::optional<ItemFacts> facts = batch != 0 ? item() : std::nullopt;
    if (!facts)
        return std::nullopt;
    const Currency sales = TradeRules(*database()).GetBatchSales(batch);
    if (sales <= Currency())
        return std::nullopt;
    return BatchSold{batch, facts->name, sales};
}

bool SupplyItem::Retrieve()
{
    const std::optional<BatchSold> sold = batchSold();
    if (!sold)
        return true;
    const std::optional<Currency> kept = workingAmount(sold->batch);
    if (kept && *kept >= sold->sales)
        return true;
    addError(soldMessage(sold->itemName, sold->sales));
    return false;
}

bool SupplyItem::Delete()
{
    const std::optional<BatchSold> sold = batchSold();
    if (!sold)
        return true;
    addError(soldMessage(sold->itemName, sold->sales));
    return false;
}
