// CashOrderPrintForm: the printed cash orders in the layout of the unified forms: the
// receipt order (КО-1) with its receipt slip cut off for the payer, and the payment
// order (КО-2) with the recipient's signature and identity document.
#pragma once

#include "reports/reportform.h"

class CashOrderPrintForm {
public:
    // Both print one row of their table (number, date, name, text, total, ndssum, nds);
    // the firm is `owner`.
    static ReportForm receipt();
    static ReportForm payment();
};
