/*
 * Holds a pointer to the installed windows, which it doesn't own, and the defaults that do
 * nothing. A set being destroyed withdraws itself, but only while it is the current one.
 */
#include "reports/reportwindows.h"

namespace {
ReportWindows* g_current = nullptr;
}

ReportWindows::~ReportWindows()
{
    if (g_current == this)
        g_current = nullptr;
}

ReportWindows& ReportWindows::current()
{
    static ReportWindows none;
    return g_current ? *g_current : none;
}

void ReportWindows::setCurrent(ReportWindows* windows) { g_current = windows; }

bool ReportWindows::askParameters(Report&, const QueryLayout&) { return true; }

void ReportWindows::show(Report&) {}

void ReportWindows::close(Report&) {}

void ReportWindows::busy(const QString&) {}

void ReportWindows::idle() {}
