// Helpers of the report tests: forms built in code, rows in memory, and PDF files read
// back as text with pdftotext, page by page.
#pragma once

#include "reports/reportdata.h"
#include "reports/reportform.h"

#include <QString>
#include <QStringList>

namespace ReportTests {

// A field or label placed in a band; widths and heights in ten-thousandths of an inch.
ReportObject text(int band, double left, double top, const QString& expression, double width = 15000,
                  ReportObject::Kind kind = ReportObject::Kind::Field);
ReportObject label(int band, double left, double top, const QString& caption, double width = 15000);
// A list form: page header with a caption, a detail band, a page footer with the page.
ReportForm listForm(const QStringList& detailExpressions);
// Rows of (name, group, amount) under the alias "goods".
ReportData goods(int rows, int groups = 1);
// The PDF's text with its layout, one entry per page; fails the test when unreadable.
QStringList pdfPages(const QString& pdf);

}   // namespace ReportTests
