// InvoicePrintForm: the printed goods invoice (товарная накладная): seller and buyer with
// their details, the lines in a framed table, totals with VAT, the total in words and the
// signatures of the seller's director and chief accountant.
#pragma once

#include "reports/reportform.h"

class InvoicePrintForm {
public:
    // Printed over the invoice's lines (name, unit, amount, amount2, price, summa, ndssum);
    // the header is `document`, the seller `owner`, the buyer `customer`.
    static ReportForm build();
};
