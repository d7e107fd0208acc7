/*
 * Writes a list as an .xlsx workbook through libxlsxwriter: a header row, one row per record in
 * the displayed column order, and a row of sums. The data goes to a temporary file beside the
 * target, which is renamed over it only after the workbook has closed without error. The table may
 * have its sort order changed while it is read, and gets it back before the outcome is decided. On
 * failure the temporary file is removed and the reason is passed to the caller.
 */
#include "reports/excelexport.h"

#include "core/expressionerror.h"
#include "engine/table.h"
#include "reports/listrows.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <xlsxwriter.h>

namespace {

// The formats belong to the workbook and are freed when it closes, so they must not be used after
// workbook_close().
struct Formats {
    lxw_format* caption = nullptr;
    lxw_format* text = nullptr;
    lxw_format* date = nullptr;
    lxw_format* total = nullptr;
};

Formats makeFormats(lxw_workbook* book)
{
    Formats f;
    f.caption = workbook_add_format(book);
    format_set_font_size(f.caption, 9);
    format_set_border(f.caption, LXW_BORDER_THIN);
    format_set_bold(f.caption);
    format_set_align(f.caption, LXW_ALIGN_CENTER);
    f.text = workbook_add_format(book);
    format_set_font_size(f.text, 9);
    format_set_border(f.text, LXW_BORDER_THIN);
    // Excel stores dates as numbers, so without a number format of its own a date cell would show
    // a bare number.
    f.date = workbook_add_format(book);
    format_set_font_size(f.date, 9);
    format_set_border(f.date, LXW_BORDER_THIN);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.total = workbook_add_format(book);
    format_set_font_size(f.total, 9);
    format_set_bold(f.total);
    return f;
}

// Chooses the cell type by the value's type, so that numbers and dates stay usable in
// calculations. Empty dates and texts become blank cells with a format, which keeps the grid's
// borders unbroken.
void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Value& value, bool memo, const Formats& f)
{
    if (value.isNumeric()) {
        worksheet_write_number(sheet, row, col, value.toDecimal().toDouble(), f.text);
    } else if (value.isDateLike()) {
        const QDate date = value.toDate();
        if (!date.isValid()) {
            worksheet_write_blank(sheet, row, col, f.text);
            return;
        }
        lxw_datetime when {date.year(), date.month(), date.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &when, f.date);
    } else if (value.isLogical()) {
        worksheet_write_boolean(sheet, row, col, value.toBool(), f.text);
    } else {
        QString text = value.toText();
        // The memo is cut first and trimmed after, so blanks exposed at the cut are removed as
        // well.
        if (memo)
            text = text.left(ExcelExport::kMemoLength);
        while (text.endsWith(' '))
            text.chop(1);
        if (text.isEmpty())
            worksheet_write_blank(sheet, row, col, f.text);
        else
            worksheet_write_string(sheet, row, col, text.toUtf8().constData(), f.text);
    }
}

// The rows in the order the export takes: the list's index when one of its columns sorts
// by it (descending as the index is), otherwise the table's own order.
bool sortsByColumn(const ListSheet& sheet)
{
    // An empty tag means the table already runs in its own order.
    const QString tag = sheet.table->order();
    if (tag.isEmpty())
        return false;
    for (const ListSheet::Column& column : sheet.columns) {
        if (column.tag.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Turns a zero-based column index into letters. There is no digit for zero, hence the n - 1 in
// each step: index 25 gives "Z"; index 26 starts with n = 27, yields "A", leaves n = 1, yields
// another "A" and gives "AA".
QString columnLetters(int col)
{
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

}   // namespace

QString ExcelExport::columnName(const QString& caption)
{
    QString name = caption;
    for (QChar& c : name) {
        if (c == ' ' || QStringLiteral(".,;:+-\\/*(){}[]!@#$%^&").contains(c))
            c = '_';
    }
    // Repeated because one pass only halves a run: four underscores become two, then one. "Цена,
    // руб." ends as "Цена_руб_".
    while (name.contains(QStringLiteral("__")))
        name.replace(QStringLiteral("__"), QStringLiteral("_"));
    return name;
}

bool ExcelExport::write(const ListSheet& sheet, const QString& path, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!sheet.table)
        return fail(QStringLiteral("у списка нет таблицы"));
    // Maps the position in the sheet to the index in sheet.columns. Below, `c` is always the
    // position and order[c] the column; `summed`, `sums` and `memo` go by position.
    const QList<int> order = sheet.displayOrder();
    const QFileInfo info(path);
    // Kept in the target's directory so that the final rename stays within one file system:
    // "list.xlsx" is first written as "~list.tmp".
    const QString temp = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray tmpdir = QFile::encodeName(info.absolutePath());
    lxw_workbook_options options {};
    // Rows go to disk as they are written, so a long list costs no more memory than a short one.
    options.constant_memory = LXW_TRUE;
    // The options hold only a pointer, so `tmpdir` has to live as long as the workbook is in use.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return fail(QStringLiteral("не создается файл %1").arg(QDir::toNativeSeparators(temp)));
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    const Formats f = makeFormats(book);

    for (int c = 0; c < order.size(); ++c) {
        const ListSheet::Column& column = sheet.columns[order[c]];
        // Converts the list's width to Excel's character units: 140 becomes 20.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), column.width / 7.0, nullptr);
    }
    for (int c = 0; c < order.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.columns[order[c]].header.toUtf8().constData(), f.caption);

    Table& table = *sheet.table;
    const QString tag = table.order();
    const bool descending = table.isDescending();
    // True when the table is sorted by an index that none of the list's columns carries; the
    // export then reads the table in its own order.
    const bool natural = !sortsByColumn(sheet) && !tag.isEmpty();
    if (natural)
        (void)table.setOrder(QString());
    // The sums are kept as the rows go, for the cached values of the SUM formulas.
    QList<bool> summed;
    for (int index : order)
        summed.append(sheet.isTotalled(sheet.columns[index]));
    QList<double> sums(order.size(), 0.0);
    lxw_row_t row = 0;
    QString fault;
    try {
        ListRows rows(sheet);
        QList<bool> memo;
        for (int index : order)
            memo.append(rows.cells()[index].memo);
        while (rows.next()) {
            // Row 0 is the header, so the counter is raised before writing. In constant-memory
            // mode rows must be written from top to bottom.
            ++row;
            for (int c = 0; c < order.size(); ++c) {
                const Value value = rows.value(order[c]);
                writeCell(ws, row, lxw_col_t(c), value, memo[c], f);
                if (summed[c] && value.isNumeric())
                    sums[c] += value.toDecimal().toDouble();
            }
        }
        // next() returning false ends the loop in any case, so the error text tells a failure from
        // the end of the rows.
        fault = rows.error();
    } catch (const ExpressionError& problem) {
        fault = problem.message();
    }
    // Stands after the catch, so the order is also restored when an expression failed.
    if (natural)
        (void)table.setOrder(tag, descending);
    if (!fault.isEmpty()) {
        // Closing frees the workbook and finishes its file, so the removal has to come afterwards.
        workbook_close(book);
        QFile::remove(temp);
        return fail(fault);
    }

    // The sums: formulas, so that the sheet recalculates, with their values cached for
    // readers that do not calculate.
    const int dataRows = int(row);
    // Without data rows the range would run backwards, from row 2 to row 1, so no sums are
    // written.
    if (summed.contains(true) && dataRows > 0) {
        const lxw_row_t under = lxw_row_t(dataRows + 1);
        for (int c = 0; c < order.size(); ++c) {
            if (!summed[c]) {
                worksheet_write_blank(ws, under, lxw_col_t(c), f.total);
                continue;
            }
            const QString letters = columnLetters(c);
            // Formulas count rows from 1 and the header takes row 1. Three data rows fill rows 2
            // to 4, giving "=SUM(A2:A4)" in row 5, which is index 4 for the library.
            const QString formula = QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(2).arg(dataRows + 1);
            worksheet_write_formula_num(ws, under, lxw_col_t(c), formula.toUtf8().constData(), f.total, sums[c]);
        }
    }
    // Much of the file is written only on closing, so errors such as a full disk may show up here
    // first.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temp);
        return fail(QString::fromUtf8(lxw_strerror(result)));
    }
    std::error_code code;
    // An existing target stays untouched until this point and is then replaced by the complete
    // file.
    std::filesystem::rename(tempName.constData(), QFile::encodeName(path).constData(), code);
    if (code) {
        QFile::remove(temp);
        return fail(QString::fromStdString(code.message()));
    }
    return true;
}
