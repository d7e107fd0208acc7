/*
 * Prints a form and its rows into a PDF through ReportRenderer, then reports the page count and
 * problems, or an error text naming the path.
 */
#include "reports/reportpdf.h"

#include "reports/reportfonts.h"
#include "reports/reportrenderer.h"

#include <QDir>
#include <QPdfWriter>

ReportPdf::Result ReportPdf::write(const ReportForm& form, ReportData& data, ReportContext& context,
                                   const QString& path, const QString& title, const QString& folder)
{
    ReportFonts::install();
    Result result;
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ambar"));
    // The page is set up before rendering because QPdfWriter fixes the first page's size when
    // painting begins.
    ReportRenderer::setUpPage(form, &writer);
    ReportRenderer renderer(form, data, context, folder);
    if (!renderer.render(&writer)) {
        result.error = QStringLiteral("Не удалось записать %1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.ok = true;
    result.pages = renderer.pageCount();
    result.problems = renderer.problems();
    return result;
}
