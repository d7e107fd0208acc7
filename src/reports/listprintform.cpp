/*
 * Lays out the list in five bands: title, page header with the headings, one detail row, page
 * footer with the page number, and a summary with the totals and the record count. The table and
 * the total boxes both start at kLeft and advance by the same column widths, which is what keeps
 * each total under its own column.
 */
#include "reports/listprintform.h"

namespace {

using B = FormBuilder;
using Align = FormBuilder::Align;

constexpr double kLeft = 5;
constexpr double kWidth = 190;

}   // namespace

ReportForm ListPrintForm::build(const QList<Column>& columns)
{
    B b;
    const int title = b.band(ReportBand::Kind::Title, 13);
    b.field(title, kLeft, 0, kWidth, B::trimmed(QStringLiteral("title")), {12, true, Align::Center});
    b.field(title, kLeft, 6.5, kWidth, QStringLiteral("\"на \" + DateFormat(DATE(), \"d MMMM yyyy 'г.'\")"),
            {8, false, Align::Center});
    const int head = b.band(ReportBand::Kind::PageHeader, 7);
    const int row = b.band(ReportBand::Kind::Detail, 4.8);
    QList<B::Column> cells;
    for (const Column& c : columns)
        cells.append({c.width, c.heading, c.expression, c.picture, c.align, c.align == Align::Left});
    b.table(head, 7, row, kLeft, cells);
    const int footer = b.band(ReportBand::Kind::PageFooter, 6);
    b.field(footer, kLeft, 1.5, kWidth,
            QStringLiteral("\"Лист \" + ALLTRIM(STR(_PAGENO)) + \" из \" + ALLTRIM(STR(_PAGETOTAL))"),
            {7, false, Align::Right});
    const int summary = b.band(ReportBand::Kind::Summary, 7);
    double x = kLeft;
    bool captioned = false;
    for (const Column& c : columns) {
        if (c.total) {
            // The caption is printed once, left of the first totalled column. With widths 60, 90
            // and 40 and the third totalled, x is 155 and the caption is 148 wide.
            if (!captioned)
                b.label(summary, kLeft, 0.8, x - kLeft - 2, QStringLiteral("Итого:"), {8, true, Align::Right});
            captioned = true;
            b.box(summary, x, 0, c.width, 5);
            b.sum(summary, x + 0.8, 0.6, c.width - 1.6, c.expression, {8, true, Align::Right}, c.picture);
        }
        // Columns without a total advance x as well, or later boxes would slide left.
        x += c.width;
    }
    // The count moves down to 5.8 when there are totals, to clear their boxes, which are 5 high.
    b.field(summary, kLeft, captioned ? 5.8 : 0.8, kWidth, QStringLiteral("\"Всего записей: \" + ALLTRIM(STR(nrow))"),
            {8});
    b.counter(QStringLiteral("nrow"));
    return b.take();
}
