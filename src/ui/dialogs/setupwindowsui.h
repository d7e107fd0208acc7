// SetupWindowsUi: the settings dialog and the boot window as the setup object opens them,
// placed over the main window.
#pragma once

#include "app/setupwindows.h"

#include <QPointer>
#include <QWidget>

class SetupWindowsUi : public SetupWindows {
public:
    explicit SetupWindowsUi(QWidget* mainWindow) : m_main(mainWindow) {}

    void runSettings(Setup& setup) override;
    QString runBoot() override;

private:
    QPointer<QWidget> m_main;
};
