// ExportMeasures: one invoice list exported ours (ListSheet over a work area, through the
// exporters) and raw (one query, the cells or bytes written straight), and the peak memory.
#pragma once

#include "engine/database.h"
#include "reports/listsheet.h"

#include <QString>
#include <memory>

class Table;

class ExportMeasures {
public:
    ExportMeasures(Database& db, const QString& folder);
    ~ExportMeasures();

    // Fills the invoice headers the list shows; false with error().
    static bool fill(Database& db, qint64 rows, QString* error);

    // Each answers the rows written, -1 on a failure.
    qint64 oursXlsx();
    qint64 rawXlsx();
    qint64 oursHtml();
    qint64 rawHtml();
    const QString& error() const { return m_error; }

    // The process's peak resident memory since the last reset, in kilobytes.
    static qint64 peakKb();
    static void resetPeak();

private:
    QString path(const char* name) const;

    Database& m_db;
    QString m_folder;
    std::unique_ptr<Table> m_table;
    ListSheet m_sheet;
    QString m_error;
};
