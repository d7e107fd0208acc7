// TradeFunctions: the trade rules as public functions of the expression library, over
// the tables of the place of evaluation (ambarctl eval --data) or the open work areas.
#pragma once

class FunctionLibrary;

class TradeFunctions {
public:
    // Adds GetCustomerBalance, GetItemBalance, GetBatchSales, NewBatch, Amount... once.
    static void registerAll(FunctionLibrary& library);
};
