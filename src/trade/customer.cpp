/*
 * Sets up the customer record type with its defaults, its save check and the look of its list.
 * Yes/no marks share one integer field, bits, which the static helpers decode for the edit window
 * and the list alike. A tick passes through setBit into the record, and rowStyle reads the same
 * bits from a list row.
 */
#include "trade/customer.h"

#include "app/userinterface.h"
#include "documents/documentwindows.h"
#include "documents/recordaccess.h"

namespace {

}   // namespace

Customer::Customer(QObject* container) : Document(container)
{
    name = QStringLiteral("CUSTOMER");
    title = QStringLiteral("Клиент");
    alias = QStringLiteral("CUSTOMER");
    formname = QStringLiteral("CUSTOMER");
    listclsid = QStringLiteral("CUSTOMER.View.1");
    listcaption = QStringLiteral("Список клиентов");
    // The customer's card of details, and the list (both given to every data folder).
    reportform = QStringLiteral("Customer");
    listreportform = QStringLiteral("CustList");
    keyfield = QStringLiteral("CUSTID");
    facemask = 16;
}

bool Customer::hasBit(const Value& bits, int bit) { return (bits.toInt() >> bit) & 1; }

// Changes one bit and keeps the rest: value 1 with bit 30 switched on becomes 1073741825, and
// switching it off again gives back 1.
qint64 Customer::withBit(const Value& bits, int bit, bool on)
{
    // The one is widened to 64 bits before the shift, so a bit above 30 cannot overflow an int.
    const qint64 mask = qint64(1) << bit;
    return on ? (bits.toInt() | mask) : (bits.toInt() & ~mask);
}

GridRowStyle Customer::rowStyle(const Record& row)
{
    const Value bits = RecordAccess::get(row, QStringLiteral("bits"));
    GridRowStyle style;
    // The two marks are independent: a blocked owner is drawn both red and bold.
    if (hasBit(bits, kBlockedBit))
        style.foreground = GridRowStyle::Colour {255, 0, 0};
    style.bold = hasBit(bits, kOwnerBit);
    return style;
}

GridDefinition Customer::gridDefinition()
{
    GridDefinition grid;
    grid.columns.append(
        GridColumn::of(QStringLiteral("ShortName"), QStringLiteral("Кратко"), {}, 2, QStringLiteral("ShortName")));
    grid.columns.append(
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Наименование"), {}, 3, QStringLiteral("Name")));
    grid.columns.append(GridColumn::of(QStringLiteral("address"), QStringLiteral("Адрес"), {}, 3));
    grid.columns.append(GridColumn::of(QStringLiteral("phones"), QStringLiteral("Телефон"), {}, 3));
    grid.rowStyle = &Customer::rowStyle;
    return grid;
}

bool Customer::bit(int nbit) const { return hasBit(field(QStringLiteral("bits")), nbit); }

void Customer::setBit(int nbit, bool on)
{
    setField(QStringLiteral("bits"), Value(withBit(field(QStringLiteral("bits")), nbit, on)));
    // Without an open window only the record changes; there is nothing to redraw.
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

bool Customer::Default()
{
    setField(QStringLiteral("type"), Value(kOrganisation));
    return true;
}

bool Customer::Tested()
{
    // A name made of blanks alone counts as missing.
    if (!field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return true;
    ask(QStringLiteral("Наименование клиента не указано"), MessageIcon::Information);
    return false;
}

void Customer::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }
