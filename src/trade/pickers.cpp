/*
 * Lets the user pick a customer, group or item from a modal list. Each get routine builds its own
 * PickersCursor, moves it to the current key and passes it with a matching setup to choose, then
 * reads the key from the row the cursor stands on afterwards. The setups describe the window and
 * its columns, and the customer one also names custFile, which opens a customer document from the
 * list.
 */
#include "trade/pickers.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "trade/customer.h"
#include "trade/pickerscursor.h"
#include "trade/pickerswindows.h"

namespace {

// The key of the row the user took, or nullopt when the list was left without a choice.
std::optional<PickersCursor*> choose(const PickersSetup& setup, PickersCursor& cursor)
{
    // The order of the tests matters: an invalid cursor stops before a window is opened, and onRow
    // is asked after the window closes, because the list may be empty or the cursor may have moved
    // while it was shown.
    if (!cursor.isValid() || !PickersWindows::current().showPicker(setup, cursor) || !cursor.onRow())
        return std::nullopt;
    // Points to the caller's own cursor, so the pointer must not outlive it; the callers read the
    // chosen row's fields while that cursor still exists.
    return &cursor;
}

}   // namespace

PickersSetup Pickers::customerSetup()
{
    PickersSetup setup;
    setup.caption = QStringLiteral("Выбор клиента");
    setup.layoutKey = QStringLiteral("CustView.1");
    setup.columns = {
        GridColumn::of(QStringLiteral("shortname"), QStringLiteral("Кратко"), {}, 2, QStringLiteral("shortname"), 100),
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Клиент"), {}, 3, QStringLiteral("name"), 200),
        GridColumn::of(QStringLiteral("address"), QStringLiteral("Адрес"), {}, 3, {}, 200),
        GridColumn::of(QStringLiteral("phones"), QStringLiteral("Телефоны"), {}, 3, {}, 200)};
    setup.geometry.widthLess = 100;
    setup.geometry.heightLess = 20;
    setup.geometry.centred = true;
    setup.keyField = QStringLiteral("custid");
    // Of the three setups this one alone has a key field and a file callback, through which
    // custFile receives the key of the customer to open.
    setup.file = &Pickers::custFile;
    return setup;
}

PickersSetup Pickers::groupSetup()
{
    PickersSetup setup;
    setup.caption = QStringLiteral("Выбор группы");
    setup.layoutKey = QStringLiteral("GetGroup.View.1");
    setup.columns = {
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Группа"), {}, 3, QStringLiteral("name"), 180)};
    setup.geometry.width = 200;
    setup.geometry.height = 200;
    return setup;
}

PickersSetup Pickers::itemSetup()
{
    PickersSetup setup;
    setup.caption = QStringLiteral("Выбор товара");
    setup.layoutKey = QStringLiteral("GetItem.View.1");
    setup.columns = {
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Товар"), {}, 3, QStringLiteral("name"), 180),
        GridColumn::of(QStringLiteral("unit"), QStringLiteral("Ед.изм")),
        GridColumn::of(QStringLiteral("packing"), QStringLiteral("Фасовка")),
        GridColumn::of(QStringLiteral("Price1"), QStringLiteral("Цена"), QStringLiteral("@Z ") + globals().pic_price)};
    setup.geometry.widthLess = 200;
    setup.geometry.heightLess = 150;
    setup.geometry.centred = true;
    return setup;
}

bool Pickers::getcust(Value& custid, Value& name)
{
    PickersCursor cursor(QStringLiteral("Customer"), QStringLiteral("NAME"));
    // A key that is not found leaves the cursor on the first row, so the list can still open there
    // and the result needs no check.
    cursor.startOn(QStringLiteral("custid"), custid);
    const std::optional<PickersCursor*> chosen = choose(customerSetup(), cursor);
    if (!chosen)
        return false;
    custid = (*chosen)->field(QStringLiteral("custid"));
    name = (*chosen)->field(QStringLiteral("name"));
    return true;
}

Value Pickers::getgroup(const Value& groupid)
{
    PickersCursor cursor(QStringLiteral("Part"), QStringLiteral("NAME"));
    cursor.startOn(QStringLiteral("groupid"), groupid);
    const std::optional<PickersCursor*> chosen = choose(groupSetup(), cursor);
    // Leaving the list without a choice gives back the argument, so a caller can assign the result
    // without testing it.
    return chosen ? (*chosen)->field(QStringLiteral("groupid")) : groupid;
}

Value Pickers::getitem(const Value& itemid, const Value& groupid)
{
    // Checked before the cursor is built, because the group key is what limits the list to one
    // group's items.
    if (groupid.toText().trimmed().isEmpty()) {
        if (UserInterface* ui = UserInterface::current())
            ui->messageBox(QStringLiteral("Группа не выбрана"), MessageIcon::Information,
                           QStringLiteral("Выбор товара"));
        return itemid;
    }
    // The SORT order begins with the group: the group's items, by name.
    PickersCursor cursor(QStringLiteral("Item"), QStringLiteral("SORT"), QStringLiteral("groupid"),
                         Value(groupid.toText().trimmed()));
    // An item that belongs to another group lies outside the scope, so the list then starts on the
    // first item of the given group.
    cursor.startOn(QStringLiteral("itemid"), itemid);
    const std::optional<PickersCursor*> chosen = choose(itemSetup(), cursor);
    return chosen ? (*chosen)->field(QStringLiteral("itemid")) : itemid;
}

std::unique_ptr<Document> Pickers::custFile(PickersSetup::FileEntry entry, const Value& custid)
{
    std::unique_ptr<Customer> customer(BaseClass::make<Customer>());
    if (!customer)
        return nullptr;
    // Transient: its window is modal and the shared customer table stays open after it.
    customer->setTransient(true);
    // An entry other than Create takes the Open path; custid plays no part when a customer is
    // created.
    const bool opened = entry == PickersSetup::Create ? customer->New() : customer->Open(custid);
    // Returning here lets the unique_ptr destroy the document that did not open.
    if (!opened)
        return nullptr;
    return customer;
}
