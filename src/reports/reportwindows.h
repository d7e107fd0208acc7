// ReportWindows: where a report meets the screen: its parameter dialog, its list window
// and its working text; the UI installs its own, a test a recorder.
#pragma once

#include <QString>

class Report;
struct QueryLayout;

class ReportWindows {
public:
    virtual ~ReportWindows();

    // The windows of the process; without any installed, a set that asks nothing and
    // shows nothing (the parameters are taken as they are).
    static ReportWindows& current();
    static void setCurrent(ReportWindows* windows);

    // Shows the dialog with the report's parameters; true when the user confirmed, with
    // the chosen values written back into the report.
    virtual bool askParameters(Report& report, const QueryLayout& layout);
    // Shows the report's result in its list window, making the window when there is none.
    virtual void show(Report& report);
    // Closes the report's list window, when it has one.
    virtual void close(Report& report);
    virtual void busy(const QString& text);
    virtual void idle();
};
