/*
 * Answers a message box without waiting: the text is flushed to the error stream at once and the
 * button is worked out from the code.
 */
#include "ctl/consoleinterface.h"

#include "ctl/passwordprompt.h"

#include <array>

int ConsoleInterface::messageBox(const QString& text, int code, const QString& title)
{
    m_err << title << ": " << text << '\n';
    m_err.flush();
    return defaultAnswer(code);
}

int ConsoleInterface::defaultAnswer(int code)
{
    // The buttons of each button code, first to last; the default is 256 × its index.
    static const std::array<std::array<int, 3>, 6> buttons {{
        {Ok, Ok, Ok},
        {Ok, Cancel, Cancel},
        {Abort, Retry, Ignore},
        {Yes, No, Cancel},
        {Yes, No, No},
        {Retry, Cancel, Cancel},
    }};
    // Code 260 gives set 4 and index 1, so the answer is No; a set or index outside the table
    // answers Ok.
    const int set = code & 0x0F;
    const int index = (code & 0x0F00) / 256;
    if (set >= int(buttons.size()) || index > 2)
        return Ok;
    return buttons[set][index];
}

QString ConsoleInterface::askPassword(const QString& prompt, const QString&)
{
    return PasswordPrompt::ask(prompt + QLatin1Char(' '));
}
