/*
 * Keeps one process-wide pointer to the installed devices, which it does not own. While that is
 * null, current() gives a static base object whose operations do nothing and return false.
 */
#include "reports/reportdevices.h"

namespace {

ReportDevices* installed = nullptr;

}   // namespace

ReportDevices::~ReportDevices() = default;

ReportDevices& ReportDevices::current()
{
    static ReportDevices none;
    return installed ? *installed : none;
}

void ReportDevices::setCurrent(ReportDevices* devices) { installed = devices; }

bool ReportDevices::isInstalled() { return installed != nullptr; }

bool ReportDevices::print(ReportRun&, const PrinterOptions&) { return false; }

bool ReportDevices::preview(ReportRun&) { return false; }

bool ReportDevices::design(const ReportRun::Request&) { return false; }
