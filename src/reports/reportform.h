// ReportForm: a report form in memory: its header, bands in layout order, drawn objects,
// variables, and the rows kept only to be written back (fonts, data environment).
#pragma once

#include "reports/reportband.h"
#include "reports/reportheader.h"
#include "reports/reportobject.h"
#include "reports/reportvariable.h"

#include <QHash>
#include <QList>
#include <QString>

class ReportForm {
public:
    using Row = QHash<QString, Value>;

    // The bar the form's layout leaves under each band, in ten-thousandths of an inch;
    // the objects' vertical positions in the file count it.
    static constexpr double kBandBar = 20000.0 / 9.6;

    ReportHeader header;
    QList<ReportBand> bands;   // layout order: title, page header, ..., page footer, summary
    QList<ReportObject> objects;
    QList<ReportVariable> variables;
    // Font resources, the data environment and its cursors, other platforms' rows: read,
    // not used, and written back as they came.
    QList<Row> keptRows;

    // A form with a page header, a detail band and a page footer, ready for objects.
    static ReportForm blank();

    // The first band of a kind; -1 when the form has none.
    int band(ReportBand::Kind kind) const;
    // The group headers from the outermost in; the footer of group i is groupFooter(i).
    QList<int> groupHeaders() const;
    int groupFooter(int group) const;
    // The indexes of the objects in a band, in drawing order.
    QList<int> objectsIn(int band) const;
    // Where a band begins in the file's layout.
    double bandTop(int band) const;
    // The band whose area holds a vertical position of the layout.
    int bandAt(double layoutTop) const;

    // A label's text: its expression without the enclosing quotes.
    static QString labelText(const QString& expression);
    // A text as a label's quoted expression.
    static QString quoted(const QString& text);

    bool operator==(const ReportForm&) const = default;
};
