/*
 * Builds a printable form from the visible columns of a list, as rows in memory that are then
 * written to a form file and its memo file. create() starts the rows, picks the orientation, lays
 * out the bands, puts captions, fields and lines into them and writes the result; show() needs
 * that written file and sends it to the designer, the preview or the printer. List widths are in
 * pixels and go through pixel2Frx on their way into the rows. The sheet is remembered by address
 * between the two calls, and temporary files go when the object is destroyed.
 */
#include "reports/quickreport.h"

#include "app/userinterface.h"
#include "engine/table.h"
#include "reports/frxwriter.h"
#include "reports/printclass.h"
#include "reports/reportdevices.h"
#include "reports/reportfonts.h"
#include "reports/reportrun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <cmath>

namespace {

constexpr int kPortraitPixels = 747;
constexpr int kLandscapePixels = 1082;
constexpr int kQuestion = 308;   // exclamation, Yes and No, No the default
constexpr int kYes = 6;

void put(QuickReport::Row& row, const char* name, const Value& value) { row.insert(QString::fromLatin1(name), value); }

Value units(double value) { return FrxColumns::position(value); }

// Without a user interface the answer is 0, which is not kYes, so a list that is too wide is
// declined when nobody can be asked.
int ask(const QString& text, int code, const QString& title)
{
    UserInterface* ui = UserInterface::current();
    return ui ? ui->messageBox(text, code, title) : 0;
}

}   // namespace

int QuickReport::Band::styleNumber() const
{
    // The values are separate bits and add up without clashing: bold and underlined text gives 1 +
    // 4 = 5.
    return (fontbold ? 1 : 0) + (fontitalic ? 2 : 0) + (fontunderline ? 4 : 0) + (fontstrikethru ? 128 : 0);
}

QString QuickReport::Band::styleLetters() const
{
    QString letters;
    if (fontbold)
        letters += 'B';
    if (fontitalic)
        letters += 'I';
    if (fontunderline)
        letters += 'U';
    if (fontstrikethru)
        letters += '-';
    return letters;
}

QFont QuickReport::Band::font() const
{
    // Pixels at 96 an inch whatever the screen, so that a form is the same everywhere.
    QFont font = ReportFonts::font(fontname, fontsize, styleNumber());
    // A point is 1/72 inch, so 9 points become 12 pixels and the 12 points of the title become 16.
    font.setPixelSize(int(std::lround(fontsize * 96.0 / 72.0)));
    return font;
}

QuickReport::QuickReport()
{
    titleband.objcode = 0;
    titleband.fontsize = 12;
    titleband.fontbold = true;
    pageheaderband.objcode = 1;
    pageheaderband.fontbold = true;
    detailband.objcode = 4;
    pagefooterband.objcode = 7;
    pagefooterband.fontbold = true;
    summaryband.objcode = 8;
}

QuickReport::~QuickReport()
{
    // The form has to be shown before this object dies. To keep the files, a caller must set
    // reportname as well as clear tmpfile, since createFile sets the flag again when the name is
    // empty.
    if (tmpfile)
        removeFiles();
}

// 96 pixels give 10000 units, and 1 pixel gives 104 after 104.17 is cut down. The tiny addend
// keeps a product that should be whole from falling to the next lower number through
// floating-point error.
double QuickReport::pixel2Frx(double pixels) { return std::floor(pixels * 100.0 / 96.0 * 100.0 + 1e-9); }

QString QuickReport::tooWideText()
{
    return QStringLiteral("Ширина отчета больше альбомной ширины листа.\n"
                          "Постарайтесь уменьшить ширину некоторых колонок "
                          "или в противном случае часть данных на лист не поместится.\n\n"
                          "Продолжить все равно ?");
}

double QuickReport::fontHeight(const Band& band) const { return pixel2Frx(QFontMetricsF(band.font()).height()); }

double QuickReport::textWidth(const Band& band, const QString& text, double extra) const
{
    // The text is rounded up to a whole pixel before the conversion cuts fractions off; extra is
    // in pixels too.
    return pixel2Frx(std::ceil(QFontMetricsF(band.font()).horizontalAdvance(text)) + extra);
}

void QuickReport::removeFiles()
{
    if (!reportfile.isEmpty())
        QFile::remove(reportfile);
    if (!reportmemo.isEmpty())
        QFile::remove(reportmemo);
}

bool QuickReport::createFile()
{
    if (reportname.isEmpty()) {
        reportname = PrintClass::uniqueName();
        tmpfile = true;
    }
    if (reportfile.isEmpty()) {
        const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
        reportfile = dir.filePath(reportname + QStringLiteral(".FRX"));
        reportmemo = dir.filePath(reportname + QStringLiteral(".FRT"));
    }
    // Files left under the same name are removed before the new form is written. The rows start
    // afresh as well, and the record added next must stay the first one, because printSetup writes
    // into the front row.
    removeFiles();
    m_rows.clear();
    Row& head = newRecord(1, 53);
    uniqueid = FrxColumns::text(head, "UNIQUEID");
    put(head, "RULER", Value(3));
    return true;
}

void QuickReport::printSetup()
{
    if (m_rows.isEmpty())
        return;
    // The paper is A4 in tenths of a millimetre; the rest as a plain printer reports it.
    const QStringList lines = {
        QStringLiteral("DRIVER=WINSPOOL"),
        QStringLiteral("DEVICE=") + printername,
        QStringLiteral("OUTPUT=") + printerport,
        QStringLiteral("ORIENTATION=%1").arg(orientation),
        QStringLiteral("PAPERSIZE=9"),
        QStringLiteral("PAPERLENGTH=2970"),
        QStringLiteral("PAPERWIDTH=2100"),
        QStringLiteral("COPIES=%1").arg(copies),
        QStringLiteral("DEFAULTSOURCE=15"),
        QStringLiteral("PRINTQUALITY=600"),
        QStringLiteral("DUPLEX=1"),
        QStringLiteral("YRESOLUTION=600"),
        QStringLiteral("TTOPTION=3"),
    };
    put(m_rows.front(), "EXPR", Value::memo(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// The returned reference is good only until the next record is added, since the append may move
// the rows in memory. Fill one record completely before asking for another.
QuickReport::Row& QuickReport::newRecord(int objtype, int objcode)
{
    Row row = FrxColumns::blankRow();
    put(row, "PLATFORM", Value(QStringLiteral("WINDOWS")));
    put(row, "UNIQUEID", Value(PrintClass::uniqueName()));
    put(row, "OBJTYPE", Value(objtype));
    put(row, "OBJCODE", Value(objcode));
    m_rows.append(row);
    return m_rows.back();
}

QuickReport::Row& QuickReport::objectRecord(const Band& band, int objtype)
{
    // The new record takes its vertical place from band.top, so createBand must have run for the
    // band before an object is put into it.
    Row& row = newRecord(objtype, 0);
    const bool drawn = objtype == 5 || objtype == 8;   // labels and fields carry the band's font
    const int pen = drawn ? 0 : -1;
    for (const char* name : {"PENRED", "PENGREEN", "PENBLUE"})
        put(row, name, Value(pen));
    for (const char* name : {"FILLRED", "FILLGREEN", "FILLBLUE"})
        put(row, name, Value(-1));
    if (drawn) {
        put(row, "FONTFACE", Value::memo(band.fontname));
        put(row, "FONTSIZE", Value(band.fontsize));
        put(row, "FONTSTYLE", Value(band.styleNumber()));
        put(row, "MODE", Value(1));
    } else {
        put(row, "PENPAT", Value(8));
    }
    put(row, "VPOS", units(band.top));
    return row;
}

// Bands must be created in their order down the page, because each one starts at the running top
// and then moves it. A band at 0 that is 1500 high with the usual gap of 2000 puts the next at
// 3500. Without a given height the band is as high as one line of its own font.
void QuickReport::createBand(Band& band, std::optional<double> height)
{
    band.height = height ? *height : fontHeight(band);
    band.width = pixel2Frx(width);
    band.top = top;
    top += band.height + band.bandheight;
    Row& row = newRecord(9, band.objcode);
    put(row, "HEIGHT", units(band.height));
    put(row, "WIDTH", units(band.width));
}

void QuickReport::header(const Band& band, double left, const QString& caption)
{
    Row& row = objectRecord(band, 5);
    put(row, "HPOS", units(pixel2Frx(left)));
    // EXPR holds an expression, so the caption is quoted to make it a text constant instead of a
    // field name.
    put(row, "EXPR", Value::memo('"' + caption + '"'));
    put(row, "HEIGHT", units(band.height));
    put(row, "WIDTH", units(textWidth(band, caption)));
    put(row, "SUPALWAYS", Value(true));
}

void QuickReport::field(const Band& band, double left, const QString& source, double width, const QString& picture,
                        int totaltype)
{
    Row& row = objectRecord(band, 8);
    put(row, "HPOS", units(pixel2Frx(left)));
    put(row, "WIDTH", units(pixel2Frx(width)));
    put(row, "EXPR", Value::memo(source));
    put(row, "HEIGHT", units(band.height));
    // A blank picture is stored as empty text; quoting it would leave a pair of quotes as the
    // format.
    put(row, "PICTURE", Value::memo(picture.trimmed().isEmpty() ? QString() : '"' + picture + '"'));
    put(row, "SUPALWAYS", Value(true));
    put(row, "STRETCH", Value(true));
    // The sheet is asked about the type through a temporary column that carries just the source.
    // With no sheet the offset is 0.
    ListSheet::Column column;
    column.source = source;
    put(row, "OFFSET", Value(m_sheet && m_sheet->isNumeric(column) ? 1 : 0));
    // Zero, the default, leaves an ordinary field; compose passes 2 for the totals under the list.
    if (totaltype) {
        put(row, "TOTALTYPE", Value(totaltype));
        put(row, "RESETTOTAL", Value(1));
        put(row, "FONTSTYLE", Value(band.styleNumber()));
    }
}

void QuickReport::separator(const Band& band, double left)
{
    // One pixel wide and marked to stretch like the fields beside it, so the rule grows with a row
    // that takes several lines.
    Row& row = objectRecord(band, 6);
    put(row, "HPOS", units(pixel2Frx(left)));
    put(row, "WIDTH", units(pixel2Frx(1)));
    put(row, "HEIGHT", units(band.height));
    put(row, "SUPALWAYS", Value(true));
    put(row, "STRETCH", Value(true));
}

// Position 1 replaces the VPOS set by objectRecord with the lower edge of the band, 2 marks the
// line as floating, and other values leave it at the top edge.
void QuickReport::line(const Band& band, int position)
{
    Row& row = objectRecord(band, 6);
    put(row, "HPOS", units(0));
    put(row, "WIDTH", units(band.width));
    put(row, "HEIGHT", units(pixel2Frx(1)));
    put(row, "SUPALWAYS", Value(true));
    if (position == 1) {
        put(row, "VPOS", units(band.top + band.height));
        put(row, "BOTTOM", Value(true));
    } else if (position == 2) {
        put(row, "FLOAT", Value(true));
    } else {
        put(row, "TOP", Value(true));
    }
}

void QuickReport::addDataEnvironment()
{
    Row& de = newRecord(25, 0);
    put(de, "NAME", Value::memo(QStringLiteral("dataenvironment")));
    put(de, "EXPR", Value::memo(QStringLiteral("AutoCloseTables = .F.\rName = \"dataenvironment\"\r")));
    // A table of its own file only; the list tables of a data folder live in the database.
    if (tablefile.isEmpty())
        return;
    Row& cursor = newRecord(26, 0);
    const QString alias = m_sheet && m_sheet->table ? m_sheet->table->alias().toLower() : QString();
    put(cursor, "NAME", Value::memo(QStringLiteral("cursor")));
    put(cursor, "EXPR",
        Value::memo(QStringLiteral("CursorSource = %1\rAlias = \"%2\"\rName = \"cursor1\" \r")
                        .arg(QDir::current().relativeFilePath(tablefile).toLower(), alias)));
}

bool QuickReport::create(const ListSheet& sheet, const QString& caption)
{
    if (!sheet.table) {
        ask(QStringLiteral("Ссылка на список не соответствует ожидаемому объекту"), 16, QStringLiteral("Quick Report"));
        return false;
    }
    // Only the address is kept, and show() uses it again, so the sheet must live until the form
    // has been shown.
    m_sheet = &sheet;
    createFile();
    title = caption.trimmed().isEmpty() ? sheet.caption : caption;
    // With neither a caption nor a sheet caption, the title is made of today's date and the
    // table's name.
    if (title.trimmed().isEmpty())
        title = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat) + ' ' + sheet.table->name();
    UserInterface* ui = UserInterface::current();
    if (!mute && ui)
        ui->showInfo(QStringLiteral("Формирование отчета\n") + title);
    // Nothing is written when compose declines, and the notice below is taken down either way.
    const bool ok = compose(sheet) && write();
    if (!mute && ui)
        ui->hideInfo();
    return ok;
}

bool QuickReport::chooseOrientation()
{
    // An orientation set by the caller is kept, and then the width is neither questioned nor
    // changed.
    if (orientation != 2)
        return true;
    if (width > kLandscapePixels && ask(tooWideText(), kQuestion, QStringLiteral("Быстрый отчет")) != kYes)
        return false;
    // A width of 700 stays as it is in portrait. 900 turns to landscape and the bands take the
    // full 1082; 1200 does the same, but only after the user has agreed.
    if (width > kPortraitPixels) {
        width = kLandscapePixels;
        orientation = 1;
    } else {
        orientation = 0;
    }
    return true;
}

bool QuickReport::compose(const ListSheet& sheet)
{
    width = 0;
    for (const ListSheet::Column& column : sheet.columns) {
        // The 3 added pixels are the gap after a column, so three columns of 100 need 309. The
        // loop below must skip the same columns and step by the same amount, or the fields would
        // not fit the width found here.
        if (column.visible && column.width > 0)
            width += column.width + 3;
    }
    if (!chooseOrientation()) {
        m_error = QStringLiteral("отчет шире листа");
        return false;
    }
    // This comes after the choice of orientation, so that the setup text carries the chosen 0 or 1
    // instead of the 2 that means undecided.
    printSetup();
    createBand(titleband);
    createBand(pageheaderband);
    createBand(detailband);
    // The footer gets no height but still moves the running top by its gap.
    createBand(pagefooterband, 0.0);
    header(titleband, 0, title);
    line(pageheaderband, 0);
    line(pageheaderband, 1);
    line(detailband, 1);

    struct Total {
        QString name;
        double left = 0;
        double width = 0;
        QString picture;
    };
    QList<Total> totals;
    for (const QString& name : sheet.summaryNames())
        totals.append(Total {name, 0, 0, QString()});
    const int last = int(sheet.columns.size()) - 1;
    double x = 0;
    for (int i = 0; i < sheet.columns.size(); ++i) {
        const ListSheet::Column& column = sheet.columns[i];
        if (!column.visible || column.width <= 0)
            continue;
        header(pageheaderband, x, column.header);
        const QString picture = sheet.picture(column);
        for (Total& total : totals) {
            // A total takes the place, width and picture of the column with the same source,
            // whatever the letter case, so that the sum stands under its figures.
            if (total.name.compare(column.source.trimmed(), Qt::CaseInsensitive) == 0)
                total = Total {total.name, x, double(column.width), picture};
        }
        field(detailband, x, column.source, column.width, picture);
        if (i != last) {
            // The rule lies in the middle of the gap: a column of 100 at 0 has it at 101.5, and
            // the next column starts at 103.
            separator(pageheaderband, x + column.width + 1.5);
            separator(detailband, x + column.width + 1.5);
        }
        x += column.width + 3;
    }
    if (!totals.isEmpty()) {
        createBand(summaryband);
        summaryband.fontbold = true;
        for (const Total& total : totals)
            field(summaryband, total.left, total.name, total.width, total.picture, 2);
    }
    if (usede)
        addDataEnvironment();
    return true;
}

bool QuickReport::write()
{
    if (!FrxWriter::writeRows(m_rows, reportfile, &m_error))
        return false;
    // The writer names the memo file after the form in its own letter case.
    const QFileInfo info(reportfile);
    // When neither spelling is found, the path set by createFile stays. The path kept here is the
    // one removeFiles deletes later.
    for (const QString& suffix : {QStringLiteral("FRT"), QStringLiteral("frt")}) {
        const QString memo = info.absolutePath() + '/' + info.completeBaseName() + '.' + suffix;
        if (QFile::exists(memo))
            reportmemo = memo;
    }
    m_written = true;
    return true;
}

bool QuickReport::show(int action)
{
    if (!m_written)
        return false;
    ReportRun::Request request;
    request.formfile = reportfile;
    request.title = title;
    request.uuid = PrintClass::newUuid();
    request.forCondition = forCondition;
    request.whileCondition = whileCondition;
    // The designer works on the form itself, so it is opened before any data is loaded.
    if (action == Design)
        return ReportDevices::current().design(request);
    ReportRun run;
    Table* table = m_sheet ? m_sheet->table : nullptr;
    const qint64 recno = table ? table->recNo() : 0;
    const bool loaded = run.load(request, &m_error, table);
    // Loading may move the table that the list is showing. It is put back before the result is
    // checked, so a failed load does not leave it on another record; record number 0 means there
    // is nothing to go back to.
    if (table && recno > 0)
        table->standOn(recno);
    if (!loaded)
        return false;
    if (action == Preview)
        return ReportDevices::current().preview(run);
    ReportDevices::PrinterOptions options;
    options.copies = copies;
    options.firstPage = from;
    options.lastPage = to;
    options.prompt = true;
    return ReportDevices::current().print(run, options);
}
