#include "trade/supplymodule.h"

#include "app/kernel.h"
#include "trade/supply.h"

void registerSupplyTypes(Kernel& kernel)
{
    // A refused Init (table not open) leaves the type out; its message was shown.
    BaseClass::make<Supply>(&kernel);
}
