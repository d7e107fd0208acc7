/*
 * Keeps the installed interface and turns loosely typed arguments into the plain ones the virtual
 * methods take. MBox and Notify settle the defaults, then hand over to messageBox and notify.
 */
#include "app/userinterface.h"

namespace {
// Not owned: whoever installs an interface keeps it alive until another one or null replaces it.
UserInterface* g_current = nullptr;
}

UserInterface* UserInterface::current() { return g_current; }

void UserInterface::setCurrent(UserInterface* ui) { g_current = ui; }

int UserInterface::MBox(const Value& text, const Value& code, const Value& title)
{
    const QString shown = text.isText() && !text.toText().isEmpty() ? text.toText() : QStringLiteral("Ошибка");
    const int buttons = code.isNumeric() ? int(code.toInt()) : 0;
    const QString caption = title.isText() && !title.toText().trimmed().isEmpty() ? title.toText() : mainCaption();
    return messageBox(shown, buttons, caption);
}

void UserInterface::Notify(const Value& text)
{
    if (text.isNull()) {
        notify(QStringLiteral(" "));
        return;
    }
    if (!text.isText())
        return;
    // Clearing is passed on as one space, the same as for null.
    notify(text.toText().isEmpty() ? QStringLiteral(" ") : text.toText());
}

// Interfaces without dialogs choose nothing, as a cancelled dialog would.
QString UserInterface::getFolder(const QString&, const QString&, int) { return QString(); }

QString UserInterface::getFileEx(const QString&, const QString&, const QString&, const QString&) { return QString(); }
