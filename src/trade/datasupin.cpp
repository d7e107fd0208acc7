/*
 * Fills a temporary cursor with the goods on offer, lays the supply's own lines over it, lets the
 * installed window edit it and writes the result back to the supply. run() drives build(), the
 * window and finish() in that order. Each edit stores the typed value first, then recalculates the
 * row from what is stored and sums both totals again. finish() puts those totals into the
 * document's header fields along with the lines.
 */
#include "trade/datasupin.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "documents/documenttables.h"
#include "engine/tempcursor.h"
#include "trade/dataentryfailure.h"
#include "trade/dataentrymath.h"
#include "trade/supply.h"
#include "trade/supplydata.h"

namespace {

using T = FieldSchema::Type;

// A static inside the function is constructed on first use, so setWindow() may be called at any
// moment, even during static initialisation. Until then the function object is empty, which run()
// tests.
DataSupIn::Window& installedWindow()
{
    static DataSupIn::Window window;
    return window;
}

// The first six fields match the select list in build(); the others are not read from the item
// table.
QList<FieldSchema> rowFields()
{
    QList<FieldSchema> fields {
        FieldSchema(QStringLiteral("itemid"), T::Text, 10), FieldSchema(QStringLiteral("sort"), T::Text, 50),
        FieldSchema(QStringLiteral("name"), T::Text, 254),  FieldSchema(QStringLiteral("unit"), T::Text, 10),
        FieldSchema(QStringLiteral("nds"), T::Currency),    FieldSchema(QStringLiteral("tax"), T::Currency)};
    for (const char* money : {"amount", "price", "cost", "remainder", "ndssum", "taxsum", "summa"})
        fields << FieldSchema(QString::fromLatin1(money), T::Currency);
    fields << FieldSchema(QStringLiteral("batch"), T::Integer) << FieldSchema(QStringLiteral("oamount"), T::Currency);
    return fields;
}

// The fields a row and a working line share, copied by name both ways.
const QStringList& sharedFields()
{
    // The rates nds and tax are left out, so a row keeps the rate read from its item, and
    // calculate() applies that rate to a line entered earlier too.
    static const QStringList fields {QStringLiteral("itemid"),    QStringLiteral("name"),   QStringLiteral("unit"),
                                     QStringLiteral("amount"),    QStringLiteral("price"),  QStringLiteral("cost"),
                                     QStringLiteral("remainder"), QStringLiteral("ndssum"), QStringLiteral("summa"),
                                     QStringLiteral("batch"),     QStringLiteral("oamount")};
    return fields;
}

}   // namespace

void DataSupIn::setWindow(Window window) { installedWindow() = std::move(window); }

DataSupIn::DataSupIn(Supply& document) : m_document(document) {}

// Defined here because unique_ptr needs the complete TempCursor to delete it; the header only
// declares that class.
DataSupIn::~DataSupIn() = default;

QList<GridColumn> DataSupIn::columns() { return DataEntryMath::entryColumns(false); }

void DataSupIn::run()
{
    // finish() must not follow a failed build(): if the merge failed, m_rows exists without the
    // document's quantities and would replace its lines.
    if (!build()) {
        m_failure.report(caption(), QStringLiteral("DataSupIn"));
        return;
    }
    if (installedWindow())
        installedWindow()(*this);
    finish();
}

bool DataSupIn::build()
{
    m_failure = DataEntryFailure();
    Table* items = DocumentTables::table(QStringLiteral("Item"));
    TempCursor* working = m_document.data() ? m_document.data()->cursor() : nullptr;
    if (!items)
        return m_failure.note(QStringLiteral("Таблица \"Item\" не подключена."));
    if (!working)
        return m_failure.note(QStringLiteral("Данные документа не подключены."));
    Database& db = items->database();
    // The name is filled with spaces and cut to exactly 50 characters, the width of the sort
    // field: "Tea" becomes "Tea" and 47 spaces. The same expression in upper case orders the rows,
    // with _recno settling equal names.
    const Sql pad = Sql::format("SUBSTR(%1 || '%2', 1, 50)", {Sql::id("name"), Sql::raw(QString(50, QChar(' ')))});
    const Sql select = Sql::format(
        "SELECT %1, %2 AS %3, %4, %5, %6 AS %7, %8 AS %9 FROM %10 WHERE %11 = 0 AND %12 = %13 "
        "AND %14 = %15 ORDER BY UPPER(%2)%16, %17",
        {Sql::id("itemid"), pad, Sql::id("sort"), Sql::id("name"), Sql::id("unit"), Sql::id("Nds"), Sql::id("nds"),
         Sql::id("Tax"), Sql::id("tax"), Sql::id("Item"), Sql::id("_deleted"), Sql::id("excluded"), Sql::logical(false),
         Sql::id("unlimited"), Sql::logical(false), Sql::raw(db.backend().collate()), Sql::id("_recno")});
    // The old cursor goes first: a plain assignment would create the new one while the old one
    // still existed under the same requested name.
    m_rows.reset();
    m_rows = TempCursor::copyOf(db, select, QStringLiteral("_DataSupIn_"), rowFields());
    if (!m_rows)
        return m_failure.note(db);
    Database& local = TempCursor::privateDatabase();
    if (!local.run(Sql::format(
            "CREATE INDEX %1 ON %2 (%3)",
            {Sql::id(m_rows->name() + QStringLiteral("_itemid")), Sql::id(m_rows->name()), Sql::id("itemid")})))
        return m_failure.note(local);
    // Until the first edit both totals come from the document's lines; after it updateTotals()
    // takes them from the rows.
    m_total = DataEntryMath::workingTotal(*working);
    if (!mergeWorkingLines())
        return false;
    m_ndsTotal = DataEntryMath::sumOf(*working, QStringLiteral("ndssum"));
    m_rows->goTop();
    return true;
}

// Of two lines of one item the later one wins: one row per item.
bool DataSupIn::mergeWorkingLines()
{
    QList<Sql> assignments;
    for (const QString& field : sharedFields())
        assignments << Sql::format("%1 = w.%1", {Sql::id(field)});
    Database& local = TempCursor::privateDatabase();
    if (local.run(
            Sql::format("UPDATE %1 SET %2 FROM (SELECT * FROM %3 WHERE %4 IN (SELECT MAX(%4) FROM %3 GROUP BY %5)) "
                        "w WHERE w.%5 = %1.%5",
                        {Sql::id(m_rows->name()), Sql::join(assignments), Sql::id(m_document.data()->cursor()->name()),
                         Sql::id("_recno"), Sql::id("itemid")})))
        return true;
    return m_failure.note(local);
}

void DataSupIn::finish()
{
    if (!m_rows || !m_document.data() || !m_document.data()->cursor())
        return;
    TempCursor* working = m_document.data()->cursor();
    DataEntryMath::replaceLines(*working, *m_rows, sharedFields());
    m_document.setField(QStringLiteral("total"), Value(m_total));
    m_document.setField(QStringLiteral("ndssum"), Value(m_ndsTotal));
}

qint64 DataSupIn::rowOf(const QString& itemid) const
{
    return m_rows ? DataEntryMath::rowWhere(*m_rows, QStringLiteral("itemid"), Value(itemid.trimmed())) : 0;
}

bool DataSupIn::setPrice(qint64 row, const Currency& price)
{
    if (!m_rows || !m_rows->goTo(row))
        return false;
    return m_rows->replace(QStringLiteral("price"), Value(price)) && calculate(row);
}

bool DataSupIn::setAmount(qint64 row, const Currency& amount)
{
    if (!m_rows || !m_rows->goTo(row))
        return false;
    // A line with a batch may already be partly sold, and the sold part is amount less remainder.
    // With amount 10 and remainder 4, 6 are sold: a new amount of 5 is refused, while 8 gives a
    // remainder of 4 + (8 - 10) = 2. Without a batch nothing is sold yet, and the remainder equals
    // the new amount.
    const Currency remembered = m_rows->field(QStringLiteral("amount")).toCurrency();
    const Currency remainder = m_rows->field(QStringLiteral("remainder")).toCurrency();
    Currency newRemainder = amount;
    if (m_rows->field(QStringLiteral("batch")).toInt() != 0) {
        const Currency sold = remembered - remainder;
        if (amount < sold) {
            if (UserInterface* ui = UserInterface::current())
                ui->MBox(DataEntryMath::soldBelowText(), MessageIcon::Information, caption());
            return false;
        }
        newRemainder = remainder + (amount - remembered);
    }
    // Both fields change in one replace, because their difference is what the next edit takes as
    // sold.
    return m_rows->replace(
               Record {{QStringLiteral("amount"), Value(amount)}, {QStringLiteral("remainder"), Value(newRemainder)}})
        && calculate(row);
}

bool DataSupIn::setSumma(qint64 row, const Currency& summa)
{
    if (!m_rows || !m_rows->goTo(row))
        return false;
    return m_rows->replace(QStringLiteral("summa"), Value(summa)) && calculateBackwards(row);
}

bool DataSupIn::calculate(qint64 row)
{
    if (!m_rows->goTo(row))
        return false;
    const Currency amount = m_rows->field(QStringLiteral("amount")).toCurrency();
    const Currency summa = amount * m_rows->field(QStringLiteral("price")).toCurrency();
    const Currency ndssum = DataEntryMath::containedTax(summa, m_rows->field(QStringLiteral("nds")).toCurrency());
    Record changed {{QStringLiteral("summa"), Value(summa)}, {QStringLiteral("ndssum"), Value(ndssum)}};
    // Cost is the sum without its contained tax, per unit: a sum of 240 holding 40 of tax over 2
    // units gives 100. A zero amount would divide by zero, so the former cost stays.
    if (amount != Currency())
        changed.insert(QStringLiteral("cost"), Value(DataEntryMath::perUnit(summa - ndssum, amount)));
    if (!m_rows->replace(changed))
        return false;
    updateTotals();
    return true;
}

bool DataSupIn::calculateBackwards(qint64 row)
{
    if (!m_rows->goTo(row))
        return false;
    const Currency amount = m_rows->field(QStringLiteral("amount")).toCurrency();
    const Currency summa = m_rows->field(QStringLiteral("summa")).toCurrency();
    // The typed sum is kept and the price derived from it, not the other way round: 10 over 3
    // units gives a rounded price, and multiplying back could change the 10. A zero amount leaves
    // the price as it was.
    Record changed {{QStringLiteral("ndssum"),
                     Value(DataEntryMath::containedTax(summa, m_rows->field(QStringLiteral("nds")).toCurrency()))}};
    if (amount != Currency())
        changed.insert(QStringLiteral("price"), Value(DataEntryMath::perUnit(summa, amount)));
    if (!m_rows->replace(changed))
        return false;
    updateTotals();
    return true;
}

void DataSupIn::updateTotals()
{
    // Both totals are summed afresh over the rows rather than adjusted by the difference, so they
    // don't depend on what the row held before.
    m_ndsTotal = DataEntryMath::sumOf(*m_rows, QStringLiteral("ndssum"));
    m_total = DataEntryMath::sumOf(*m_rows, QStringLiteral("summa"));
}
