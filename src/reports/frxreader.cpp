/*
 * Reads the table of a report form into a ReportForm, or refuses it with a reason. read() opens
 * the file and fromTable() does the rest: it loads the rows, picks one platform's set, checks the
 * header, then reads the bands and after them the objects and variables. The order matters because
 * an object's band is found from its height in the whole layout. Each row reader takes the columns
 * it knows out of its own copy of the row, and what remains is kept as `extra`. Rows of an unknown
 * kind or of another platform are kept whole.
 */
#include "reports/frxreader.h"

#include "core/dbftable.h"
#include "reports/frxcolumns.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using Row = FrxColumns::Row;
using C = FrxColumns;

// The kinds of rows a form holds, by their OBJTYPE.
enum RowType {
    // These numbers are compared with the file's OBJTYPE, so they must not be renumbered.
    Header = 1,
    Label = 5,
    Line = 6,
    Box = 7,
    Field = 8,
    Band = 9,
    Picture = 17,
    Variable = 18,
};

// Columns that say only what a row is; the model knows them by its own structure.
void dropIdentity(Row& row)
{
    row.remove(QStringLiteral("PLATFORM"));
    row.remove(QStringLiteral("OBJTYPE"));
    FrxColumns::dropBlanks(row);
}

ReportObject::Color takeColor(Row& row, const char* red, const char* green, const char* blue)
{
    ReportObject::Color color;
    color.red = C::takeInteger(row, red);
    color.green = C::takeInteger(row, green);
    color.blue = C::takeInteger(row, blue);
    return color;
}

// Removes one pair of equal quotes: "999.99" in quotes gives 999.99. A lone quote or an unequal
// pair stays, and so do blanks inside the quotes.
QString unquoted(const QString& picture)
{
    const QString text = picture.trimmed();
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}

// The row comes by value, as in the other row readers, so taking columns out leaves the caller's
// list of rows untouched.
ReportHeader readHeader(Row row)
{
    ReportHeader header;
    header.uniqueId = C::takeText(row, "UNIQUEID").trimmed();
    header.timestamp = C::takeInteger(row, "TIMESTAMP");
    const QStringList lines =
        C::takeText(row, "EXPR").split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Split at the first "=", so a value may hold further ones: "A=b=c" gives A and "b=c". A
        // line without a name before the sign is skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            header.printer.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    // In the header row VPOS holds the number of columns, not a place; a blank one counts as 1.
    header.columns = qMax(1, C::takeInteger(row, "VPOS"));
    header.leftMargin = C::takeNumber(row, "HPOS");
    header.columnWidth = C::takeNumber(row, "WIDTH");
    header.fontFace = C::takeText(row, "FONTFACE").trimmed();
    header.fontSize = C::takeInteger(row, "FONTSIZE");
    header.fontStyle = C::takeInteger(row, "FONTSTYLE");
    C::take(row, "OBJCODE");   // always 53: says only that the row is the header
    dropIdentity(row);
    header.extra = row;
    return header;
}

ReportBand readBand(Row row)
{
    ReportBand band;
    // A code outside the range goes to its nearer end before the cast, so 12 is read as 8 and -1
    // as 0.
    band.kind = ReportBand::Kind(qBound(0, C::takeInteger(row, "OBJCODE"), 8));
    band.uniqueId = C::takeText(row, "UNIQUEID").trimmed();
    band.height = C::takeNumber(row, "HEIGHT");
    band.expression = C::takeText(row, "EXPR").trimmed();
    band.newPage = C::takeFlag(row, "PAGEBREAK");
    band.newColumn = C::takeFlag(row, "COLBREAK");
    band.resetPageNumber = C::takeFlag(row, "RESETPAGE");
    band.reprintHeader = C::takeFlag(row, "SWAPHEADER");
    // WIDTH serves a band as this space, though for an object it is the real width.
    band.keepSpace = C::takeNumber(row, "WIDTH");
    band.onEntry = C::takeText(row, "TAG").trimmed();
    band.onExit = C::takeText(row, "TAG2").trimmed();
    dropIdentity(row);
    band.extra = row;
    return band;
}

ReportObject::Kind objectKind(int type)
{
    switch (type) {
    case Label: return ReportObject::Kind::Label;
    case Line: return ReportObject::Kind::Line;
    case Box: return ReportObject::Kind::Box;
    case Picture: return ReportObject::Kind::Picture;
    default: return ReportObject::Kind::Field;
    }
}

// Needs form.bands complete, since both the band and the place in it are worked out from them. The
// type must be one of those objectKind() knows; the rest would come out as a field.
ReportObject readObject(Row row, int type, const ReportForm& form)
{
    ReportObject object;
    object.kind = objectKind(type);
    object.uniqueId = C::takeText(row, "UNIQUEID").trimmed();
    object.timestamp = C::takeInteger(row, "TIMESTAMP");
    const double layoutTop = C::takeNumber(row, "VPOS");
    object.band = form.bandAt(layoutTop);
    // VPOS counts from the top of the whole layout, the model from the top of the band: with a
    // band that starts at 5000, a VPOS of 5600 gives 600.
    object.top = layoutTop - form.bandTop(object.band);
    object.left = C::takeNumber(row, "HPOS");
    object.height = C::takeNumber(row, "HEIGHT");
    object.width = C::takeNumber(row, "WIDTH");
    object.name = C::takeText(row, "NAME").trimmed();
    object.expression = C::takeText(row, "EXPR").trimmed();
    object.picture = unquoted(C::takeText(row, "PICTURE"));
    object.comment = C::takeText(row, "COMMENT");
    const QString type1 = C::takeText(row, "FILLCHAR").trimmed();
    // A blank type means text; otherwise the first letter counts, in upper case, so "n" is read as
    // N.
    object.dataType = type1.isEmpty() ? QChar('C') : type1.front().toUpper();
    object.fontFace = C::takeText(row, "FONTFACE").trimmed();
    object.fontSize = C::takeInteger(row, "FONTSIZE");
    object.fontStyle = C::takeInteger(row, "FONTSTYLE");
    object.pen = takeColor(row, "PENRED", "PENGREEN", "PENBLUE");
    object.fill = takeColor(row, "FILLRED", "FILLGREEN", "FILLBLUE");
    object.penSize = C::takeInteger(row, "PENSIZE");
    object.penPattern = C::takeInteger(row, "PENPAT");
    object.fillPattern = C::takeInteger(row, "FILLPAT");
    object.transparent = C::takeInteger(row, "MODE") == 1;
    object.objCode = C::takeInteger(row, "OBJCODE");
    // One column, three meanings: text alignment, a box's corners, a picture's source.
    const int offset = C::takeInteger(row, "OFFSET");
    if (object.kind == ReportObject::Kind::Box)
        object.curvature = offset;
    else if (object.kind == ReportObject::Kind::Picture)
        object.source = ReportObject::PictureSource(qBound(0, offset, 2));
    else if (object.kind != ReportObject::Kind::Line)
        object.alignment = ReportObject::Alignment(qBound(0, offset, 2));
    else
        row.insert(QStringLiteral("OFFSET"), Value(offset));
    object.fit = ReportObject::PictureFit(qBound(0, C::takeInteger(row, "GENERAL"), 2));
    object.spacing = C::takeInteger(row, "SPACING");
    const bool floating = C::takeFlag(row, "FLOAT");
    const bool bottom = C::takeFlag(row, "BOTTOM");
    // Taken only to keep it out of `extra`: top is what remains when neither of the other two
    // flags is set.
    C::takeFlag(row, "TOP");
    // Floating wins when a row has both flags.
    object.position = floating ? ReportObject::Position::Float
                               : (bottom ? ReportObject::Position::Bottom : ReportObject::Position::Top);
    object.stretch = C::takeFlag(row, "STRETCH");
    object.noRepeat = C::takeFlag(row, "NOREPEAT");
    object.printAgain = C::takeInteger(row, "SUPRPCOL");
    object.printOnGroup = C::takeInteger(row, "SUPGROUP");
    object.printWhen = C::takeText(row, "SUPEXPR").trimmed();
    // Kept within 0 to 7 before the cast, like the variables' total below.
    object.total = ReportObject::Total(qBound(0, C::takeInteger(row, "TOTALTYPE"), 7));
    object.reset = C::takeInteger(row, "RESETTOTAL");
    dropIdentity(row);
    object.extra = row;
    return object;
}

// A variable has its starting value in TAG, the column that holds the entry expression of a band.
ReportVariable readVariable(Row row)
{
    ReportVariable variable;
    variable.uniqueId = C::takeText(row, "UNIQUEID").trimmed();
    variable.name = C::takeText(row, "NAME").trimmed();
    variable.expression = C::takeText(row, "EXPR").trimmed();
    variable.initial = C::takeText(row, "TAG").trimmed();
    variable.total = ReportObject::Total(qBound(0, C::takeInteger(row, "TOTALTYPE"), 7));
    variable.reset = C::takeInteger(row, "RESETTOTAL");
    dropIdentity(row);
    variable.extra = row;
    return variable;
}

// Every column present, null ones blank in their type, so that a form read, written and
// read again gives the same values.
Row readRow(const DbfTable& table, qint64 record, QString* error)
{
    Row row = FrxColumns::blankRow();
    const ValueList values = table.record(record, error);
    // Stops at the shorter of the two lists; columns without a value keep their blank.
    for (int i = 0; i < table.fieldCount() && i < values.size(); ++i) {
        if (!values[i].isNull())
            row.insert(table.fields()[i].name.toUpper(), values[i]);
    }
    return row;
}

}   // namespace

QString FrxReader::refusal(const QString& path, const QString& reason)
{
    // Both texts are put in by one arg() call, so a "%2" within the path is not taken for the
    // second place.
    return QStringLiteral("Форма отчета %1 не читается: %2").arg(QDir::toNativeSeparators(path), reason);
}

std::optional<ReportForm> FrxReader::read(const QString& path, QString* error)
{
    DbfTable table;
    if (!table.open(path)) {
        if (error)
            *error = refusal(path, table.errorString());
        return std::nullopt;
    }
    return fromTable(table, path, error);
}

// The path serves only the messages. `error` may be null: the refusal is then told by the empty
// result alone.
std::optional<ReportForm> FrxReader::fromTable(const DbfTable& table, const QString& path, QString* error)
{
    auto refuse = [&](const QString& reason) -> std::optional<ReportForm> {
        if (error)
            *error = refusal(path, reason);
        return std::nullopt;
    };
    if (table.fieldIndex(QStringLiteral("OBJTYPE")) < 0 || table.fieldIndex(QStringLiteral("VPOS")) < 0)
        return refuse(QStringLiteral("в таблице нет полей формы"));
    // Names, expressions and fonts are memo columns, so without the memo file the form would have
    // no texts.
    if (table.isMemoMissing())
        return refuse(QStringLiteral("нет файла FRT"));

    // A form made on several platforms holds a set of rows for each; ours are WINDOWS's
    // (or the only set there is).
    QList<Row> rows;
    QList<Row> others;
    bool hasWindows = false;
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        // A reason of its own, so that a failed record is noticed even when the caller passed no
        // `error`.
        QString reason;
        Row row = readRow(table, r, &reason);
        if (!reason.isEmpty())
            return refuse(reason);
        // Only known for certain after the last row, as the WINDOWS set may follow another one;
        // hence the sorting comes in a second pass.
        hasWindows = hasWindows || C::text(row, "PLATFORM").trimmed().compare("WINDOWS", Qt::CaseInsensitive) == 0;
        rows.append(row);
    }
    if (hasWindows) {
        QList<Row> windows;
        for (const Row& row : rows) {
            // Both lists keep the order of the file, which the header check and the bands rely on.
            const bool mine = C::text(row, "PLATFORM").trimmed().compare("WINDOWS", Qt::CaseInsensitive) == 0;
            (mine ? windows : others).append(row);
        }
        rows = windows;
    }
    // Checked after the choice of platform: the first row of the chosen set must be the header,
    // even if the file begins with another set.
    if (rows.isEmpty() || C::integer(rows.front(), "OBJTYPE") != Header)
        return refuse(QStringLiteral("нет заголовка формы"));

    ReportForm form;
    form.header = readHeader(rows.front());
    // Bands first: the objects' places are found from the bands' heights.
    for (const Row& row : rows) {
        if (C::integer(row, "OBJTYPE") == Band)
            form.bands.append(readBand(row));
    }
    // A form without a detail band is refused, whatever other bands it has.
    if (form.band(ReportBand::Kind::Detail) < 0)
        return refuse(QStringLiteral("нет полосы данных"));
    // Starts after the header row. A second header, if there is one, falls to the default case and
    // is kept unread.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const Row& row = rows[i];
        switch (const int type = C::integer(row, "OBJTYPE")) {
        case Band: break;
        case Label:
        case Line:
        case Box:
        case Field:
        case Picture: form.objects.append(readObject(row, type, form)); break;
        case Variable: form.variables.append(readVariable(row)); break;
        // Kept as it was read, with OBJTYPE, PLATFORM and its blanks, because no reader took
        // anything out of it.
        default: form.keptRows.append(row);
        }
    }
    // The other platforms' rows come last, after the unknown rows of the chosen set.
    form.keptRows += others;
    return form;
}
