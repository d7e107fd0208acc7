// PickersLookups: the entries of the shared selection boxes of the document windows: the
// fixed lists of coded fields (position = stored code) and the lists read from tables.
#pragma once

#include "trade/pickersentry.h"

#include <QList>
#include <QStringList>

class PickersLookups {
public:
    // Fixed lists, split at their commas with blanks kept.
    static QStringList supplyTypes();    // supdoctype
    static QStringList invoiceTypes();   // invdoctype
    static QStringList cashTypes();      // cbocashtype
    static QStringList taxVariants();    // taxcalc
    // The text of a stored 1-based code; empty outside the list.
    static QString codeText(const QStringList& list, qint64 code);

    // groupbox: every group by name.
    static QList<PickersEntry> groups();
    // tmgroup: "(без указания)" with an empty key first, then the producer groups by name.
    static QList<PickersEntry> producerGroups();
    // cbopricetype: one entry per price column "Price<n>" of the item table, keyed by n.
    static QList<PickersEntry> priceTypes();
    // The item window's unit box: every distinct non-empty unit in use, sorted.
    static QStringList units();
};
