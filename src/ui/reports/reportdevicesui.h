// ReportDevicesUi: reports on the printer (with the printer dialog when asked), in the
// preview window with the File menu swapped, and the form designer inside the main window.
#pragma once

#include "reports/reportdevices.h"

class DesignerWindow;
class QPrinter;
class QWidget;

class ReportDevicesUi : public ReportDevices {
public:
    // The one set of the program; installed by whoever prints first.
    static ReportDevicesUi& instance();

    bool print(ReportRun& run, const PrinterOptions& options) override;
    // The preview offers "Конструктор" unless it was opened from the designer: the
    // preview closes, the designer opens, and the preview comes back with the form saved.
    bool preview(ReportRun& run) override;
    bool design(const ReportRun::Request& request) override;

    // The designer open now; null when there is none.
    DesignerWindow* designer() const;

private:
    static QWidget* parentWidget();
    static bool printOn(QPrinter& printer, ReportRun& run, const PrinterOptions& options);
    // True when the user asked for the designer from the preview.
    bool showPreview(ReportRun& run);
    // Shows the window in the main window's work area, or on its own without one.
    static void place(DesignerWindow* window);
};
