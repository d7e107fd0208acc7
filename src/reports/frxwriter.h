// FrxWriter: writes a ReportForm as a report form file (FRX table and FRT memo file) that
// FrxReader reads back object for object.
#pragma once

#include "reports/frxcolumns.h"
#include "reports/reportform.h"

#include <QString>

class FrxWriter {
public:
    // Replaces the file and its memo file; false and the reason when they cannot be written.
    static bool write(const ReportForm& form, const QString& path, QString* error);
    // The same for rows composed by the caller, written in their order; the columns a
    // row lacks stay blank.
    static bool writeRows(const QList<FrxColumns::Row>& rows, const QString& path, QString* error);
};
