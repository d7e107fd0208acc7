/*
 * Sets up the invoice document type, gives a new invoice its defaults, decides whether it may be
 * saved and opens its data entry. Tested() checks the filled-in fields and MySave() checks the
 * number once more; both rely on numberIsFree(). GetData() hands the document to DataInvIn and
 * afterwards brings an open form up to date.
 */
#include "trade/invoice.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "core/profile.h"
#include "documents/documentwindows.h"
#include "documents/errors.h"
#include "documents/traderules.h"
#include "trade/datainvin.h"
#include "trade/invoicedata.h"

#include <QDate>

Invoice::Invoice(QObject* container) : MyDocument(container)
{
    name = alias = formname = QStringLiteral("INVOICE");
    title = QStringLiteral("Накладная");
    listclsid = QStringLiteral("INVOICE.View.1");
    listcaption = QStringLiteral("Список накладных");
    // The forms every data folder is given (Reports): the goods invoice and the list.
    reportform = QStringLiteral("Invoice");
    listreportform = QStringLiteral("InvList");
    keyfield = QStringLiteral("DOCID");
    facemask = 16 + 32 + 64;
    documentoption = QStringLiteral("InvOptn");
    m_data = BaseClass::make<InvoiceData>(this);
}

bool Invoice::Default()
{
    defaultOwnerDateAndNumber();
    setField(QStringLiteral("doctype"), Value(1));
    setField(QStringLiteral("cashtype"), Value(1));
    setField(QStringLiteral("pricetype"), Value(1));
    return true;
}

bool Invoice::numberIsFree()
{
    // If the trade rules can't be obtained the number counts as taken, so a save is refused rather
    // than let through unchecked.
    std::optional<TradeRules> rules = TradeRules::forWorkAreas();
    return rules && rules->CheckDocumentNumber(QStringLiteral("Invoice"), record());
}

bool Invoice::Tested()
{
    // The first failed check ends the test with its own text; the number lookup comes last, after
    // the checks that need only the document's fields. A name of nothing but spaces counts as
    // empty.
    if (field(QStringLiteral("date")).toDate().isNull())
        return refuse(QStringLiteral("Не указана дата документа."));
    if (field(QStringLiteral("number")).toInt() == 0)
        return refuse(QStringLiteral("Не указан номер документа."));
    if (field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return refuse(QStringLiteral("Клиент не указан."));
    if (field(QStringLiteral("total")).toCurrency() == Currency())
        return refuse(QStringLiteral("Документ не заполнен"));
    // A number the program proposed is drawn again under the lock when saved.
    if (!numberWasProposed() && !numberIsFree())
        return refuse(repeatedNumberText());
    return true;
}

bool Invoice::MySave()
{
    // Proposed numbers are checked here too, although Tested() lets them pass without a lookup.
    if (numberIsFree())
        return true;
    errors()->Add(repeatedNumberText());
    return false;
}

GridDefinition Invoice::gridDefinition()
{
    const Globals& g = globals();
    GridDefinition grid;
    grid.columns = {
        GridColumn::of(QStringLiteral("Date"), QStringLiteral("Дата"), QString(), 0, QStringLiteral("Date")),
        GridColumn::of(QStringLiteral("Number"), QStringLiteral("Номер"), g.pic_number, 0, QStringLiteral("number")),
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Клиент"), QString(), 3, QStringLiteral("name")),
        GridColumn::of(QStringLiteral("Total"), QStringLiteral("Сумма"), QStringLiteral("@Z ") + g.pic_total, 0,
                       QString()),
    };
    // The summary refers to the Total column by name, so the two must be renamed together.
    grid.summary = summaryColumn();
    return grid;
}

void Invoice::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }

void Invoice::GetData()
{
    // The entry object keeps a reference to this invoice and lives only for this call. The form is
    // refreshed after run() has returned; without a form that step is skipped.
    DataInvIn entry(*this);
    entry.run();
    if (form()) {
        Calculate();
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
    }
}
