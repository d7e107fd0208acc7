/*
 * Builds small report forms and row sets in memory and turns a PDF back into text, so that a
 * report test can compare what was put in with what was printed. Labels go through the same
 * builder as fields, with their caption first quoted into an expression. Bands are addressed by
 * their index in the blank form, so the list form depends on that form having at least three of
 * them in a fixed order.
 */
#include "support_reports.h"

#include <QProcess>
#include <QtTest>

namespace ReportTests {

ReportObject text(int band, double left, double top, const QString& expression, double width, ReportObject::Kind kind)
{
    ReportObject object;
    object.kind = kind;
    object.band = band;
    object.left = left;
    object.top = top;
    object.width = width;
    object.height = 1800;
    object.expression = expression;
    object.fontFace = QStringLiteral("Arial");
    object.fontSize = 10;
    return object;
}

ReportObject label(int band, double left, double top, const QString& caption, double width)
{
    return text(band, left, top, ReportForm::quoted(caption), width, ReportObject::Kind::Label);
}

ReportForm listForm(const QStringList& detailExpressions)
{
    ReportForm form = ReportForm::blank();
    form.bands[0].height = 2500;
    form.bands[1].height = 2000;
    form.bands[2].height = 2500;
    form.objects.append(label(0, 0, 300, QStringLiteral("Список товаров"), 40000));
    double left = 0;
    for (const QString& expression : detailExpressions) {
        // Fields start 16000 apart and take the default width of 15000, which leaves a gap of 1000
        // between neighbours.
        form.objects.append(text(1, left, 100, expression));
        left += 16000;
    }
    form.objects.append(text(2, 50000, 300,
                             QStringLiteral("\"Страница \" + LTRIM(STR(_PAGENO)) + \" из \" + LTRIM(STR(_PAGETOTAL))"),
                             25000));
    return form;
}

ReportData goods(int rows, int groups)
{
    ReportData data(QStringLiteral("goods"), {QStringLiteral("name"), QStringLiteral("grp"), QStringLiteral("amount")});
    for (int i = 1; i <= rows; ++i) {
        // Integer division spreads the rows over consecutive groups counted from 1. With 5 rows
        // and 2 groups, rows 1 to 3 fall in group 1 and rows 4 and 5 in group 2.
        const int group = (i - 1) * groups / rows + 1;
        data.append(i,
                    {Value(QStringLiteral("Товар %1").arg(i, 4, 10, QChar('0'))),
                     Value(QStringLiteral("Группа %1").arg(group)), Value(qint64(i * 10))});
    }
    return data;
}

QStringList pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail("pdftotext could not read the PDF (poppler-utils installed?)", __FILE__, __LINE__);
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // one. Just that piece is dropped; a blank page earlier in the list still counts.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

}   // namespace ReportTests
