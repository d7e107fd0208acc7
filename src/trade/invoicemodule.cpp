/*
 * Creates an Invoice through BaseClass::make, passing it the kernel as argument.
 */
#include "trade/invoicemodule.h"

#include "app/kernel.h"
#include "trade/invoice.h"

void registerInvoiceTypes(Kernel& kernel) { BaseClass::make<Invoice>(&kernel); }
