#include "reports/htmlexport.h"

#include "core/codepage.h"
#include "core/expressionerror.h"
#include "core/picture.h"
#include "engine/table.h"

#include <QDir>
#include <QSaveFile>
#include <cmath>

namespace {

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
        const long share = whole > 0 ? std::lround(column.width * 100.0 / whole) : 0;
        row += QStringLiteral("<td width=%1% ><b>").arg(share, 3).toLatin1() + HtmlExport::escaped(column.header)
            + QByteArrayLiteral("</b></td>\r\n");
    }
    return row + QByteArrayLiteral("</tr>\r\n");
}

}   // namespace

QByteArray HtmlExport::escaped(const QString& text)
{
    const CodePage& page = CodePage::windows1251();
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        default: break;
        }
        if (c > 0 && c < 0x80) {
            out += char(c);
            continue;
        }
        const int byte = QChar::isSurrogate(c) ? -1 : page.toByte(QChar(c));
        if (byte > 0) {
            out += char(byte);
            continue;
        }
        // A character the page lacks, by its code point (a pair of surrogates is one).
        char32_t point = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            point = QChar::surrogateToUcs4(c, text[++i].unicode());
        out += "&#" + QByteArray::number(quint32(point)) + ';';
    }
    return out;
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
    const qint64 recno = table.recNo();
    const double count = double(std::max<qint64>(1, table.recCount()));
    qint64 written = 0;
    QByteArray row;
    QString fault;
    try {
        table.scan([&](const Table& t) {
            const Record record = t.record();
            if (!sheet.accepts(record))
                return true;
            row = QByteArrayLiteral("<tr>\r\n");
            for (int c = 0; c < sheet.columns.size(); ++c) {
                const Value value = sheet.value(cells[c], record);
                const QString text = cells[c].memo || value.type() == Value::Type::Memo
                    ? value.toText().trimmed()
                    : pictures[c].format(value).trimmed();
                row += right[c] ? QByteArrayLiteral("<td align=right>") : QByteArrayLiteral("<td>");
                row += text.isEmpty() ? QByteArrayLiteral("&nbsp") : escaped(text);
                row += QByteArrayLiteral("</td>\r\n");
            }
            row += QByteArrayLiteral("</tr>\r\n");
            file.write(row);
            if (progress)
                progress(double(++written) / count);
            return true;
        });
    } catch (const ExpressionError& problem) {
        fault = problem.message();
    }
    if (recno > 0)
        table.standOn(recno);
    if (!fault.isEmpty()) {
        if (error)
            *error = fault;
        return false;   // the file is not committed: the old one stays
    }
    file.write(QByteArrayLiteral("</table>\r\n</body>\r\n</html>\r\n"));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
