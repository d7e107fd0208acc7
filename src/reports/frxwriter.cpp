/*
 * Turns a report form into rows keyed by column name and writes them as a table with its memo
 * file. Each part of the form (header, band, object, variable) has a function that starts from the
 * part's extra columns and lays the modelled columns over them, so a modelled value wins over a
 * kept one. FrxWriter::write collects these rows, header first, and adds the form's kept rows at
 * the end. FrxWriter::writeRows lines the rows up with the table's fields, builds the table under
 * a temporary name and then moves it to its place.
 */
#include "reports/frxwriter.h"

#include "core/dbftable.h"
#include "reports/frxcolumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

using Row = FrxColumns::Row;
using C = FrxColumns;

// The order of the inserts matters: blank columns first, then the extra ones, then PLATFORM and
// OBJTYPE, so an extra entry named OBJTYPE cannot change what the row is. The callers add their
// own columns afterwards and override extra entries in the same way.
Row startRow(const QHash<QString, Value>& extra, int type)
{
    Row row = C::blankRow();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    row.insert(QStringLiteral("PLATFORM"), Value(QStringLiteral("WINDOWS")));
    row.insert(QStringLiteral("OBJTYPE"), Value(type));
    return row;
}

void put(Row& row, const char* name, const Value& value) { row.insert(QString::fromLatin1(name), value); }

// A new row's identifier: "_" and nine characters, as the forms' own rows have.
QString uniqueId(const QString& id)
{
    // An identifier the part already has is kept, so writing a form again does not rename its
    // rows.
    if (!id.isEmpty())
        return id;
    // The 36 digits must agree with bounded(36), which gives 0 to 35 and so does not reach the
    // array's closing zero.
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString result = QStringLiteral("_");
    for (int i = 0; i < 9; ++i)
        result += QChar(digits[QRandomGenerator::global()->bounded(36)]);
    return result;
}

// The header uses position columns for page settings: VPOS holds the number of columns, HPOS the
// left margin and WIDTH the column width. The printer settings become one memo with a line for
// each pair, so key A with value B gives "A=B" and a line end, in the order of header.printer.
Row headerRow(const ReportHeader& header)
{
    Row row = startRow(header.extra, 1);
    QString settings;
    for (const auto& [key, value] : header.printer)
        settings += key + '=' + value + QStringLiteral("\r\n");
    put(row, "OBJCODE", Value(53));
    put(row, "UNIQUEID", Value(uniqueId(header.uniqueId)));
    put(row, "TIMESTAMP", Value(header.timestamp));
    put(row, "EXPR", Value::memo(settings));
    put(row, "VPOS", C::position(header.columns));
    put(row, "HPOS", C::position(header.leftMargin));
    put(row, "WIDTH", C::position(header.columnWidth));
    put(row, "FONTFACE", Value::memo(header.fontFace));
    put(row, "FONTSIZE", Value(header.fontSize));
    put(row, "FONTSTYLE", Value(header.fontStyle));
    return row;
}

// The kind is stored as the number of its enumerator, so renumbering ReportBand::Kind would change
// the files written. WIDTH does not hold a width here but the space to keep, and TAG and TAG2 hold
// the expressions run on entry and on exit.
Row bandRow(const ReportBand& band)
{
    Row row = startRow(band.extra, 9);
    put(row, "OBJCODE", Value(int(band.kind)));
    put(row, "UNIQUEID", Value(uniqueId(band.uniqueId)));
    put(row, "HEIGHT", C::position(band.height));
    put(row, "EXPR", Value::memo(band.expression));
    put(row, "PAGEBREAK", Value(band.newPage));
    put(row, "COLBREAK", Value(band.newColumn));
    put(row, "RESETPAGE", Value(band.resetPageNumber));
    put(row, "SWAPHEADER", Value(band.reprintHeader));
    put(row, "WIDTH", C::position(band.keepSpace));
    put(row, "TAG", Value::memo(band.onEntry));
    put(row, "TAG2", Value::memo(band.onExit));
    return row;
}

// Field leaves the switch and takes the final 8, as would a value outside the enumeration. Without
// a default case a compiler can warn when a new kind is added and not given a number here.
int rowType(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::Label: return 5;
    case ReportObject::Kind::Line: return 6;
    case ReportObject::Kind::Box: return 7;
    case ReportObject::Kind::Picture: return 17;
    case ReportObject::Kind::Field: break;
    }
    return 8;
}

// The OFFSET column means something different for each kind: the curvature of a box, the source of
// a picture, the alignment of the rest. A line has no field for it, so the value kept in its extra
// columns is returned; otherwise objectRow would overwrite that value with an alignment.
int offsetOf(const ReportObject& object)
{
    switch (object.kind) {
    case ReportObject::Kind::Box: return object.curvature;
    case ReportObject::Kind::Picture: return int(object.source);
    case ReportObject::Kind::Line: return int(object.extra.value(QStringLiteral("OFFSET")).toInt());
    default: return int(object.alignment);
    }
}

void putColor(Row& row, const ReportObject::Color& color, const char* red, const char* green, const char* blue)
{
    put(row, red, Value(color.red));
    put(row, green, Value(color.green));
    put(row, blue, Value(color.blue));
}

Row objectRow(const ReportObject& object, const ReportForm& form)
{
    Row row = startRow(object.extra, rowType(object.kind));
    put(row, "UNIQUEID", Value(uniqueId(object.uniqueId)));
    put(row, "TIMESTAMP", Value(object.timestamp));
    // An object's top is counted from its band, while the row stores the place in the whole form.
    // With a band that begins at 20 and an object 3 below its top, 23 is converted and written.
    put(row, "VPOS", C::position(form.bandTop(object.band) + object.top));
    put(row, "HPOS", C::position(object.left));
    put(row, "HEIGHT", C::position(object.height));
    put(row, "WIDTH", C::position(object.width));
    put(row, "NAME", Value::memo(object.name));
    put(row, "EXPR", Value::memo(object.expression));
    // A picture is stored as a quoted string, so 999.99 becomes "999.99" with its quotes. An empty
    // one stays empty instead of turning into a bare pair of quotes.
    put(row, "PICTURE", Value::memo(object.picture.isEmpty() ? QString() : '"' + object.picture + '"'));
    put(row, "COMMENT", Value::memo(object.comment));
    put(row, "FILLCHAR", Value(QString(object.dataType)));
    put(row, "FONTFACE", Value::memo(object.fontFace));
    put(row, "FONTSIZE", Value(object.fontSize));
    put(row, "FONTSTYLE", Value(object.fontStyle));
    putColor(row, object.pen, "PENRED", "PENGREEN", "PENBLUE");
    putColor(row, object.fill, "FILLRED", "FILLGREEN", "FILLBLUE");
    put(row, "PENSIZE", Value(object.penSize));
    put(row, "PENPAT", Value(object.penPattern));
    put(row, "FILLPAT", Value(object.fillPattern));
    put(row, "MODE", Value(object.transparent ? 1 : 0));
    put(row, "OBJCODE", Value(object.objCode));
    put(row, "OFFSET", Value(offsetOf(object)));
    put(row, "GENERAL", Value(int(object.fit)));
    put(row, "SPACING", Value(object.spacing));
    // These three flags are derived from a single position, so at most one of them is true in a
    // row.
    put(row, "TOP", Value(object.position == ReportObject::Position::Top));
    put(row, "FLOAT", Value(object.position == ReportObject::Position::Float));
    put(row, "BOTTOM", Value(object.position == ReportObject::Position::Bottom));
    put(row, "STRETCH", Value(object.stretch));
    put(row, "NOREPEAT", Value(object.noRepeat));
    put(row, "SUPRPCOL", Value(object.printAgain));
    put(row, "SUPGROUP", Value(object.printOnGroup));
    put(row, "SUPEXPR", Value::memo(object.printWhen));
    put(row, "TOTALTYPE", Value(int(object.total)));
    put(row, "RESETTOTAL", Value(object.reset));
    return row;
}

Row variableRow(const ReportVariable& variable)
{
    Row row = startRow(variable.extra, 18);
    put(row, "UNIQUEID", Value(uniqueId(variable.uniqueId)));
    put(row, "NAME", Value::memo(variable.name));
    put(row, "EXPR", Value::memo(variable.expression));
    put(row, "TAG", Value::memo(variable.initial));
    put(row, "TOTALTYPE", Value(int(variable.total)));
    put(row, "RESETTOTAL", Value(variable.reset));
    return row;
}

// The values carry no names once they are in the list, so they must follow the same
// FrxColumns::fields() that the table is created with. A column the row lacks gets a default
// value, and a key that is not among the fields is dropped.
ValueList inFieldOrder(const Row& row)
{
    ValueList values;
    for (const DbfField& field : FrxColumns::fields())
        values.append(row.value(field.name));
    return values;
}

}   // namespace

bool FrxWriter::write(const ReportForm& form, const QString& path, QString* error)
{
    QList<Row> rows {headerRow(form.header)};
    for (const ReportBand& band : form.bands)
        rows.append(bandRow(band));
    for (const ReportObject& object : form.objects)
        rows.append(objectRow(object, form));
    for (const ReportVariable& variable : form.variables)
        rows.append(variableRow(variable));
    rows += form.keptRows;
    return writeRows(rows, path, error);
}

bool FrxWriter::writeRows(const QList<FrxColumns::Row>& rows, const QString& path, QString* error)
{
    // Written beside the form first, so that a failure leaves the old form whole.
    const QFileInfo info(path);
    // completeBaseName cuts off the last suffix alone: a form a.b.frx has the base a.b and the
    // temporary name ~a.b.frx. Both lie in the form's own folder, so the later rename does not
    // have to move data between disks.
    const QString base = info.absolutePath() + '/' + info.completeBaseName();
    const QString temp = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QStringLiteral(".frx");
    DbfTable table;
    bool ok = table.create(temp, FrxColumns::fields(), 0x30, 1251);
    // The loop stops at the first record that fails, and save is then skipped, so errorString
    // still tells about that record.
    for (qsizetype i = 0; ok && i < rows.size(); ++i)
        ok = table.appendRecord(inFieldOrder(rows[i]));
    ok = ok && table.save();
    if (!ok) {
        if (error)
            *error = table.errorString();
        QFile::remove(temp);
        QFile::remove(table.memoPath());
        return false;
    }
    const QString memo = table.memoPath();
    const QString memoTarget = base + '.' + QFileInfo(memo).suffix();
    // An old memo file may differ from ours in letter case; the reader would find either.
    for (const QString& old : {path, memoTarget, base + QStringLiteral(".FRT"), base + QStringLiteral(".frt")})
        QFile::remove(old);
    if (!QFile::rename(temp, path) || !QFile::rename(memo, memoTarget)) {
        if (error)
            *error = QStringLiteral("Не удалось записать %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
