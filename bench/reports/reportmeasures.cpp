/*
 * Draws the same list twice: once by handing a form and the table's data to the report code, once
 * by a plain query and a hand-made page loop. Both sides take the page setup from one form and use
 * the same column width, line height and font, so the constants and offsets here must change
 * together. Each side reads its rows anew on every call and leaves its PDF in the given folder.
 */
#include "reportmeasures.h"

#include "engine/table.h"
#include "reports/reportcontext.h"
#include "reports/reportdata.h"
#include "reports/reportfonts.h"
#include "reports/reportpdf.h"
#include "reports/reportrenderer.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

namespace {

constexpr double kLine = 2000;   // a detail line, ten-thousandths of an inch
constexpr double kHeader = 3000;
// The distance between columns; texts are 500 narrower, which leaves a gap between neighbours.
constexpr double kColumn = 16000;
// Same fields in the same order as the SELECT in raw(), so that the columns of both PDFs hold the
// same values.
const QStringList kFields {QStringLiteral("docid"), QStringLiteral("itemid"), QStringLiteral("batch"),
                           QStringLiteral("amount")};

// Top and height add up to 1900, which fits a detail line of 2000. raw() repeats these numbers in
// its cell lambda.
ReportObject textObject(int band, double left, const QString& expression, ReportObject::Kind kind)
{
    ReportObject o;
    o.kind = kind;
    o.band = band;
    o.left = left;
    o.top = 100;
    o.width = kColumn - 500;
    o.height = 1800;
    o.expression = expression;
    o.fontFace = QStringLiteral("Arial");
    o.fontSize = 10;
    return o;
}

}   // namespace

ReportMeasures::ReportMeasures(Database& db, const QString& folder) : m_db(db), m_folder(folder), m_form(listForm()) {}

ReportForm ReportMeasures::listForm()
{
    ReportForm form = ReportForm::blank();
    form.bands[0].height = kHeader;
    form.bands[1].height = kLine;
    form.bands[2].height = kHeader;
    form.objects.append(
        textObject(0, 0, ReportForm::quoted(QStringLiteral("Строки накладных")), ReportObject::Kind::Label));
    // Columns start at 0, 16000, 32000 and 48000, the last text ending at 63500.
    for (int i = 0; i < kFields.size(); ++i)
        form.objects.append(textObject(1, i * kColumn, kFields[i], ReportObject::Kind::Field));
    form.objects.append(textObject(2, 50000, QStringLiteral("STR(_PAGENO)"), ReportObject::Kind::Field));
    return form;
}

qint64 ReportMeasures::ours()
{
    Table table(m_db, QStringLiteral("InvData"));
    if (!table.isValid()) {
        m_error = table.lastError();
        return -1;
    }
    ReportData data = ReportData::fromTable(table, false);
    ReportContext context;
    const ReportPdf::Result result = ReportPdf::write(m_form, data, context, QDir(m_folder).filePath("ours.pdf"));
    // A PDF written with problems counts as a failure too, as its drawing may not be the full
    // list.
    if (!result.ok || !result.problems.isEmpty()) {
        m_error = result.error + result.problems.join(QChar('\n'));
        return -1;
    }
    return data.size();
}

qint64 ReportMeasures::raw()
{
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT docid, itemid, batch, amount FROM \"InvData\" WHERE _deleted = 0 ORDER BY "
                                   "_recno"))) {
        m_error = query.lastError().text();
        return -1;
    }
    QPdfWriter writer(QDir(m_folder).filePath("raw.pdf"));
    // Set before the painter begins, since the scale below is taken from the writer. At 600 dots
    // per inch a line of 2000 is 120 pixels high.
    writer.setResolution(600);
    ReportRenderer::setUpPage(m_form, &writer);
    // Declared after the writer, so it is destroyed first and ends the drawing while the writer
    // still exists.
    QPainter painter(&writer);
    const QFont font = ReportFonts::font(QStringLiteral("Arial"), 10, 0);
    const double dpi = writer.logicalDpiY();
    const auto px = [dpi](double v) { return v * dpi / 10000.0; };
    // Points to ten-thousandths of an inch: 720 points are 10 inches, or 100000.
    const double pageHeight = writer.pageLayout().paintRectPoints().height() / 72.0 * 10000.0;
    double y = pageHeight;   // a page is begun before the first line
    int page = 0;
    qint64 lines = 0;
    auto cell = [&](double left, double top, const QString& text) {
        painter.drawText(QRectF(px(left), px(top + 100), px(kColumn - 500), px(1800)), Qt::AlignLeft | Qt::AlignTop,
                         text);
    };
    while (query.next()) {
        // Keeps the footer free. On a page 100000 high, lines start from 3000 to 95000, which
        // makes 47 of them.
        if (y + kLine > pageHeight - kHeader) {
            // The number of the finished page goes on it before newPage(), after which nothing
            // more can be drawn there.
            if (page > 0) {
                cell(50000, pageHeight - kHeader, QString::number(page));
                writer.newPage();
            }
            ++page;
            painter.setFont(font);
            cell(0, 0, QStringLiteral("Строки накладных"));
            y = kHeader;
        }
        for (int i = 0; i < 4; ++i) {
            const QVariant value = query.value(i);
            // Amounts are stored in ten-thousandths: 12500 is drawn as 1.2500.
            const QString text = i == 3 ? QString::number(value.toLongLong() / 10000.0, 'f', 4) : value.toString();
            cell(i * kColumn, y, text);
        }
        y += kLine;
        ++lines;
    }
    // The loop numbers a page only when the next one begins, so the last page gets its number
    // here.
    cell(50000, pageHeight - kHeader, QString::number(page));
    return lines;
}
