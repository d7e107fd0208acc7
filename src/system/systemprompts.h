// SystemPrompts: how the outside-program services reach the user: message boxes, the
// information note, the keys held down, the password question; installed by the program.
#pragma once

#include <QString>

class SystemPrompts {
public:
    virtual ~SystemPrompts() = default;

    // The prompts of the running program; a silent stand-in when none is installed.
    static SystemPrompts& current();
    static void setCurrent(SystemPrompts* prompts);

    // Answers the button code (1 OK … 7 No), as the program's message boxes do.
    virtual int messageBox(const QString& text, int code, const QString& title) = 0;
    virtual QString mainCaption() const { return QString(); }
    virtual void showInfo(const QString& text) = 0;
    virtual void hideInfo() = 0;
    // The user pressed Escape since the last question; asking clears it.
    virtual bool escapePressed() { return false; }
    virtual bool shiftHeld() const { return false; }
    // A password typed out of sight; "" when cancelled. Never kept.
    virtual QString askPassword(const QString& prompt, const QString& title) = 0;
    // Lets the program's own windows process their events while it waits.
    virtual void processEvents() {}
};
