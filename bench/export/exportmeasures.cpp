/*
 * Exports one generated invoice list to .xlsx and to HTML in two ways, through the program's
 * exporters and by writing cells or bytes from a plain query, and reads the process's peak memory.
 * fill() loads the Invoice table first; an object then builds a ListSheet over its own Table,
 * which ours hands to the exporters while raw borrows its captions and column widths. An export
 * answers a row count, or -1 with the reason in m_error. For memory, resetPeak() has to come
 * before the export and peakKb() after it.
 */
#include "exportmeasures.h"

#include "bulkinserter.h"
#include "core/codepage.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/value.h"
#include "engine/table.h"
#include "reports/excelexport.h"
#include "reports/htmlexport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <malloc.h>
#include <xlsxwriter.h>

namespace {

// Shared by the sheet's Total column and the raw HTML side, so both format amounts by the same
// picture.
const QString kTotalPicture = QStringLiteral("@Z 999 999 999.99");

// The rows of the list in the table's own order, as the list shows them.
const QString kQuery =
    QStringLiteral("SELECT date, number, name, total FROM \"Invoice\" WHERE _deleted = 0 ORDER BY _recno");

}   // namespace

ExportMeasures::ExportMeasures(Database& db, const QString& folder)
    : m_db(db), m_folder(folder), m_table(std::make_unique<Table>(db, QStringLiteral("Invoice")))
{
    // The sheet only borrows the table. m_table is declared before m_sheet in the class, so the
    // table outlives the sheet on destruction.
    m_sheet.table = m_table.get();
    m_sheet.caption = QStringLiteral("Список накладных");
    m_sheet.summary = QStringLiteral("Total");
    auto column = [](const char* source, const char* header, int width, const QString& mask) {
        ListSheet::Column c;
        c.source = QString::fromLatin1(source);
        c.header = QString::fromUtf8(header);
        c.width = width;
        c.inputMask = mask;
        return c;
    };
    m_sheet.columns = {column("Date", "Дата", 70, {}), column("Number", "Номер", 56, QStringLiteral("999999")),
                       column("name", "Клиент", 240, {}), column("Total", "Сумма", 90, kTotalPicture)};
}

// Defined here because the header only forward-declares Table, and unique_ptr needs the complete
// type to delete it.
ExportMeasures::~ExportMeasures() = default;

bool ExportMeasures::fill(Database& db, qint64 rows, QString* error)
{
    // Indexes are built once after the load, and the server gets its statistics, as a
    // firm's database has them by the time a clerk works.
    const QString table = QStringLiteral("Invoice");
    // Taken before the rebuild with an empty list, since the same definitions are handed back once
    // the rows are committed.
    const QList<IndexDefinition> tags = db.tags(table);
    if (!db.rebuildIndexes(table, {}) || !db.begin_transaction()) {
        *error = db.lastError();
        return false;
    }
    BulkInserter insert(db.connection(), table, {"docid", "number", "date", "name", "total", "_deleted"});
    bool ok = true;
    for (qint64 i = 1; ok && i <= rows; ++i) {
        // Integer division spreads the dates evenly and in ascending order: with 100000 rows, row
        // 1 gets 2020-01-01 and row 100000 falls 1500 days later, on 2024-02-09.
        const QDate date = QDate(2020, 1, 1).addDays(i * 1500 / rows);
        // Each seventh name carries quotes, an ampersand and Cyrillic letters, which the HTML side
        // has to escape; the others repeat among 977 numbers.
        const QString name = i % 7 == 0 ? QStringLiteral("ООО \"Ёлка & Ко\" №%1").arg(i)
                                        : QStringLiteral("Покупатель номер %1").arg(i % 977);
        // The total is an integer in ten-thousandths: row 1 stores 7919 * 100 = 791900, which
        // reads back as 79.19. The remainder keeps amounts below 1 000 000.00, within the picture.
        ok = insert.add({QStringLiteral("%1").arg(i, 10, 10, QChar('0')), i, date.toString(Qt::ISODate), name,
                         (i * 7919 % 100000000) * 100, 0});
    }
    ok = ok && insert.finish();
    if (!ok) {
        (void)db.rollback_transaction();
        *error = insert.error();
        return false;
    }
    if (!db.commit_transaction() || !db.rebuildIndexes(table, tags)
        || (db.kind() == SqlBackend::Kind::PostgreSQL
            && !db.run(QStringLiteral("ANALYZE ") + SqlBackend::quote(table)))) {
        *error = db.lastError();
        return false;
    }
    return true;
}

QString ExportMeasures::path(const char* name) const { return QDir(m_folder).filePath(QString::fromLatin1(name)); }

qint64 ExportMeasures::oursXlsx()
{
    if (!ExcelExport::write(m_sheet, path("ours.xlsx"), &m_error))
        return -1;
    // The count comes from the table after the export, not from the exporter itself.
    return m_table->count();
}

qint64 ExportMeasures::rawXlsx()
{
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!query.exec(kQuery)) {
        m_error = query.lastError().text();
        return -1;
    }
    // Both encoded paths are named locals so that the pointers taken from them stay valid until
    // the workbook is closed.
    const QByteArray file = QFile::encodeName(path("raw.xlsx"));
    const QByteArray tmpdir = QFile::encodeName(m_folder);
    lxw_workbook_options options {};
    // In this mode libxlsxwriter keeps only the current row in memory, so cells must be written in
    // ascending row order, as the loop below does.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    lxw_format* caption = workbook_add_format(book);
    format_set_font_size(caption, 9);
    format_set_border(caption, LXW_BORDER_THIN);
    format_set_bold(caption);
    format_set_align(caption, LXW_ALIGN_CENTER);
    lxw_format* cell = workbook_add_format(book);
    format_set_font_size(cell, 9);
    format_set_border(cell, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(book);
    format_set_font_size(date, 9);
    format_set_border(date, LXW_BORDER_THIN);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* total = workbook_add_format(book);
    format_set_font_size(total, 9);
    format_set_bold(total);
    for (int c = 0; c < m_sheet.columns.size(); ++c) {
        // Sheet widths are divided by 7 to get Excel's character units: 70 becomes 10.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), m_sheet.columns[c].width / 7.0, nullptr);
        worksheet_write_string(ws, 0, lxw_col_t(c), m_sheet.columns[c].header.toUtf8().constData(), caption);
    }
    // Row 0 holds the headers, so the counter is raised before each write and ends up equal to the
    // number of data rows.
    lxw_row_t row = 0;
    double sum = 0;
    while (query.next()) {
        ++row;
        const QDate day = query.value(0).toDate();
        lxw_datetime when {day.year(), day.month(), day.day(), 0, 0, 0};
        worksheet_write_datetime(ws, row, 0, &when, date);
        worksheet_write_number(ws, row, 1, query.value(1).toDouble(), cell);
        worksheet_write_string(ws, row, 2, query.value(2).toString().trimmed().toUtf8().constData(), cell);
        // Undoes the integer scale of the stored total: 791900 gives 79.19.
        const double amount = query.value(3).toLongLong() / 10000.0;
        sum += amount;
        worksheet_write_number(ws, row, 3, amount, cell);
    }
    for (int c = 0; c < 3; ++c)
        worksheet_write_blank(ws, row + 1, lxw_col_t(c), total);
    // The library counts rows from 0 and formulas from 1. Three invoices fill rows 1 to 3, which
    // the formula calls D2:D4, and the total goes to row 4.
    const QString formula = QStringLiteral("=SUM(D2:D%1)").arg(row + 1);
    // libxlsxwriter does not calculate formulas; the sum gathered in the loop is stored as the
    // result shown by readers that do not recalculate.
    worksheet_write_formula_num(ws, row + 1, 3, formula.toUtf8().constData(), total, sum);
    // Closing writes the file and frees the workbook with its sheet and formats, so none of those
    // pointers may be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR) {
        m_error = QStringLiteral("raw workbook not written");
        return -1;
    }
    return qint64(row);
}

qint64 ExportMeasures::oursHtml()
{
    if (!HtmlExport::write(m_sheet, path("ours.htm"), &m_error))
        return -1;
    return m_table->count();
}

qint64 ExportMeasures::rawHtml()
{
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!query.exec(kQuery)) {
        m_error = query.lastError().text();
        return -1;
    }
    QFile file(path("raw.htm"));
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return -1;
    }
    const QByteArray caption = HtmlExport::escaped(m_sheet.caption);
    file.write("<HTML>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
               "<meta name=\"GENERATOR\" content=Ambar - \"My\">\r\n<title>"
               + caption + "</title>\r\n</head>\r\n<body>\r\n<h3>" + caption
               + "</h3>\r\n<table border=1 bordercolorhigh=#707070 bordercolordark=#ffffff cellspacing=0 "
                 "cellpadding=0 width=98%>\r\n<tr>\r\n");
    double whole = 0;
    // Widths become rounded shares of their sum: 70, 56, 240 and 90 add up to 456 and give 15, 12,
    // 53 and 20 percent, each padded to three characters.
    for (const ListSheet::Column& column : m_sheet.columns)
        whole += column.width;
    for (const ListSheet::Column& column : m_sheet.columns)
        file.write(QStringLiteral("<td width=%1% ><b>").arg(qRound(column.width * 100.0 / whole), 3).toLatin1()
                   + HtmlExport::escaped(column.header) + "</b></td>\r\n");
    file.write("</tr>\r\n");
    // The pictures are built once, outside the loop, and reused for each row. The number picture
    // has six digits, just enough for row 100000.
    const Picture number(QStringLiteral("999999"));
    const Picture amount(kTotalPicture);
    qint64 rows = 0;
    QByteArray line;
    while (query.next()) {
        ++rows;
        const QDate day = query.value(0).toDate();
        line = "<tr>\r\n<td>" + day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + "</td>\r\n<td align=right>"
            + number.format(Value(query.value(1).toLongLong())).trimmed().toLatin1() + "</td>\r\n<td>"
            + HtmlExport::escaped(query.value(2).toString().trimmed()) + "</td>\r\n<td align=right>"
            + HtmlExport::escaped(amount.format(Value(Currency::fromRaw(query.value(3).toLongLong()))).trimmed())
            + "</td>\r\n</tr>\r\n";
        file.write(line);
    }
    file.write("</table>\r\n</body>\r\n</html>\r\n");
    return rows;
}

qint64 ExportMeasures::peakKb()
{
    // Takes the number from a line such as "VmHWM: 12345 kB", giving 12345. The answer is 0 when
    // the file cannot be opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

void ExportMeasures::resetPeak()
{
    // Heap memory freed by earlier rounds stays resident and would hide what the export
    // takes: it goes back to the system first. Writing 5 to clear_refs then starts the
    // peak afresh from the present size.
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
