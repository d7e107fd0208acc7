// CodedLists: the fixed lists of the trade documents' coded fields (document type, way of
// payment, tax variant), whose 1-based position is the stored code, and a code's text.
#pragma once

#include <QString>
#include <QStringList>

class CodedLists {
public:
    // Split at their commas with blanks kept.
    static QStringList supplyTypes();    // supdoctype
    static QStringList invoiceTypes();   // invdoctype
    static QStringList cashTypes();      // cbocashtype
    static QStringList taxVariants();    // taxcalc
    // The text of a stored 1-based code; empty outside the list.
    static QString codeText(const QStringList& list, qint64 code);
};
