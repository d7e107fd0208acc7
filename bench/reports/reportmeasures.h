// ReportMeasures: a list form over the invoice lines drawn to PDF by our renderer, and the
// same rows read by a plain query and drawn as the same texts with QPdfWriter alone.
#pragma once

#include "engine/database.h"
#include "reports/reportform.h"

#include <QString>

class ReportMeasures {
public:
    ReportMeasures(Database& db, const QString& folder);

    // The form: a caption and page number on each page, four columns a line.
    static ReportForm listForm();

    // Each answers the number of lines drawn, -1 on a failure.
    qint64 ours();
    qint64 raw();
    const QString& error() const { return m_error; }

private:
    Database& m_db;
    QString m_folder;
    ReportForm m_form;
    QString m_error;
};
