// KeyboardLayout: the keyboard layout handle of the program and switching it to English
// or Russian. On Windows the thread's real layout; elsewhere a number kept per process
// in the same form, the language in its low word (0x0409 English, 0x0419 Russian).
#pragma once

#include <QtGlobal>

class KeyboardLayout {
public:
    static constexpr quint32 kEnglish = 0x0409;
    static constexpr quint32 kRussian = 0x0419;

    static qint64 GetLayout();
    // Switches to the language unless it is the current one; answers the handle in use.
    static qint64 ENG();
    static qint64 RUS();
    // Makes the handle current again; answers the previous one, 0 when it cannot.
    static qint64 RestoreLayout(qint64 handle);

    static quint32 languageOf(qint64 handle) { return quint32(handle) & 0xFFFF; }

private:
    static qint64 switchTo(quint32 language);
};
