// SetupSettings: the values the settings dialog edits: quitting, printing, the desktop
// look and folders of Config.INI, and the default owner and tax rates of BASE.INF.
#pragma once

#include "core/value.h"

#include <QString>

struct SetupSettings {
    bool quit = true;
    bool exitConfirm = true;
    bool printPrompt = false;
    QString caption;
    QString icon;
    QString wallpaper;
    QString tables;
    QString reports;
    QString plugins;
    Value owner = Value(QString());
    Value nds = Value(qint64(20));
    Value tax = Value(qint64(5));

    // The values as the settings files hold them now; a missing key gives its default
    // (the folders: those the program runs with).
    static SetupSettings read();
    // Stores every value, the caption and folders without surrounding blanks, and -1 as
    // the background colour. False when a file refused a key.
    bool write() const;
};
