// FrxReader: reads a report form (an FRX table with its FRT memo file) into a ReportForm;
// a file that is not a readable form is refused with a message naming it.
#pragma once

#include "reports/reportform.h"

#include <QString>
#include <optional>

class DbfTable;

class FrxReader {
public:
    static std::optional<ReportForm> read(const QString& path, QString* error);
    static std::optional<ReportForm> fromTable(const DbfTable& table, const QString& path, QString* error);

    // "Форма отчета <file> не читается: <reason>".
    static QString refusal(const QString& path, const QString& reason);
};
