/*
 * Holds the behaviour that cash order types share, with the type's names and wording passed to the
 * constructor. Default fills a new record, calculate derives its sums, Tested checks it with
 * messages to the user, and MySave repeats the number check at saving time. The pickers change the
 * record's counterparty or owner and then refresh the document's window if one is open. Field
 * values live in the record, so the methods pass results to each other through it.
 */
#include "trade/cashorder.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "core/profile.h"
#include "documents/documentwindows.h"
#include "documents/errors.h"
#include "documents/recordaccess.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "trade/cashtax.h"
#include "trade/ownerdialog.h"
#include "trade/pickers.h"

#include <QDate>

namespace {

const QString kRepeatedNumbers = QStringLiteral("Номера документов повторяются");

Currency money(const Record& record, const char* name)
{
    return RecordAccess::get(record, QString::fromLatin1(name)).toCurrency();
}

}   // namespace

CashOrder::CashOrder(const QString& typeName, const QString& typeTitle, const QString& typeListCaption,
                     const Texts& texts, QObject* container)
    : MyDocument(container), m_texts(texts)
{
    // One type name serves as document name, alias and form name, and also forms the list's class
    // id: a type "X" gets "X.View.1".
    name = typeName;
    alias = typeName;
    formname = typeName;
    title = typeTitle;
    listclsid = typeName + QStringLiteral(".View.1");
    listcaption = typeListCaption;
    keyfield = QStringLiteral("DOCID");
    facemask = 16 + 32;
}

// The grid is built anew on each call because the number and sum pictures come from the current
// globals() and the counterparty heading from the type's own texts.
GridDefinition CashOrder::gridDefinition() const
{
    GridDefinition grid;
    const Globals& g = globals();
    grid.columns.append(GridColumn::of(QStringLiteral("Date"), QStringLiteral("Дата"), {}, 0, QStringLiteral("Date")));
    grid.columns.append(
        GridColumn::of(QStringLiteral("Number"), QStringLiteral("Номер"), g.pic_number, 0, QStringLiteral("number")));
    grid.columns.append(
        GridColumn::of(QStringLiteral("name"), m_texts.counterpartyHeader, {}, 3, QStringLiteral("name")));
    grid.columns.append(GridColumn::of(QStringLiteral("Total"), QStringLiteral("Сумма"), g.pic_total));
    GridColumn cashType = GridColumn::of(QStringLiteral("CashType"), QStringLiteral("Оплата"));
    cashType.cellControl = QStringLiteral("cbocashtype");
    cashType.readOnly = true;
    grid.columns.append(cashType);
    grid.summary = QStringLiteral("Total");
    return grid;
}

// The order matters: taxsum is taken from the total, ndssum from what remains, and summa is the
// rest. With a total of 1000, a taxsum of 50 and an ndssum of 150, the second step works on 950
// and summa becomes 800.
void CashOrder::calculate(Record& record)
{
    const int decimals = globals().tax_round;
    const Currency total = money(record, "total");
    const Currency tax = money(record, "tax");
    const Currency nds = money(record, "nds");
    // A zero rate leaves the stored sum alone instead of clearing it, and that sum is still
    // subtracted below.
    if (tax != Currency())
        RecordAccess::set(record, QStringLiteral("taxsum"), Value(CashTax::contained(total, tax, decimals)));
    // Read again after the set above, so the following steps use the new sum.
    const Currency taxsum = money(record, "taxsum");
    if (nds != Currency())
        RecordAccess::set(record, QStringLiteral("ndssum"), Value(CashTax::contained(total - taxsum, nds, decimals)));
    RecordAccess::set(record, QStringLiteral("summa"), Value(total - taxsum - money(record, "ndssum")));
}

void CashOrder::Calculate()
{
    calculate(record());
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

bool CashOrder::Default()
{
    using Profiles::GetDefault;
    const QString common = QStringLiteral("Common");
    setField(QStringLiteral("ownerid"), Value(GetDefault(common, QStringLiteral("Owner"), Value(QString())).toText()));
    setField(QStringLiteral("date"), Value(QDate::currentDate()));
    std::optional<TradeRules> rules = TradeRules::forWorkAreas();
    Table* t = table();
    // The number is requested after ownerid and date are set, so the record handed over already
    // carries them. Without rules or a table it becomes 0, which neither Tested nor MySave
    // accepts.
    setField(QStringLiteral("number"), Value(rules && t ? rules->GetNewDocumentNumber(t->name(), record()) : 0));
    setField(QStringLiteral("nds"), Value(GetDefault(common, QStringLiteral("NDS"), Value(Currency())).toCurrency()));
    setField(QStringLiteral("tax"), Value(GetDefault(common, QStringLiteral("Tax"), Value(Currency())).toCurrency()));
    setField(QStringLiteral("cashtype"), Value(kCash));
    return true;
}

// Always returns false, so a check can show its message and fail in one statement.
bool CashOrder::refuse(const QString& text)
{
    ask(text, MessageIcon::Information);
    return false;
}

bool CashOrder::numberAccepted()
{
    std::optional<TradeRules> rules = TradeRules::forWorkAreas();
    Table* t = table();
    // Missing rules or a missing table count as a refusal, so the callers then report a repeated
    // number.
    return rules && t && rules->CheckDocumentNumber(t->name(), record(), true);
}

// Stops at the first failed check, so the user sees one message at a time.
bool CashOrder::Tested()
{
    if (field(QStringLiteral("date")).toDate().isNull())
        return refuse(QStringLiteral("Не указана дата документа."));
    if (!numberAccepted())
        return refuse(kRepeatedNumbers);
    if (field(QStringLiteral("number")).toInt() == 0)
        return refuse(QStringLiteral("Не указан номер документа."));
    if (field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return refuse(m_texts.missingCounterparty);
    if (field(QStringLiteral("total")).toCurrency() == Currency())
        return refuse(QStringLiteral("Не указана сумма по документу"));
    return true;
}

// The check of Tested ran before the locks: another workstation may have saved the same
// number since. Under the table lock the answer is final, and a repeat is renumbered.
bool CashOrder::MySave()
{
    if (numberAccepted() && field(QStringLiteral("number")).toInt() != 0)
        return true;
    // The error goes to errors() and not to a dialog, so no lock is held while waiting for an
    // answer. A zero number is reported with the same text.
    errors()->Add(kRepeatedNumbers);
    return false;
}

void CashOrder::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }

void CashOrder::GetCustomer()
{
    // The picker works on copies: if it returns false the record is untouched, and otherwise id
    // and name are stored together so that they keep matching.
    Value custid = field(QStringLiteral("custid"));
    Value customerName = field(QStringLiteral("name"));
    if (!Pickers::getcust(custid, customerName))
        return;
    setField(QStringLiteral("custid"), custid);
    setField(QStringLiteral("name"), customerName);
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

void CashOrder::GetOwner()
{
    if (!hasRecord())
        return;
    // The dialog comes first in the condition, so it runs even when no form is open; the form is
    // needed only for the refresh.
    if (OwnerDialog::run(record()) && form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}
