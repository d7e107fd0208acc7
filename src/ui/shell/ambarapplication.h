// AmbarApplication: the QApplication of the program. An exception that escapes an event
// handler is caught here, logged and answered by Abort / Retry / Ignore.
#pragma once

#include <QApplication>

class AmbarApplication : public QApplication {
    Q_OBJECT
public:
    AmbarApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Windows fonts the texts name, mapped to free fonts with Cyrillic.
    static void substituteFonts();
    // Qt's own Russian translation (qtbase_ru) for the standard dialogs and buttons;
    // false when it is not installed, and the texts stay as the platform has them.
    static bool installRussian();
};
