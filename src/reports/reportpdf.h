// ReportPdf: a report drawn into a PDF file with QPdfWriter: the form's paper and
// orientation, every page of the report.
#pragma once

#include <QString>
#include <QStringList>

class ReportContext;
class ReportData;
class ReportForm;

class ReportPdf {
public:
    struct Result {
        bool ok = false;
        QString error;   // why nothing was written
        int pages = 0;
        QStringList problems;   // expressions that failed, each once
    };
    static Result write(const ReportForm& form, ReportData& data, ReportContext& context, const QString& path,
                        const QString& title = QString(), const QString& folder = QString());
};
