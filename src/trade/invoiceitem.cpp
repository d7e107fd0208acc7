#include "trade/invoiceitem.h"

#include "core/numbertext.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "documents/documenttables.h"
#include "documents/errors.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "trade/itemfacts.h"

namespace {

const QString kSupData = QStringLiteral("SupData");
const QString kAmount = QStringLiteral("amount");
const QString kAmount2 = QStringLiteral("amount2");
const QString kBatch = QStringLiteral("batch");
const QString kRemainder = QStringLiteral("remainder");

QString quoted(const QString& name) { return QChar('"') + name.trimmed() + QChar('"'); }

}   // namespace

InvoiceItem::~InvoiceItem() { InvoiceItem::Unlock(); }

Contents* InvoiceItem::contents() const { return qobject_cast<Contents*>(parent()); }

Database* InvoiceItem::database() const
{
    Table* lines = contents() ? contents()->linesTable() : nullptr;
    return lines ? &lines->database() : nullptr;
}

void InvoiceItem::addError(const QString& text) const
{
    if (Document* document = contents()->thisdoc())
        document->errors()->Add(text);
}

bool InvoiceItem::BeforeLoad()
{
    TempCursor* working = contents()->cursor();
    // Without the facts read at once, each line asks for its own.
    if (!working || !m_loadFacts.load(*database(), *working, false))
        m_loadFacts.clear();
    return true;
}

bool InvoiceItem::Load()
{
    Contents* lines = contents();
    const QString itemid = lines->field(QStringLiteral("itemid")).toText();
    const std::optional<ItemFacts> facts =
        m_loadFacts.isLoaded() ? m_loadFacts.find(itemid, 0) : ItemFacts::find(*database(), itemid);
    lines->setField(QStringLiteral("name"), Value::memo(facts ? facts->name : QString()));
    lines->setField(QStringLiteral("unit"), Value(facts ? facts->unit : QString()));
    lines->setField(kAmount, Value(lines->field(kAmount).toCurrency() - lines->field(kAmount2).toCurrency()));
    return true;
}

// The live supply line of the batch, wherever it lies now; nullopt when the batch has none
// (the error listed when the query failed).
std::optional<InvoiceItem::BatchLine> InvoiceItem::readBatch(qint64 batch)
{
    const std::optional<QVariantList> row = database()->firstRow(
        Sql::format("SELECT %1, %2, %3 FROM %4 WHERE %5 = %6 AND %7 = 0 ORDER BY %1 LIMIT 1",
                    {Sql::id(TableSchema::kRecno), Sql::id(kAmount), Sql::id(kRemainder), Sql::id(kSupData),
                     Sql::id(kBatch), Sql::integer(batch), Sql::id(TableSchema::kDeleted)}));
    if (!row)
        addError(database()->lastError());
    if (!row || row->isEmpty())
        return std::nullopt;
    return BatchLine {row->at(0).toLongLong(), Currency::fromRaw(row->at(1).toLongLong()),
                      Currency::fromRaw(row->at(2).toLongLong())};
}

// One statement locks the batch line and moves the quantity when the batch allows it:
// taking needs the remainder, giving back must not exceed what was supplied. The change
// names the batch and the live row as well as the record number, so a line that is no
// longer this batch's is never changed. nullopt (error listed) when the lock was refused,
// false when the row refused.
std::optional<bool> InvoiceItem::moveRemainder(qint64 batch, qint64 recno, const Currency& quantity, bool take)
{
    Database& db = *database();
    const Sql remainder = Sql::id(kRemainder);
    const Sql assignment = Sql::format(take ? "%1 = %1 - %2" : "%1 = %1 + %2", {remainder, Sql::money(quantity)});
    const Sql allowed = take ? Sql::format("%1 >= %2", {remainder, Sql::money(quantity)})
                             : Sql::format("%1 + %2 <= %3", {remainder, Sql::money(quantity), Sql::id(kAmount)});
    const Sql condition = Sql::format("%1 = %2 AND %3 = 0 AND %4",
                                      {Sql::id(kBatch), Sql::integer(batch), Sql::id(TableSchema::kDeleted), allowed});
    const std::optional<bool> moved = db.lockRowUpdating(kSupData, recno, assignment, condition);
    if (!moved && db.failure() != Database::Failure::Busy) {
        addError(db.lastError());   // a full disk or a broken lock file is no lock to wait for
        return std::nullopt;
    }
    if (!moved) {
        addError(fString(QStringLiteral("Нет возможности заблокировать таблицу \"%1\". Попробуйте выполнить эту "
                                        "операцию позже."),
                         ValueList {Value(DocumentTables::description(kSupData))}));
        return std::nullopt;
    }
    // Held already, the new hold goes at once: the one hold is enough.
    m_lockedRows.try_emplace(recno, LockGuard::heldRow(db, kSupData, recno));
    return moved;
}

// Moves the quantity of the line's batch; when the row refused, lists why: the batch is
// gone, or its remainder does not allow the move.
bool InvoiceItem::moveBatch(const ItemFacts& facts, qint64 batch, const Currency& quantity, bool take)
{
    const std::optional<bool> moved = moveRemainder(batch, facts.batchRow, quantity, take);
    if (!moved || *moved)
        return moved.value_or(false);
    const std::optional<BatchLine> line = readBatch(batch);
    if (!line) {
        addError(QStringLiteral("Партия ") + QString::number(batch) + QStringLiteral(" товара ") + quoted(facts.name)
                 + QStringLiteral(" не найдена: поставка изменена или удалена."));
        return false;
    }
    if (take) {
        addError(QStringLiteral("Остаток товара ") + quoted(facts.name) + QStringLiteral(" составляет ")
                 + TradeRules::Amount(Value(line->remainder)) + QStringLiteral(" из необходимых ")
                 + TradeRules::Amount(Value(quantity)));
    } else {
        addError(QStringLiteral("Остаток товара ") + quoted(facts.name) + QChar(' ')
                 + TradeRules::Amount(Value(line->remainder + quantity))
                 + QStringLiteral(" будет больше объема поставки ") + TradeRules::Amount(Value(line->amount)));
    }
    return false;
}

// The first line of a save reads the goods and batches of all its lines at once.
std::optional<ItemFacts> InvoiceItem::saleFacts(const QString& itemid, qint64 batch)
{
    TempCursor* working = contents()->cursor();
    if (!m_saleFacts.isLoaded() && !(working && m_saleFacts.load(*database(), *working)))
        return ItemFacts::find(*database(), itemid, batch);
    return m_saleFacts.find(itemid, batch);
}

bool InvoiceItem::Save()
{
    Contents* lines = contents();
    const qint64 batch = lines->field(kBatch).toInt();
    const std::optional<ItemFacts> facts = saleFacts(lines->field(QStringLiteral("itemid")).toText(), batch);
    if (!facts)
        return true;
    const Currency whole = lines->field(kAmount).toCurrency() + lines->field(kAmount2).toCurrency();
    lines->setField(kAmount, Value(whole));
    if (batch == 0 || facts->unlimited || facts->batchRow == 0)
        return true;
    return moveBatch(*facts, batch, whole, true);
}

bool InvoiceItem::Retrieve()
{
    Contents* lines = contents();
    const qint64 batch = lines->field(kBatch).toInt();
    const std::optional<ItemFacts> facts = batch != 0
        ? ItemFacts::find(*database(), lines->field(QStringLiteral("itemid")).toText(), batch)
        : std::nullopt;
    if (!facts || facts->batchRow == 0)
        return true;
    return moveBatch(*facts, batch, lines->field(kAmount).toCurrency(), false);
}

void InvoiceItem::Unlock()
{
    m_saleFacts.clear();
    m_lockedRows.clear();
}
