// FrxWriter: writes a ReportForm as a report form file (FRX table and FRT memo file) that
// FrxReader reads back object for object.
#pragma once

#include "reports/reportform.h"

#include <QString>

class FrxWriter {
public:
    // Replaces the file and its memo file; false and the reason when they cannot be written.
    static bool write(const ReportForm& form, const QString& path, QString* error);
};
