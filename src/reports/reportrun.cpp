/*
 * Prepares one report and hands it to a renderer for a paged device or a PDF file. load() gets the
 * form, attaches the rows, fills the context with the names a form may use and narrows the rows to
 * the requested scope. render() and writePdf() then work on that same form, data and context, so a
 * load() must have succeeded first. Both leave the page count and problems behind for
 * logProblems() and the caller.
 */
#include "reports/reportrun.h"

#include "app/errordetail.h"
#include "app/errorlog.h"
#include "app/workareas.h"
#include "core/expressionerror.h"
#include "reports/frxreader.h"
#include "reports/reportfonts.h"
#include "reports/reportpdf.h"
#include "reports/reportrenderer.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

// A form passed in the request wins over the file. m_form is replaced only after a successful
// read, so a failed reload leaves the previous form usable.
bool ReportRun::readForm(QString* error)
{
    if (m_request.form) {
        m_form = *m_request.form;
        return true;
    }
    std::optional<ReportForm> form = FrxReader::read(m_request.formfile, error);
    if (!form)
        return false;
    m_form = std::move(*form);
    return true;
}

// Must run after m_data is set and before the scope is applied, since the conditions may use these
// names. m_data keeps a plain pointer to m_tables, which is why the table context is a member. A
// request without a document still registers an empty record under that name.
void ReportRun::setUpContext()
{
    // Other open tables stay reachable as "alias.field", as they were on the platform.
    m_tables = std::make_unique<TableContext>();
    WorkAreas& areas = WorkAreas::instance();
    for (const QString& alias : areas.aliases())
        m_tables->addTable(areas.table(alias));
    m_data->setOuter(m_tables.get());
    m_context.setData(m_data.get());
    m_context.setVariable(QStringLiteral("title"), Value(m_request.title));
    m_context.setVariable(QStringLiteral("subtitle"), Value(m_request.subtitle));
    m_context.setVariable(QStringLiteral("uuid"), Value(m_request.uuid));
    m_context.setRecord(QStringLiteral("document"), m_request.document.value_or(Record()));
    for (auto it = m_request.records.begin(); it != m_request.records.end(); ++it)
        m_context.setRecord(it.key(), it.value());
}

// With neither a given table nor an open work area the report gets an empty row set and still
// loads, so its title and page bands can print.
bool ReportRun::load(const Request& request, QString* error, Table* table)
{
    m_request = request;
    if (!readForm(error))
        return false;
    WorkAreas& areas = WorkAreas::instance();
    if (!table)
        table = request.alias.isEmpty() ? areas.current() : areas.table(request.alias);
    // A while scope starts at the current row; otherwise the whole table is looked at.
    ReportData data = table ? ReportData::fromTable(*table, !request.whileCondition.trimmed().isEmpty())
                            : ReportData(request.alias, {});
    return load(request, std::move(data), error);
}

bool ReportRun::load(const Request& request, ReportData data, QString* error)
{
    m_request = request;
    if (m_form.bands.isEmpty() && !readForm(error))
        return false;
    m_data = std::make_unique<ReportData>(std::move(data));
    setUpContext();
    try {
        m_data->applyScope(request.forCondition, request.whileCondition);
    } catch (const ExpressionError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

// The page must be set up before the renderer measures it. Relative picture paths are resolved
// against the form's folder. Page count and problems are copied out even on failure, because the
// renderer ends with this call.
bool ReportRun::render(QPagedPaintDevice* device, int first, int last)
{
    ReportFonts::install();
    ReportRenderer::setUpPage(m_form, device);
    ReportRenderer renderer(m_form, *m_data, m_context, QFileInfo(m_request.formfile).absolutePath());
    renderer.setPageRange(first, last);
    const bool ok = renderer.render(device);
    m_pages = renderer.pageCount();
    m_problems = renderer.problems();
    return ok;
}

bool ReportRun::writePdf(const QString& path, QString* error)
{
    const ReportPdf::Result result = ReportPdf::write(m_form, *m_data, m_context, path, m_request.title,
                                                      QFileInfo(m_request.formfile).absolutePath());
    m_pages = result.pages;
    m_problems = result.problems;
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

// The flag is set on the first call and stays set, so drawing the same report again, in a preview
// and then on paper, does not log twice. Call it after a drawing has filled m_problems.
void ReportRun::logProblems()
{
    if (m_logged)
        return;
    m_logged = true;
    for (const QString& problem : m_problems) {
        ErrorDetail detail;
        detail.number = ErrorDetail::kProgramError;
        detail.message = problem;
        detail.parameter = Value(m_request.formfile);
        detail.method = QStringLiteral("report");
        ErrorLog::logerror(detail.number, detail.method, 0, detail);
    }
}
