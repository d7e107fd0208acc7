#include "trade/invoiceitem.h"

#include "core/numbertext.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "documents/documenttables.h"
#include "documents/errors.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "trade/supplyitemfacts.h"
#include "trade/supplysql.h"

namespace {

using Q = SupplySql;

const QString kSupData = QStringLiteral("SupData");
const QString kAmount = QStringLiteral("amount");
const QString kAmount2 = QStringLiteral("amount2");
const QString kBatch = QStringLiteral("batch");
const QString kRemainder = QStringLiteral("remainder");

QString quoted(const QString& name) { return QChar('"') + name.trimmed() + QChar('"'); }

} // namespace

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

bool InvoiceItem::Load()
{
    Contents* lines = contents();
    const std::optional<ItemFacts> facts = ItemFacts::find(*database(), lines->field(QStringLiteral("itemid")).toText());
    lines->setField(QStringLiteral("name"), Value::memo(facts ? facts->name : QString()));
    lines->setField(QStringLiteral("unit"), Value(facts ? facts->unit : QString()));
    lines->setField(kAmount, Value(lines->field(kAmount).toCurrency() - lines->field(kAmount2).toCurrency()));
    return true;
}

std::optional<InvoiceItem::BatchLine> InvoiceItem::readBatchRow(qint64 recno)
{
    SupplySql sql(*database());
    const std::optional<QVariantList> row =
        sql.first(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = %5")
                      .arg(Q::q(kAmount), Q::q(kRemainder), Q::q(kSupData), Q::q(QStringLiteral("_recno")),
                           sql.integer(recno)));
    if (!row || row->isEmpty()) {
        addError(database()->lastError());
        return std::nullopt;
    }
    return BatchLine{recno, Currency::fromRaw(row->at(0).toLongLong()), Currency::fromRaw(row->at(1).toLongLong())};
}

// One statement locks the batch line and moves the quantity when the batch allows it:
// taking needs the remainder, giving back must not exceed what was supplied. nullopt
// (error listed) when the lock was refused, false when the batch refused.
std::optional<bool> InvoiceItem::moveRemainder(qint64 recno, const Currency& quantity, bool take)
{
    Database& db = *database();
    const QVariant value = db.backend().encode(Value(quantity), FieldSchema(kRemainder, FieldSchema::Type::Currency));
    const QString placeholder = db.backend().placeholder(FieldSchema::Type::Currency);
    const QString assignment = QStringLiteral("%1 = %1 %2 %3")
                                   .arg(Q::q(kRemainder), take ? QStringLiteral("-") : QStringLiteral("+"), placeholder);
    const QString allowed = take ? QStringLiteral("%1 >= %2").arg(Q::q(kRemainder), placeholder)
                                 : QStringLiteral("%1 + %2 <= %3").arg(Q::q(kRemainder), placeholder, Q::q(kAmount));
    const std::optional<bool> moved = db.lockRowUpdating(kSupData, recno, assignment, {value}, allowed, {value});
    if (!moved) {
        addError(fString(QStringLiteral("Нет возможности заблокировать таблицу \"%1\". Попробуйте выполнить эту "
                                        "операцию позже."),
                         ValueList{Value(DocumentTables::description(kSupData))}));
        return std::nullopt;
    }
    if (m_lockedRows.contains(recno))
        db.unlockRow(kSupData, recno);   // held already: the one hold is enough
    else
        m_lockedRows.append(recno);
    return moved;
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
    const std::optional<bool> taken = moveRemainder(facts->batchRow, whole, true);
    if (!taken || *taken)
        return taken.value_or(false);
    if (const std::optional<BatchLine> line = readBatchRow(facts->batchRow)) {
        addError(QStringLiteral("Остаток товара ") + quoted(facts->name) + QStringLiteral(" составляет ")
                 + TradeRules::Amount(Value(line->remainder)) + QStringLiteral(" из необходимых ")
                 + TradeRules::Amount(Value(whole)));
    }
    return false;
}

bool InvoiceItem::Retrieve()
{
    Contents* lines = contents();
    const qint64 batch = lines->field(kBatch).toInt();
    const std::optional<ItemFacts> facts =
        batch != 0 ? ItemFacts::find(*database(), lines->field(QStringLiteral("itemid")).toText(), batch)
                   : std::nullopt;
    if (!facts || facts->batchRow == 0)
        return true;
    const Currency stored = lines->field(kAmount).toCurrency();
    const std::optional<bool> given = moveRemainder(facts->batchRow, stored, false);
    if (!given || *given)
        return given.value_or(false);
    if (const std::optional<BatchLine> line = readBatchRow(facts->batchRow)) {
        addError(QStringLiteral("Остаток товара ") + quoted(facts->name) + QChar(' ')
                 + TradeRules::Amount(Value(line->remainder + stored)) + QStringLiteral(" будет больше объема поставки ")
                 + TradeRules::Amount(Value(line->amount)));
    }
    return false;
}

void InvoiceItem::Unlock()
{
    m_saleFacts.clear();
    Database* db = m_lockedRows.isEmpty() ? nullptr : database();
    for (qint64 recno : std::as_const(m_lockedRows)) {
        if (db)
            db->unlockRow(kSupData, recno);
    }
    m_lockedRows.clear();
}
