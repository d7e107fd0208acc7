/*
 * Each dialog lives on the stack for one call, so setup.form is cleared before the form dies.
 */
#include "ui/dialogs/setupwindowsui.h"

#include "app/setup.h"
#include "ui/dialogs/bootform.h"
#include "ui/dialogs/settingsform.h"

void SetupWindowsUi::runSettings(Setup& setup)
{
    SettingsForm form(setup, m_main);
    form.showModal();
    setup.form = nullptr;
}

QString SetupWindowsUi::runBoot()
{
    BootForm form(m_main);
    return form.run();
}
