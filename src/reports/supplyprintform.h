// SupplyPrintForm: the printed goods receipt (приходная накладная): supplier and
// receiving firm, the supplier's document, the lines with their batches, totals with VAT,
// the total in words and the signatures of those who handed over and took the goods.
#pragma once

#include "reports/reportform.h"

class SupplyPrintForm {
public:
    // Printed over the supply's lines (name, unit, batch, amount, price, summa, ndssum);
    // the header is `document`, the receiving firm `owner`, the supplier `customer`.
    static ReportForm build();
};
