// TradeModule: registers the trade document types on the kernel at start, in the order
// the menus and the chooser rely on: STORAGE, PART, ITEM, ORDER, PAYMENT, CUSTOMER,
// then SUPPLY and INVOICE.
#pragma once

class Kernel;

class TradeModule {
public:
    // The whole module, as Application::addModule takes it.
    static void registerTypes(Kernel& kernel);

    static void registerStock(Kernel& kernel);
    static void registerCash(Kernel& kernel);
    static void registerCustomers(Kernel& kernel);
};
