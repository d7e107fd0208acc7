// Registration of the supply document type with the kernel, called by the module that
// registers every trade type in its fixed order.
#pragma once

class Kernel;

void registerSupplyTypes(Kernel& kernel);
