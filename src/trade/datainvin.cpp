/*
 * Lets the user fill an invoice by choosing quantities from the supply batches in stock. build
 * copies the batches on offer into a private table, m_rows, and lays the invoice's present lines
 * over them; the installed window then edits that table through the set methods, and finish writes
 * the rows with a sum back to the document. Each accepted edit recalculates its row and then both
 * totals, which finish stores in the invoice. Shared tables are only read here; the edits stay in
 * private cursors and the document's fields.
 */
#include "trade/datainvin.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "documents/documenttables.h"
#include "documents/traderules.h"
#include "engine/tempcursor.h"
#include "trade/dataentryfailure.h"
#include "trade/dataentrymath.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"

namespace {

using T = FieldSchema::Type;

// One window callable is kept for the whole program and shared by every DataInvIn. It starts
// empty, and run then goes straight from build to finish.
DataInvIn::Window& installedWindow()
{
    static DataInvIn::Window window;
    return window;
}

// Layout of the private rows. offerSelect fills only part of it: amount, summa, ndssum and cost,
// among others, come from the invoice's lines in mergeWorkingLines or from the user's edits. Names
// must agree with the aliases in offerSelect.
QList<FieldSchema> rowFields()
{
    QList<FieldSchema> fields {
        FieldSchema(QStringLiteral("itemid"), T::Text, 10),   FieldSchema(QStringLiteral("groupid"), T::Text, 10),
        FieldSchema(QStringLiteral("partname"), T::Text, 20), FieldSchema(QStringLiteral("itemname"), T::Text, 50),
        FieldSchema(QStringLiteral("name"), T::Text, 254),    FieldSchema(QStringLiteral("unit"), T::Text, 10)};
    for (const char* money : {"nds", "tax", "amount", "amount2", "price", "cost", "remainder", "remainder2", "ndssum",
                              "taxsum", "summa", "oamount", "oamount2"})
        fields << FieldSchema(QString::fromLatin1(money), T::Currency);
    fields << FieldSchema(QStringLiteral("batch"), T::Integer);
    for (const char* money : {"batchprice", "ship", "minprice"})
        fields << FieldSchema(QString::fromLatin1(money), T::Currency);
    return fields;
}

// These fields travel both ways: mergeWorkingLines brings them from the invoice's lines into the
// rows, and finish copies them back. Since finish empties the working cursor first, a line field
// left out of this list would lose its value on the way.
const QStringList& sharedFields()
{
    static const QStringList fields {QStringLiteral("itemid"),  QStringLiteral("batch"),   QStringLiteral("amount"),
                                     QStringLiteral("amount2"), QStringLiteral("price"),   QStringLiteral("summa"),
                                     QStringLiteral("ndssum"),  QStringLiteral("cost"),    QStringLiteral("name"),
                                     QStringLiteral("unit"),    QStringLiteral("oamount"), QStringLiteral("oamount2")};
    return fields;
}

// Appends blanks and cuts to the width, so at width 6 Bolt becomes Bolt plus two blanks. The width
// goes into the statement as raw text and must be a plain positive number.
Sql padded(const Sql& column, int width)
{
    return Sql::format("SUBSTR(%1 || '%2', 1, %3)",
                       {column, Sql::raw(QString(width, QChar(' '))), Sql::raw(QString::number(width))});
}

// Shared first word of the two quantity refusals; setAmount and setAmount2 add their own endings.
QString moreThan() { return QStringLiteral("Количество"); }

}   // namespace

void DataInvIn::setWindow(Window window) { installedWindow() = std::move(window); }

DataInvIn::DataInvIn(Invoice& document) : m_document(document) {}

DataInvIn::~DataInvIn() = default;

QList<GridColumn> DataInvIn::columns() { return DataEntryMath::entryColumns(true); }

QString DataInvIn::caption() const
{
    return m_document.form() ? m_document.FormCaption() : QStringLiteral("Ввод данных");
}

// The result becomes part of a column name, Price1 to Price5, so anything outside that range must
// not pass. It falls back to 1 rather than to the nearest end: 7 gives 1, not 5.
int DataInvIn::priceColumn() const
{
    const qint64 column = m_document.field(QStringLiteral("pricetype")).toInt();
    return column >= 1 && column <= 5 ? int(column) : 1;
}

void DataInvIn::run()
{
    // A failed build ends here, before finish, so the invoice keeps its lines and totals.
    if (!build()) {
        m_failure.report(caption(), QStringLiteral("DataInvIn"));
        return;
    }
    // The window must return only when entry has ended, because finish copies the rows back
    // immediately afterwards.
    if (installedWindow())
        installedWindow()(*this);
    finish();
}

// The batches of supply lines with their item and group, in group and item name order.
Sql DataInvIn::offerSelect(const Sql& conditions) const
{
    // SupData is used without a check, so build has to confirm that the table is attached before
    // it calls this method.
    const Sql collate = Sql::raw(DocumentTables::table(QStringLiteral("SupData"))->database().backend().collate());
    // The kept names are cut to their width (a text is kept without trailing blanks, so
    // padding them would only be carried across); the order is that of the padded names.
    const Sql partname = Sql::format("SUBSTR(%1, 1, 20)", {Sql::id("p", "name")});
    const Sql itemname = Sql::format("SUBSTR(%1, 1, 50)", {Sql::id("i", "name")});
    const Sql partKey = padded(Sql::id("p", "name"), 20);
    const Sql itemKey = padded(Sql::id("i", "name"), 50);
    // Placeholder 14 serves twice: as the alias of the item's chosen price column and as the
    // supply line's own price, which comes out as batchprice. The inner joins added below drop a
    // supply line whose item or group is deleted or absent.
    return Sql::format("SELECT d.%1, i.%2, %3 AS %4, %5 AS %6, i.%7, i.%8, i.%9 AS %10, i.%11 AS %12, "
                       "i.%13 AS %14, d.%15, d.%16, d.%14 AS %17, d.%18, i.%19 AS %20 ",
                       {Sql::id("itemid"),
                        Sql::id("groupid"),
                        partname,
                        Sql::id("partname"),
                        itemname,
                        Sql::id("itemname"),
                        Sql::id("name"),
                        Sql::id("unit"),
                        Sql::id("Nds"),
                        Sql::id("nds"),
                        Sql::id("Tax"),
                        Sql::id("tax"),
                        Sql::id(QStringLiteral("Price%1").arg(priceColumn())),
                        Sql::id("price"),
                        Sql::id("remainder"),
                        Sql::id("batch"),
                        Sql::id("batchprice"),
                        Sql::id("ship"),
                        Sql::id("Minprice"),
                        Sql::id("minprice")})
        + Sql::format("FROM %1 d JOIN %2 i ON i.%3 = d.%3 AND i.%4 = 0 JOIN %5 p ON p.%6 = i.%6 AND p.%4 = 0 "
                      "WHERE d.%4 = 0 AND %7 ORDER BY UPPER(%8)%9, UPPER(%10)%9, d.%11",
                      {Sql::id("SupData"), Sql::id("Item"), Sql::id("itemid"), Sql::id("_deleted"), Sql::id("Part"),
                       Sql::id("groupid"), conditions, partKey, collate, itemKey, Sql::id("_recno")});
}

bool DataInvIn::build()
{
    m_failure = DataEntryFailure();
    Table* supplyLines = DocumentTables::table(QStringLiteral("SupData"));
    TempCursor* working = m_document.data() ? m_document.data()->cursor() : nullptr;
    if (!supplyLines)
        return m_failure.note(QStringLiteral("Таблица \"SupData\" не подключена."));
    if (!working)
        return m_failure.note(QStringLiteral("Данные документа не подключены."));
    Database& db = supplyLines->database();
    // A batch is offered when something remains of it, its item is neither excluded nor unlimited,
    // and its supply document is live and not of doctype 4.
    const Sql conditions =
        Sql::format("d.%1 > %2 AND i.%3 = %4 AND i.%5 = %6 AND d.%7 IN (SELECT s.%7 FROM %8 s WHERE s.%9 = 0 "
                    "AND s.%10 <> %11)",
                    {Sql::id("remainder"), Sql::money(Currency()), Sql::id("excluded"), Sql::logical(false),
                     Sql::id("unlimited"), Sql::logical(false), Sql::id("docid"), Sql::id("Supply"),
                     Sql::id("_deleted"), Sql::id("doctype"), Sql::integer(4)});
    // The previous rows are released before the new copy is made, so two copies do not exist side
    // by side.
    m_rows.reset();
    m_rows = TempCursor::copyOf(db, offerSelect(conditions), QStringLiteral("_DataInvIn_"), rowFields());
    if (!m_rows)
        return m_failure.note(db);
    Database& local = TempCursor::privateDatabase();
    // Later steps look rows up by batch for each invoice line and each stored quantity, and the
    // index spares them a full pass. The index name includes the table's name, which keeps the
    // indexes of different cursors apart.
    for (const char* column : {"itemid", "batch"}) {
        if (!local.run(Sql::format("CREATE INDEX %1 ON %2 (%3)",
                                   {Sql::id(m_rows->name() + QChar('_') + QLatin1String(column)),
                                    Sql::id(m_rows->name()), Sql::id(QLatin1String(column))})))
            return m_failure.note(local);
    }
    // The starting total comes from the invoice's own lines. If no edit is made, finish writes
    // this figure back; the first edit replaces it with the sum over the rows.
    m_total = DataEntryMath::workingTotal(*working);
    // The order matters. Price floors are applied before the invoice's lines are merged, so a
    // price already agreed on a line is not raised. Missing batches are appended before the merge,
    // which only updates existing rows, and before stored quantities are added, so they receive
    // both. Each step notes its own failure.
    if (!applyStartingPrices() || !appendMissingBatches() || !mergeWorkingLines() || !addStoredQuantities())
        return false;
    m_ndsTotal = DataEntryMath::sumOf(*working, QStringLiteral("ndssum"));
    m_rows->goTop();
    return true;
}

// The highest of the column's price, the minimum price and the batch's cost price.
bool DataInvIn::applyStartingPrices()
{
    Database& local = TempCursor::privateDatabase();
    const Sql rows = Sql::id(m_rows->name());
    // Two successive raises give the highest of three values: price 10 with minimum 12 becomes 12,
    // and with batchprice 11 and ship 2 the second statement lifts it to 13.
    if (local.run(Sql::format("UPDATE %1 SET %2 = %3 WHERE %2 < %3", {rows, Sql::id("price"), Sql::id("minprice")}))
        && local.run(Sql::format("UPDATE %1 SET %2 = %3 + %4 WHERE %2 < %3 + %4",
                                 {rows, Sql::id("price"), Sql::id("batchprice"), Sql::id("ship")})))
        return true;
    return m_failure.note(local);
}

// Lines of batches no longer on offer (sold out, reserved since) still reach the window
// when their item, group and supply line exist.
bool DataInvIn::appendMissingBatches()
{
    Database& local = TempCursor::privateDatabase();
    const Sql working = Sql::id(m_document.data()->cursor()->name());
    // Batch 0 marks a line without a batch and has no supply line to fetch.
    auto missing = local.run(Sql::format("SELECT DISTINCT %1 FROM %2 WHERE %1 <> 0 AND %1 NOT IN (SELECT %1 FROM %3)",
                                         {Sql::id("batch"), working, Sql::id(m_rows->name())}));
    if (!missing)
        return m_failure.note(local);
    QList<Sql> batches;
    while (missing->next())
        batches << Sql::integer(missing->value(0).toLongLong());
    // Besides saving a query, this avoids an empty IN list in the statement below.
    if (batches.isEmpty())
        return true;
    Database& db = DocumentTables::table(QStringLiteral("SupData"))->database();
    // The working lines live in the private database and the supply lines in that of SupData, so
    // the batch numbers are carried over as a literal list. Only the batch is tested here: the
    // remainder and the item's exclusion no longer matter for a batch the invoice already uses.
    const Sql conditions = Sql::format("d.%1 IN (%2)", {Sql::id("batch"), Sql::join(batches)});
    std::unique_ptr<TempCursor> extra =
        TempCursor::copyOf(db, offerSelect(conditions), QStringLiteral("_DataInvInMore_"), rowFields());
    if (!extra)
        return m_failure.note(db);
    // The list leaves out _recno, so the record numbers of the extra table cannot clash with those
    // already given in the rows.
    QList<Sql> columns;
    for (const FieldSchema& field : rowFields())
        columns << Sql::id(field.name());
    if (local.run(
            Sql::format("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4",
                        {Sql::id(m_rows->name()), Sql::join(columns), Sql::id(extra->name()), Sql::id("_recno")})))
        return true;
    return m_failure.note(local);
}

// Of two lines of one batch the later one wins.
bool DataInvIn::mergeWorkingLines()
{
    QList<Sql> assignments;
    for (const QString& field : sharedFields())
        assignments << Sql::format("%1 = w.%1", {Sql::id(field)});
    Database& local = TempCursor::privateDatabase();
    if (local.run(Sql::format("UPDATE %1 SET %2 FROM (SELECT * FROM %3 WHERE %4 <> 0 AND %5 IN (SELECT MAX(%5) FROM %3 "
                              "GROUP BY %4)) w WHERE w.%4 = %1.%4",
                              {Sql::id(m_rows->name()), Sql::join(assignments),
                               Sql::id(m_document.data()->cursor()->name()), Sql::id("batch"), Sql::id("_recno")})))
        return true;
    return m_failure.note(local);
}

// The window offers what is left of a batch plus what this invoice already holds.
bool DataInvIn::addStoredQuantities()
{
    // An invoice without a docid has no stored lines, so there is nothing to add back.
    const QString docid = m_document.field(QStringLiteral("docid")).toText().trimmed();
    if (docid.isEmpty())
        return true;
    Database& db = DocumentTables::table(QStringLiteral("SupData"))->database();
    // Reads the saved lines in InvData, not the working cursor, whose quantities may include
    // changes that are not saved yet.
    auto held = db.run(Sql::format("SELECT %1, SUM(%2) FROM %3 WHERE %4 = %5 AND %6 = 0 AND %1 <> 0 GROUP BY %1",
                                   {Sql::id("batch"), Sql::id("amount"), Sql::id("InvData"), Sql::id("docid"),
                                    Sql::text(docid), Sql::id("_deleted")}));
    if (!held)
        return m_failure.note(db);
    QList<std::pair<qint64, qint64>> quantities;
    while (held->next())
        quantities.append({held->value(0).toLongLong(), held->value(1).toLongLong()});
    Database& local = TempCursor::privateDatabase();
    for (const auto& [batch, quantity] : quantities) {
        // Both quantities are raw ten-thousandths, so they add as integers: 3 left and 2 held are
        // 30000 + 20000 = 50000, that is 5. Without this step, the invoice's own unchanged
        // quantity could be refused as more than the remainder.
        if (!local.run(Sql::format("UPDATE %1 SET %2 = %2 + %3 WHERE %4 = %5",
                                   {Sql::id(m_rows->name()), Sql::id("remainder"), Sql::integer(quantity),
                                    Sql::id("batch"), Sql::integer(batch)})))
            return m_failure.note(local);
    }
    return true;
}

void DataInvIn::finish()
{
    if (!m_rows || !m_document.data() || !m_document.data()->cursor())
        return;
    // A row whose sum is zero is not copied, so setting a line's quantity to zero removes it from
    // the invoice.
    DataEntryMath::replaceLines(*m_document.data()->cursor(), *m_rows, sharedFields());
    m_document.setField(QStringLiteral("total"), Value(m_total));
    m_document.setField(QStringLiteral("ndssum"), Value(m_ndsTotal));
}

qint64 DataInvIn::rowOfBatch(qint64 batch) const
{
    return m_rows ? DataEntryMath::rowWhere(*m_rows, QStringLiteral("batch"), Value(batch)) : 0;
}

// Checks the price against three limits in turn and asks about each one it undercuts. With minimum
// 12, batchprice 8 and ship 2, a price of 9 raises the questions for 12 and for 10 but not the one
// for 8. One answer other than OK leaves the row unchanged.
bool DataInvIn::setPrice(qint64 row, const Currency& price)
{
    if (!m_rows || !m_rows->goTo(row))
        return false;
    const Currency minprice = m_rows->field(QStringLiteral("minprice")).toCurrency();
    const Currency batchprice = m_rows->field(QStringLiteral("batchprice")).toCurrency();
    const Currency costprice = batchprice + m_rows->field(QStringLiteral("ship")).toCurrency();
    const QList<std::pair<Currency, QString>> questions {
        {minprice, QStringLiteral("Цена ниже минимальной цены ")},
        {costprice, QStringLiteral("Цена ниже себестоимости ")},
        {batchprice, QStringLiteral("Цена ниже закупа ")},
    };
    UserInterface* ui = UserInterface::current();
    for (const auto& [limit, text] : questions) {
        // With no user interface nobody can confirm, so a price below any limit is refused. Cancel
        // is the default button.
        if (price < limit
            && (!ui
                || ui->MBox(text + TradeRules::Price(Value(limit)),
                            MessageIcon::Information + MessageButtons::OkCancel + MessageButtons::SecondDefault,
                            caption())
                    != UserInterface::Ok))
            return false;
    }
    // The row is sought again because the cursor may have moved while a question was open.
    return m_rows->goTo(row) && m_rows->replace(QStringLiteral("price"), Value(price)) && calculate(row);
}

// Tests the current row, so the caller must have positioned m_rows first. A row with batch 0 has
// no limit, and a quantity equal to the limit is accepted. Without a user interface the refusal is
// silent.
bool DataInvIn::quantityFits(const Currency& quantity, const QString& limitField, const QString& text)
{
    if (m_rows->field(QStringLiteral("batch")).toInt() == 0)
        return true;
    const Currency limit = m_rows->field(limitField).toCurrency();
    if (quantity <= limit)
        return true;
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(text + TradeRules::Amount(Value(limit)), MessageIcon::Information, caption());
    return false;
}

bool DataInvIn::setAmount(qint64 row, const Currency& amount)
{
    if (!m_rows || !m_rows->goTo(row)
        || !quantityFits(amount, QStringLiteral("remainder"), moreThan() + QStringLiteral(" больше остатка ")))
        return false;
    // The quantity must be stored before calculate, which reads it back from the row.
    return m_rows->replace(QStringLiteral("amount"), Value(amount)) && calculate(row);
}

bool DataInvIn::setAmount2(qint64 row, const Currency& amount2)
{
    if (!m_rows || !m_rows->goTo(row)
        || !quantityFits(amount2, QStringLiteral("remainder2"), moreThan() + QStringLiteral(" 2 больше остатка ")))
        return false;
    return m_rows->replace(QStringLiteral("amount2"), Value(amount2)) && calculate(row);
}

// Here the sum is the typed value, so the price follows from it; calculate would overwrite it with
// quantity × price.
bool DataInvIn::setSumma(qint64 row, const Currency& summa)
{
    if (!m_rows || !m_rows->goTo(row))
        return false;
    return m_rows->replace(QStringLiteral("summa"), Value(summa)) && calculateBackwards(row);
}

// Works forward from quantity and price. With amount 2, amount2 1, price 12 and nds 20, the sum is
// 24, the tax in it 4, and the cost (24 - 4) / 3, rounded by perUnit. The caller must have checked
// that m_rows exists.
bool DataInvIn::calculate(qint64 row)
{
    if (!m_rows->goTo(row))
        return false;
    const Currency amount = m_rows->field(QStringLiteral("amount")).toCurrency();
    const Currency whole = amount + m_rows->field(QStringLiteral("amount2")).toCurrency();
    const Currency summa = amount * m_rows->field(QStringLiteral("price")).toCurrency();
    const Currency ndssum = DataEntryMath::containedTax(summa, m_rows->field(QStringLiteral("nds")).toCurrency());
    Record changed {{QStringLiteral("summa"), Value(summa)}, {QStringLiteral("ndssum"), Value(ndssum)}};
    // With a zero amount there is no sum to spread, so the row keeps its earlier cost.
    if (amount != Currency())
        changed.insert(QStringLiteral("cost"), Value(DataEntryMath::perUnit(summa - ndssum, whole)));
    if (!m_rows->replace(changed))
        return false;
    updateTotals();
    return true;
}

// Works from the sum to the price. The typed sum itself is not rewritten: 100 for amount 3 and no
// amount2 gives a price of 33.33 when rounding to two places, and the sum stays 100 instead of
// turning into 99.99.
bool DataInvIn::calculateBackwards(qint64 row)
{
    if (!m_rows->goTo(row))
        return false;
    const Currency amount = m_rows->field(QStringLiteral("amount")).toCurrency();
    const Currency whole = amount + m_rows->field(QStringLiteral("amount2")).toCurrency();
    const Currency summa = m_rows->field(QStringLiteral("summa")).toCurrency();
    Record changed {{QStringLiteral("ndssum"),
                     Value(DataEntryMath::containedTax(summa, m_rows->field(QStringLiteral("nds")).toCurrency()))}};
    if (amount != Currency())
        changed.insert(QStringLiteral("price"), Value(DataEntryMath::perUnit(summa, whole)));
    if (!m_rows->replace(changed))
        return false;
    updateTotals();
    return true;
}

// Adds up the whole table again instead of applying differences, so repeated edits of one row
// cannot make the totals drift. It must run after the row is replaced, because it reads the stored
// values.
void DataInvIn::updateTotals()
{
    m_ndsTotal = DataEntryMath::sumOf(*m_rows, QStringLiteral("ndssum"));
    m_total = DataEntryMath::sumOf(*m_rows, QStringLiteral("summa"));
}
