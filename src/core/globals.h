// Globals: the process-wide values every module reads (folders, user identity, display
// pictures, rounding) and the run-time conventions fixed at start (decimal point).
#pragma once

#include <QString>

struct Globals {
    // Folders. `tables` ends with the path separator once the setup object has set it.
    QString localini;   // full path of Config.INI in the start folder
    QString tables = QStringLiteral("Tables");
    QString reports = QStringLiteral("Reports");
    QString images = QStringLiteral("Images");
    QString plugins = QStringLiteral("PlugIns");
    QString title;

    QString fontname = QStringLiteral("Tahoma");
    int fontsize = 8;
    bool reboot = false;
    bool isshutdown = false;
    qint64 mutexhandle = 0;

    QString userid;
    QString username;
    int usergroup = 0;
    QString usermachine;
    QString aspect = QStringLiteral("1.0");   // scale factor for windows, kept as text of a number
    bool aspect4view = true;

    QString pic_price = QStringLiteral("999 999.99");
    QString pic_amount = QStringLiteral("999 999 999");
    QString pic_count = QStringLiteral("999 999 999");
    QString pic_summa = QStringLiteral("999 999 999.99");
    QString pic_total = QStringLiteral("999 999 999.99");
    QString pic_percent = QStringLiteral("999.9%");
    QString pic_bucks = QStringLiteral("999 999.999");
    QString pic_number = QStringLiteral("999999999");
    int round = 2;
    int tax_round = 2;

    // Run-time conventions: the decimal point and the decimals of computed numbers.
    QChar point = QChar(',');
    int decimals = 2;
};

// The one instance of the process.
Globals& globals();

// Resets every global to its start value (for tests and for a new pass of the main loop).
void resetGlobals();
