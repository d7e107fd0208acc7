// ReportDelimiter: a member of the Reports menu that only breaks the menu into another
// column; choosing it does nothing.
#pragma once

#include "reports/report.h"

class ReportDelimiter : public Report {
public:
    explicit ReportDelimiter(QObject* container = nullptr) : Report(container) { title = QStringLiteral("\\|"); }
    bool selection() override { return false; }
};
