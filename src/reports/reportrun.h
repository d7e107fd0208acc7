// ReportRun: one report ready to draw: the form read, the rows of the scope taken from
// the printed table, and the names the form may use; shared by printer, preview and PDF.
#pragma once

#include "engine/record.h"
#include "engine/tablecontext.h"
#include "reports/reportcontext.h"
#include "reports/reportdata.h"
#include "reports/reportform.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class Table;

class ReportRun {
public:
    struct Request {
        QString formfile;   // full path of the form
        QString title;
        QString subtitle;
        QString uuid;
        QString alias;   // the work area printed; empty: the selected one
        QString forCondition;
        QString whileCondition;
        std::optional<Record> document;
        QHash<QString, Record> records;   // further records by alias: owner, customer
        // Drawn instead of the file's form: a form being edited, not saved yet.
        std::optional<ReportForm> form;
    };

    ReportRun() = default;
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Reads the form and the rows of the scope from the work area (or from `table` when
    // given). False and the reason when the form cannot be read or a condition fails.
    bool load(const Request& request, QString* error, Table* table = nullptr);
    // The same over rows the caller has read (a free table).
    bool load(const Request& request, ReportData data, QString* error);

    const Request& request() const { return m_request; }
    // Reads the form again, as the designer may have saved it since; the rows stay.
    bool reloadForm(QString* error) { return readForm(error); }
    const ReportForm& form() const { return m_form; }

    // Draws pages `first` to `last` onto the device, whose page the form sets up first.
    bool render(QPagedPaintDevice* device, int first = 1, int last = 9999);
    bool writePdf(const QString& path, QString* error);
    int pageCount() const { return m_pages; }
    // The expressions that failed in the last drawing, each once.
    const QStringList& problems() const { return m_problems; }
    // Writes each problem to the error log, once per report.
    void logProblems();

private:
    bool readForm(QString* error);
    void setUpContext();

    Request m_request;
    ReportForm m_form;
    std::unique_ptr<ReportData> m_data;
    std::unique_ptr<TableContext> m_tables;
    ReportContext m_context;
    int m_pages = 0;
    QStringList m_problems;
    bool m_logged = false;
};
