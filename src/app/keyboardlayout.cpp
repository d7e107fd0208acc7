/*
 * Reads and switches a layout handle whose low 16 bits name the language. Windows is asked for the
 * calling thread's layout; other platforms keep one number per process. ENG and RUS answer the
 * handle in use afterwards, so a caller that wants the former layout back must read GetLayout
 * first and give that value to RestoreLayout.
 */
#include "app/keyboardlayout.h"

#include <QLocale>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Without a layout of the system's we start from the language of the user's locale.
qint64& processLayout()
{
    static qint64 layout = QLocale::system().language() == QLocale::Russian ? 0x04190419 : 0x04090409;
    return layout;
}
#endif

}   // namespace

qint64 KeyboardLayout::GetLayout()
{
#ifdef Q_OS_WIN
    return qint64(reinterpret_cast<quintptr>(GetKeyboardLayout(0)));
#else
    return processLayout();
#endif
}

qint64 KeyboardLayout::switchTo(quint32 language)
{
    const qint64 current = GetLayout();
    if (languageOf(current) == language)
        return current;
#ifdef Q_OS_WIN
    const wchar_t* name = language == kEnglish ? L"00000409" : L"00000419";
    return qint64(reinterpret_cast<quintptr>(LoadKeyboardLayoutW(name, 1)));
#else
    // The language fills both words, in the form processLayout starts with: 0x0409 becomes
    // 0x04090409.
    processLayout() = qint64((language << 16) | language);
    return processLayout();
#endif
}

qint64 KeyboardLayout::ENG() { return switchTo(kEnglish); }

qint64 KeyboardLayout::RUS() { return switchTo(kRussian); }

qint64 KeyboardLayout::RestoreLayout(qint64 handle)
{
#ifdef Q_OS_WIN
    return qint64(reinterpret_cast<quintptr>(ActivateKeyboardLayout(reinterpret_cast<HKL>(quintptr(handle)), 2)));
#else
    if (handle == 0)
        return 0;
    const qint64 previous = processLayout();
    processLayout() = handle;
    return previous;
#endif
}
