/*
 * Keeps a pointer to the installed picker windows, without owning them, and otherwise lends a base
 * instance whose dialogs answer false at once, so callers need no null check.
 */
#include "trade/pickerswindows.h"

namespace {

PickersWindows* g_current = nullptr;

}   // namespace

PickersWindows::~PickersWindows()
{
    // Destroying an instance that isn't installed must leave the installed one in place.
    if (g_current == this)
        g_current = nullptr;
}

PickersWindows& PickersWindows::current()
{
    static PickersWindows none;
    return g_current ? *g_current : none;
}

void PickersWindows::setCurrent(PickersWindows* windows) { g_current = windows; }

bool PickersWindows::showPicker(const PickersSetup&, PickersCursor&) { return false; }

bool PickersWindows::showOwnerDialog(OwnerDialog&) { return false; }
