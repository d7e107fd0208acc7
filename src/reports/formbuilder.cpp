/*
 * Builds a ReportForm piece by piece: a band is appended first, and the number band() returns
 * tells the later calls where their objects go. Labels and fields pass through text(), lines and
 * frames through shape(); both turn millimetres into units of 1/10000 inch and append to the
 * form's one list of objects. The references they return point into that list, so they are to be
 * used before the next object is appended. take() moves the form out and so ends the building.
 */
#include "reports/formbuilder.h"

FormBuilder::FormBuilder()
{
    m_form.header.printer = {{QStringLiteral("ORIENTATION"), QStringLiteral("0")},
                             {QStringLiteral("PAPERSIZE"), QStringLiteral("9")},
                             {QStringLiteral("COLOR"), QStringLiteral("1")}};
    // 200 * 10000 / 25.4 makes about 78740 units.
    m_form.header.columnWidth = mm(200);
    m_form.header.fontFace = QStringLiteral("Arial");
    m_form.header.fontSize = 9;
}

// The number returned is the band's place in the list; it stays right because bands are only
// appended.
int FormBuilder::band(ReportBand::Kind kind, double height)
{
    ReportBand band;
    band.kind = kind;
    band.height = mm(height);
    m_form.bands.append(band);
    return int(m_form.bands.size()) - 1;
}

void FormBuilder::setBandHeight(int band, double height) { m_form.bands[band].height = mm(height); }

ReportObject& FormBuilder::text(ReportObject::Kind kind, int band, double x, double y, double width,
                                const QString& expression, const Text& style)
{
    ReportObject object;
    object.kind = kind;
    object.band = band;
    object.left = mm(x);
    object.top = mm(y);
    object.width = mm(width);
    object.height = mm(lineHeight(style.size));
    object.expression = expression;
    object.fontFace = QStringLiteral("Arial");
    // The object keeps whole points, so 7.5 is stored as 8, while the height above comes from the
    // exact size.
    object.fontSize = int(style.size + 0.5);
    object.fontStyle = (style.bold ? 1 : 0) | (style.italic ? 2 : 0);
    object.alignment = style.align;
    object.stretch = style.wrap;
    // Every object keeps its place: a wrapped text has the room left for it under it.
    object.position = ReportObject::Position::Top;
    m_form.objects.append(object);
    return m_form.objects.back();
}

// The caption is stored as a quoted string because the object's text is an expression.
void FormBuilder::label(int band, double x, double y, double width, const QString& caption, Text style)
{
    text(ReportObject::Kind::Label, band, x, y, width, ReportForm::quoted(caption), style);
}

// text() gives the height of one line, which is replaced here: 3 lines at 9 points take 3 * 4.74 =
// 14.22 mm.
void FormBuilder::note(int band, double x, double y, double width, int lines, const QString& caption, Text style)
{
    style.wrap = true;
    text(ReportObject::Kind::Label, band, x, y, width, ReportForm::quoted(caption), style).height =
        mm(lines * lineHeight(style.size));
}

ReportObject& FormBuilder::field(int band, double x, double y, double width, const QString& expression, Text style,
                                 const QString& picture)
{
    ReportObject& object = text(ReportObject::Kind::Field, band, x, y, width, expression, style);
    object.picture = picture;
    return object;
}

// field() sets neither the data type nor the total, so both are filled in through its reference.
void FormBuilder::sum(int band, double x, double y, double width, const QString& expression, Text style,
                      const QString& picture)
{
    ReportObject& object = field(band, x, y, width, expression, style, picture);
    object.dataType = QChar('N');
    object.total = ReportObject::Total::Sum;
    object.reset = 1;
}

ReportObject& FormBuilder::shape(ReportObject::Kind kind, int band, double x, double y, double width, double height,
                                 int pen)
{
    ReportObject object;
    object.kind = kind;
    object.band = band;
    object.left = mm(x);
    object.top = mm(y);
    object.width = mm(width);
    object.height = mm(height);
    object.penSize = pen;
    object.penPattern = 8;   // solid
    object.objCode = kind == ReportObject::Kind::Box ? 4 : 0;
    m_form.objects.append(object);
    return m_form.objects.back();
}

// A line is a shape without height; vline() makes one without width.
void FormBuilder::hline(int band, double x, double y, double width, int pen)
{
    shape(ReportObject::Kind::Line, band, x, y, width, 0, pen);
}

void FormBuilder::vline(int band, double x, double y, double height, bool stretch, int pen)
{
    shape(ReportObject::Kind::Line, band, x, y, 0, height, pen).stretch = stretch;
}

void FormBuilder::box(int band, double x, double y, double width, double height, bool stretch, int pen)
{
    shape(ReportObject::Kind::Box, band, x, y, width, height, pen).stretch = stretch;
}

void FormBuilder::signature(int band, double x, double y, double width, const QString& caption)
{
    hline(band, x, y, width);
    label(band, x, y + 0.4, width, caption, Text {6, false, Align::Center});
}

// Adds 1 for each row to a start of 0, so the third row shows 3.
void FormBuilder::counter(const QString& name)
{
    ReportVariable variable;
    variable.name = name;
    variable.expression = QStringLiteral("1");
    variable.initial = QStringLiteral("0");
    variable.total = ReportObject::Total::Sum;
    variable.reset = 1;
    m_form.variables.append(variable);
}

// The band `row` must have its final height before this call: the frames copy it here, and a later
// setBandHeight() leaves them as they are.
void FormBuilder::table(int head, double headHeight, int row, double x, const QList<Column>& columns, double size)
{
    const double rowHeight = m_form.bands[row].height * 25.4 / 10000.0;
    for (const Column& column : columns) {
        box(head, x, 0, column.width, headHeight);
        // The heading sits in the middle of its cell, its lines counted by the line breaks
        // the width makes (estimated: a character is about half the size wide).
        const int perLine = qMax(1, int(column.width / (size * 0.19)));
        // The division rounds up. At size 8 a 20 mm column takes 13 characters a line, so a
        // heading of 20 makes 2 lines, 7.64 mm high, and starts 1.68 mm down in an 11 mm head.
        const int lines = qMax(1, int((column.heading.size() + perLine - 1) / perLine));
        const double textHeight = lines * lineHeight(size - 1);
        label(head, x + 0.5, qMax(0.3, (headHeight - textHeight) / 2), column.width - 1, column.heading,
              Text {size - 1, false, Align::Center, true});
        // label() returns nothing, so its object is reached as the last one appended; nothing may
        // be added between the two.
        m_form.objects.back().height = mm(textHeight + 0.5);
        box(row, x, 0, column.width, rowHeight, true);
        // The text keeps 0.8 mm from the frame on both sides, hence 1.6 off the width.
        field(row, x + 0.8, 0.6, column.width - 1.6, column.expression, Text {size, false, column.align, column.wrap},
              column.picture);
        x += column.width;
    }
}

QString FormBuilder::trimmed(const QString& expression)
{
    return QStringLiteral("ALLTRIM(NVL(%1, \"\"))").arg(expression);
}

// An absent amount is taken as 0, where trimmed() gives an empty text.
QString FormBuilder::money(const QString& expression)
{
    return QStringLiteral("ALLTRIM(TRANSFORM(NVL(%1, 0), \"999 999 999.99\"))").arg(expression);
}

QString FormBuilder::longDate(const QString& expression)
{
    return QStringLiteral("DateFormat(%1, \"«dd» MMMM yyyy 'г.'\")").arg(expression);
}

// Appends its three bands in layout order, so a title band has to be added before this call and a
// summary band after it. In the 5 mm row an 8 point line, 4.28 mm high and placed at 0.6, ends at
// 4.88.
void FormBuilder::documentLines(const QString& heading, double x, double width, const QList<Column>& columns)
{
    const int head = band(ReportBand::Kind::PageHeader, 11);
    const int row = band(ReportBand::Kind::Detail, 5);
    table(head, 11, row, x, columns);
    const int footer = band(ReportBand::Kind::PageFooter, 6);
    field(footer, x, 1.5, width,
          QStringLiteral("\"%1 № \" + ALLTRIM(STR(document.number)) + \". Лист \" + "
                         "ALLTRIM(STR(_PAGENO)) + \" из \" + ALLTRIM(STR(_PAGETOTAL))")
              .arg(heading),
          {7, false, Align::Right});
}
