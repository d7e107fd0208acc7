// PasswordPrompt: asks the administrator for the database server's password on the
// terminal, without echo; never asks when standard input is not a terminal.
#pragma once

#include <QString>
#include <functional>

class PasswordPrompt {
public:
    // A prompt for DataFolder::setPasswordPrompt; answers "" without a terminal.
    static std::function<QString()> forTerminal();
    static QString ask(const QString& prompt);
};
