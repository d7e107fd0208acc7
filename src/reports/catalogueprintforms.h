// CataloguePrintForms: the print forms of the catalogues: a customer's card of details, an
// item's card with its prices, a goods group with its goods, and the storage view's lists.
#pragma once

#include "reports/reportform.h"

class CataloguePrintForms {
public:
    // Over customer rows: names, type, INN, address, phones, bank details, the people who
    // sign, the certificate, passport and contract, the opening debt and the note.
    static ReportForm customer();
    // Over item rows (and the record `part`, the item's group): name, group, unit,
    // packing, the five prices and the minimum price, the tax rates and the note.
    static ReportForm item();
    // Over the goods of a group (the group is `document`): a table of its goods with
    // their units, packing and prices, and their count.
    static ReportForm group();
    // The storage view's goods pane: its columns in its order, under the print's title.
    static ReportForm itemList();
    // The storage view's group pane.
    static ReportForm groupList();
};
