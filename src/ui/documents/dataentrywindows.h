// DataEntryWindows: the windows the supply and invoice data entry run in, installed into
// their models at start; the invoice's window brings its "Данные" pad to the main menu.
#pragma once

class DataInvIn;
class DataSupIn;
class DataEntryView;
class QMenu;

class DataEntryWindows {
public:
    // Hands both windows to the entry models; `uninstall` takes them back.
    static void install();
    static void uninstall();

    static void showSupply(DataSupIn& entry);
    static void showInvoice(DataInvIn& entry);

    // The pad's entries over the window; the menu is the caller's.
    static void fillDataMenu(QMenu* menu, DataEntryView* view);
};
