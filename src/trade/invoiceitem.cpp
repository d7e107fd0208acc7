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

std::optional<InvoiceItem::BatchLine> InvoiceItem::lockBatchRow(qint64 recno)
{
    Database& db = *database();
    const QStringList fields{kAmount, QStringLiteral("remainder")};
    // Read under the lock: another workstation may have taken from the batch meanwhile.
    const std::optional<Record> row = db.lockRowReading(kSupData, recno, fields);
    if (row && m_lockedRows.contains(recno))
        db.unlockRow(kSupData, recno);   // held already: only the fresh reading was wanted
    else if (row)
        m_lockedRows.append(recno);
    if (!row) {
        addError(fString(QStringLiteral("Нет возможности заблокировать таблицу \"%1\". Поробуйте выполнить эту "
                                        "операцию позже."),
                         ValueList{Value(DocumentTables::description(kSupData))}));
        return std::nullopt;
    }
    return BatchLine{recno, row->value(kAmount).toCurrency(), row->value(QStringLiteral("remainder")).toCurrency()};
}

bool InvoiceItem::writeRemainder(qint64 recno, const Currency& remainder)
{
    SupplySql sql(*database());
    const QString value = sql.money(remainder);
    const bool done = bool(sql.first(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                                         .arg(Q::q(kSupData), Q::q(QStringLiteral("remainder")), value,
                                              Q::q(QStringLiteral("_recno")), sql.integer(recno))));
    if (!done)
        addError(database()->lastError());
    return done;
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
    const std::optional<BatchLine> line = lockBatchRow(facts->batchRow);
    if (!line)
        return false;
    if (whole > line->remainder) {
        addError(QStringLiteral("Остаток товара ") + quoted(facts->name) + QStringLiteral(" составляет ")
                 + TradeRules::Amount(Value(line->remainder)) + QStringLiteral(" из необходимых ")
                 + TradeRules::Amount(Value(whole)));
        return false;
    }
    return writeRemainder(facts->batchRow, line->remainder - whole);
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
    const std::optional<BatchLine> line = lockBatchRow(facts->batchRow);
    if (!line)
        return false;
    const Currency stored = lines->field(kAmount).toCurrency();
    const Currency back = line->remainder + stored;
    if (back > line->amount) {
        addError(QStringLiteral("Остаток товара ") + quoted(facts->name) + QChar(' ') + TradeRules::Amount(Value(back))
                 + QStringLiteral(" будет больше объема поставки ") + TradeRules::Amount(Value(line->amount)));
        return false;
    }
    return writeRemainder(facts->batchRow, back);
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
