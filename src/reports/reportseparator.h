// ReportSeparator: a member of the Reports menu that only draws a separator line there;
// choosing it does nothing.
#pragma once

#include "reports/report.h"

class ReportSeparator : public Report {
public:
    explicit ReportSeparator(QObject* container = nullptr) : Report(container) { title = QStringLiteral("\\-"); }
    bool selection() override { return false; }
};
