// ListPrintForm: the printed list of a document list window: the print's title and date,
// the list's columns as a framed table repeated on every page, a total under the sum
// column, and the page number.
#pragma once

#include "reports/formbuilder.h"
#include "reports/reportform.h"

#include <QList>
#include <QString>

class ListPrintForm {
public:
    struct Column {
        QString heading;
        QString expression;   // over the list's table
        double width = 20;    // millimetres; the columns of a list fill 190
        QString picture;
        FormBuilder::Align align = FormBuilder::Align::Left;
        bool total = false;   // summed under the table
    };

    static ReportForm build(const QList<Column>& columns);
};
