/*
 * Writes a list as one HTML page: a head with the caption, a row of column headings and a table
 * row for each record that ListRows yields. HtmlExport::write settles the alignment and picture of
 * the columns once, then gathers the markup in a byte buffer that goes to the file in large
 * pieces. Captions, headings and cell texts pass through appendEscaped, whose bytes must agree
 * with the charset named in the head. The target file changes only on commit, after the rows have
 * been read without a fault.
 */
#include "reports/htmlexport.h"

#include "core/codepage.h"
#include "core/expressionerror.h"
#include "core/picture.h"
#include "engine/table.h"
#include "reports/listrows.h"

#include <QDir>
#include <QSaveFile>
#include <array>
#include <cmath>

namespace {

// The page is written in pieces of about this size rather than row by row.
constexpr qsizetype kFlushAt = 64 * 1024;

// The escaped caption serves twice, as the page title and as the heading above the table. The
// table, body and html tags opened here are closed at the end of write.
QByteArray headOf(const QString& caption)
{
    const QByteArray title = HtmlExport::escaped(caption);
    return QByteArrayLiteral("<HTML>\r\n<head>\r\n"
                             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
                             "<meta name=\"GENERATOR\" content=Ambar - \"My\">\r\n<title>")
        + title + QByteArrayLiteral("</title>\r\n</head>\r\n<body>\r\n<h3>") + title
        + QByteArrayLiteral("</h3>\r\n<table border=1 bordercolorhigh=#707070 bordercolordark=#ffffff cellspacing=0 "
                            "cellpadding=0 width=98%>\r\n");
}

QByteArray captionRow(const ListSheet& sheet)
{
    double whole = 0;
    for (const ListSheet::Column& column : sheet.columns)
        whole += column.width;
    QByteArray row = QByteArrayLiteral("<tr>\r\n");
    for (const ListSheet::Column& column : sheet.columns) {
        // Each share is rounded on its own: widths 10, 30 and 20 give 17, 50 and 33, but three
        // equal columns give 33 each and 99 together. A list whose widths add up to nothing gets
        // zeros instead of a division by zero.
        const long share = whole > 0 ? std::lround(column.width * 100.0 / whole) : 0;
        // The share is padded to three characters, so 17 is written with a space before it. The
        // heading is joined on as bytes after toLatin1, which would lose its Cyrillic letters.
        row += QStringLiteral("<td width=%1% ><b>").arg(share, 3).toLatin1() + HtmlExport::escaped(column.header)
            + QByteArrayLiteral("</b></td>\r\n");
    }
    return row + QByteArrayLiteral("</tr>\r\n");
}

}   // namespace

QByteArray HtmlExport::escaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

void HtmlExport::appendEscaped(QByteArray& out, const QString& text)
{
    // The page's byte of every character, looked up by its code: 0 where it has none.
    static const std::array<uchar, 0x10000> bytes = [] {
        // Built once, on the first call. It has an entry for each 16-bit code, so any character of
        // a QString can index it without a range check.
        std::array<uchar, 0x10000> table {};
        const CodePage& page = CodePage::windows1251();
        for (int b = 0; b < 256; ++b) {
            const QChar c = page.toChar(uchar(b));
            // ASCII is left out because the loop below copies it directly. For a Cyrillic capital
            // А, code 0x0410, the entry is 0xC0.
            if (c.unicode() >= 0x80 && page.toByte(c) > 0)
                table[c.unicode()] = uchar(page.toByte(c));
        }
        return table;
    }();
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        default: break;
        }
        // The zero character is kept out of the plain copy; it has no entry in the table either,
        // so it ends up as the reference "&#0;".
        if (c > 0 && c < 0x80) {
            out += char(c);
            continue;
        }
        if (const uchar byte = bytes[c]; byte != 0 && !QChar::isSurrogate(c)) {
            out += char(byte);
            continue;
        }
        // A character the page lacks, by its code point (a pair of surrogates is one).
        char32_t point = c;
        // Steps over the second half of a pair so that it is not written again: 0xD83D followed by
        // 0xDE00 becomes the single reference "&#128512;". A half without its partner is written
        // by its own code.
        if (QChar::isHighSurrogate(c) && i + 1 < size && data[i + 1].isLowSurrogate())
            point = QChar::surrogateToUcs4(c, data[++i].unicode());
        out += "&#" + QByteArray::number(quint32(point)) + ';';
    }
}

bool HtmlExport::write(const ListSheet& sheet, const QString& path, QString* error, const Progress& progress)
{
    if (!sheet.table) {
        if (error)
            *error = QStringLiteral("у списка нет таблицы");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Cells, alignments and pictures share the index of sheet.columns, and the row loop relies on
    // that.
    const QList<ListSheet::Cell> cells = sheet.cells();
    QList<bool> right;
    QList<Picture> pictures;
    for (int c = 0; c < sheet.columns.size(); ++c) {
        right.append(sheet.columns[c].rightAligned || cells[c].numeric);
        pictures.append(Picture(sheet.picture(sheet.columns[c])));
    }
    file.write(headOf(sheet.caption));
    file.write(captionRow(sheet));

    Table& table = *sheet.table;
    // Counting the rows costs a pass over the table: only for a progress to show.
    const double count = progress ? double(std::max<qint64>(1, table.recCount())) : 1.0;
    qint64 written = 0;
    QByteArray page;
    // The size is checked after a whole row, so the buffer has room for the row that crosses the
    // mark.
    page.reserve(kFlushAt + 4096);
    QString fault;
    try {
        ListRows rows(sheet);
        while (rows.next()) {
            page += QByteArrayLiteral("<tr>\r\n");
            for (int c = 0; c < sheet.columns.size(); ++c) {
                const Value value = rows.value(c);
                // Memo text bypasses the picture. The value's own type is tested as well, because
                // an expression may yield a memo in a column not marked as one.
                const QString text = cells[c].memo || value.type() == Value::Type::Memo
                    ? value.toText().trimmed()
                    : pictures[c].format(value).trimmed();
                page += right[c] ? QByteArrayLiteral("<td align=right>") : QByteArrayLiteral("<td>");
                // The filler goes straight into the page, since appendEscaped would turn its
                // ampersand into visible text.
                if (text.isEmpty())
                    page += QByteArrayLiteral("&nbsp");
                else
                    appendEscaped(page, text);
                page += QByteArrayLiteral("</td>\r\n");
            }
            page += QByteArrayLiteral("</tr>\r\n");
            if (page.size() >= kFlushAt) {
                file.write(page);
                // Resizing to zero keeps the reserved memory for the next piece.
                page.resize(0);
            }
            if (progress)
                progress(double(++written) / count);
        }
        fault = rows.error();
    } catch (const ExpressionError& problem) {
        fault = problem.message();
    }
    if (!fault.isEmpty()) {
        if (error)
            *error = fault;
        return false;   // the file is not committed: the old one stays
    }
    file.write(page);
    file.write(QByteArrayLiteral("</table>\r\n</body>\r\n</html>\r\n"));
    // The results of the single writes are not looked at: QSaveFile remembers a failed write, and
    // commit then returns false and leaves the target as it was.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
