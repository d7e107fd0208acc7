// ReportDevicesUi: reports on the printer (with the printer dialog when asked), in the
// preview window with the File menu swapped, and the designer's place.
#pragma once

#include "reports/reportdevices.h"

class QPrinter;
class QWidget;

class ReportDevicesUi : public ReportDevices {
public:
    // The one set of the program; installed by whoever prints first.
    static ReportDevicesUi& instance();

    bool print(ReportRun& run, const PrinterOptions& options) override;
    bool preview(ReportRun& run) override;
    bool design(const QString& formfile, const QString& title) override;

private:
    static QWidget* parentWidget();
    static bool printOn(QPrinter& printer, ReportRun& run, const PrinterOptions& options);
};
