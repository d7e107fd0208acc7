// SetupWindows: the seam through which the setup object opens its two windows, the
// settings dialog and the boot window; the ui layer installs them, tests script them.
#pragma once

#include <QString>

class Setup;

class SetupWindows {
public:
    virtual ~SetupWindows() = default;

    static SetupWindows* current();
    static void setCurrent(SetupWindows* windows);

    // Shows the settings dialog modally for the setup object; returns when it closes.
    virtual void runSettings(Setup& setup) = 0;
    // Shows the boot window modally; the folder chosen, or "" when it was cancelled.
    virtual QString runBoot() = 0;
};
