// FormBuilder: lays out a report form in code, in millimetres from the printable area's
// top left corner: bands, labels, fields, lines, boxes and table cells with their frames.
#pragma once

#include "reports/reportform.h"

#include <QList>
#include <QString>

// How a text of a built form is drawn: size in points, bold, alignment, wrapped when long.
struct FormText {
    double size = 9;
    bool bold = false;
    ReportObject::Alignment align = ReportObject::Alignment::Left;
    bool wrap = false;
    bool italic = false;
};

class FormBuilder {
public:
    using Align = ReportObject::Alignment;
    using Text = FormText;

    // A new portrait A4 form without bands, in Arial 9 points.
    FormBuilder();

    static double mm(double value) { return value * 10000.0 / 25.4; }

    // Appends a band; bands must come in their layout order (title, page header, ...).
    int band(ReportBand::Kind kind, double height);
    void setBandHeight(int band, double height);

    void label(int band, double x, double y, double width, const QString& text, Text style = {});
    // A label of several lines (wrapped in its width) given the room of `lines` lines.
    void note(int band, double x, double y, double width, int lines, const QString& text, Text style = {});
    // A field over the row, the document or the other records; `picture` formats it.
    ReportObject& field(int band, double x, double y, double width, const QString& expression, Text style = {},
                        const QString& picture = {});
    // A field that sums its expression over the report's rows.
    void sum(int band, double x, double y, double width, const QString& expression, Text style, const QString& picture);
    void hline(int band, double x, double y, double width, int pen = 1);
    // A vertical line; one that stretches grows with its band.
    void vline(int band, double x, double y, double height, bool stretch = false, int pen = 1);
    void box(int band, double x, double y, double width, double height, bool stretch = false, int pen = 1);
    // A line to sign on with a small caption under it (подпись, расшифровка подписи).
    void signature(int band, double x, double y, double width, const QString& caption);
    // A column of a table drawn in cells: its heading over the detail band's field.
    struct Column {
        double width = 20;
        QString heading;
        QString expression;
        QString picture;
        Align align = Align::Right;
        bool wrap = false;
    };
    // Headings in the band `head` (a row of framed cells `headHeight` high) and the fields
    // in framed cells of the band `row`; cells of a row grow with the field that wraps.
    void table(int head, double headHeight, int row, double x, const QList<Column>& columns, double size = 8);
    // A document's lines as that table with its headings on every page, and a page footer
    // "<heading> № N. Лист n из m" across the width.
    void documentLines(const QString& heading, double x, double width, const QList<Column>& columns);

    // Texts of field expressions: a value of the record trimmed, an empty text for none.
    static QString trimmed(const QString& expression);
    static QString money(const QString& expression);
    static QString longDate(const QString& expression);

    // A form variable counting the rows printed: the line number of a table.
    void counter(const QString& name);

    // The height a line of text of that size needs, in millimetres.
    static double lineHeight(double size) { return size * 0.46 + 0.6; }

    ReportForm& form() { return m_form; }
    ReportForm take() { return std::move(m_form); }

private:
    ReportObject& text(ReportObject::Kind kind, int band, double x, double y, double width, const QString& expression,
                       const Text& style);
    ReportObject& shape(ReportObject::Kind kind, int band, double x, double y, double width, double height, int pen);

    ReportForm m_form;
};
