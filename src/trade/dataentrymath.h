// DataEntryMath: the arithmetic and set queries the supply and invoice data entry share:
// contained VAT, unit prices, sums over a private table, and the lines written back.
#pragma once

#include "core/currency.h"
#include "core/value.h"
#include "documents/gridcolumn.h"

#include <QList>

#include <QString>
#include <QStringList>

class TempCursor;

class DataEntryMath {
public:
    // VAT contained in a sum: sum × rate / (100 + rate), rounded to `_tax_round`.
    static Currency containedTax(const Currency& summa, const Currency& rate);
    // A sum per unit, rounded to `_round`; the caller sees that the quantity is not zero.
    static Currency perUnit(const Currency& summa, const Currency& quantity);
    // Quantity × price over the working lines, each product exact to four decimals.
    static Currency workingTotal(TempCursor& working);
    static Currency sumOf(TempCursor& cursor, const QString& field);
    // The first row whose field equals the value; 0 when none does.
    static qint64 rowWhere(TempCursor& cursor, const QString& field, const Value& value);
    // Empties the working cursor and appends, in the rows' order, every row whose sum is
    // not zero, copying the shared fields.
    static bool replaceLines(TempCursor& working, TempCursor& rows, const QStringList& fields);
    // The columns of a data entry window; the invoice's adds the second quantity and
    // remainder after the first ones.
    static QList<GridColumn> entryColumns(bool secondQuantities);
    // The refusal of a quantity below what the batch has already sold.
    static QString soldBelowText();
};
