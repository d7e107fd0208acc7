#include "trade/trademodule.h"

#include "app/kernel.h"
#include "trade/customer.h"
#include "trade/invoicemodule.h"
#include "trade/item.h"
#include "trade/order.h"
#include "trade/part.h"
#include "trade/payment.h"
#include "trade/storage.h"
#include "trade/supplymodule.h"

namespace {

// Init registers the type with its container, the kernel; a type whose table is not
// open refuses (with its message) and is left out.
template <class T> void add(Kernel& kernel) { BaseClass::make<T>(&kernel); }

}   // namespace

void TradeModule::registerStock(Kernel& kernel)
{
    add<Storage>(kernel);
    add<Part>(kernel);
    add<Item>(kernel);
}

void TradeModule::registerCash(Kernel& kernel)
{
    add<Order>(kernel);
    add<Payment>(kernel);
}

void TradeModule::registerCustomers(Kernel& kernel) { add<Customer>(kernel); }

void TradeModule::registerTypes(Kernel& kernel)
{
    registerStock(kernel);
    registerCash(kernel);
    registerCustomers(kernel);
    registerSupplyTypes(kernel);
    registerInvoiceTypes(kernel);
}
