// ReportDevices: where a report goes on the screen and on paper (printer with its
// dialog, preview window, form designer); the UI installs its own, tests a recorder.
#pragma once

#include "reports/reportrun.h"

#include <QString>

class ReportDevices {
public:
    struct PrinterOptions {
        int copies = 1;
        int firstPage = 1;
        int lastPage = 9999;
        bool prompt = false;   // the printer dialog first
    };

    virtual ~ReportDevices();

    // The devices of the process; without any installed, a set that shows nothing.
    static ReportDevices& current();
    static void setCurrent(ReportDevices* devices);
    static bool isInstalled();

    // False when the printer dialog was cancelled or nothing could be printed.
    virtual bool print(ReportRun& run, const PrinterOptions& options);
    // Returns when the preview is closed.
    virtual bool preview(ReportRun& run);
    // Opens the request's form in the designer, which previews it over the request's
    // table; returns when it is closed.
    virtual bool design(const ReportRun::Request& request);
};
