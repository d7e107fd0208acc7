/*
 * Reads one line from the terminal with echo switched off, then restores the saved settings; if
 * they cannot be read, the line is still taken, with echo unchanged.
 */
#include "ctl/passwordprompt.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

std::function<QString()> PasswordPrompt::forTerminal()
{
    return [] { return ask(QStringLiteral("Пароль для сервера базы данных: ")); };
}

QString PasswordPrompt::ask(const QString& prompt)
{
    if (!::isatty(STDIN_FILENO))
        return QString();
    // Written to stderr, so that redirected command output stays free of the prompt.
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios saved {};
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    return QString::fromLocal8Bit(line.c_str());
}
