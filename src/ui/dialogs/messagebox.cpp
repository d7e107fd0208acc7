/*
 * Shows a message box described by one integer code and returns the answer as a UserInterface
 * number. The low four bits of the code choose the buttons, the next four the icon, and separate
 * flags the default button. buttonsOf pairs each platform button with its answer; show and
 * buttonTexts both read that list, so its order settles captions, positions and answers alike. An
 * installed script replaces the window entirely.
 */
#include "ui/dialogs/messagebox.h"

#include "app/userinterface.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPushButton>

namespace {

MessageBox::Script& script()
{
    static MessageBox::Script instance;
    return instance;
}

using Buttons = QList<QPair<QMessageBox::StandardButton, int>>;

Buttons buttonsOf(int code)
{
    using B = QMessageBox;
    using U = UserInterface;
    // An unknown button code falls back to a single Ok, so the list is never empty; show relies on
    // that when it calls first().
    switch (code & 0x0F) {
    case MessageButtons::OkCancel: return {{B::Ok, U::Ok}, {B::Cancel, U::Cancel}};
    case MessageButtons::AbortRetryIgnore: return {{B::Abort, U::Abort}, {B::Retry, U::Retry}, {B::Ignore, U::Ignore}};
    case MessageButtons::YesNoCancel: return {{B::Yes, U::Yes}, {B::No, U::No}, {B::Cancel, U::Cancel}};
    case MessageButtons::YesNo: return {{B::Yes, U::Yes}, {B::No, U::No}};
    case MessageButtons::RetryCancel: return {{B::Retry, U::Retry}, {B::Cancel, U::Cancel}};
    default: return {{B::Ok, U::Ok}};
    }
}

QMessageBox::Icon iconOf(int code)
{
    switch (code & 0xF0) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}   // namespace

QString MessageBox::buttonText(int answer)
{
    switch (answer) {
    case UserInterface::Ok: return QStringLiteral("ОК");
    case UserInterface::Cancel: return QStringLiteral("Отмена");
    case UserInterface::Abort: return QStringLiteral("Прервать");
    case UserInterface::Retry: return QStringLiteral("Повтор");
    case UserInterface::Ignore: return QStringLiteral("Пропустить");
    case UserInterface::Yes: return QStringLiteral("Да");
    case UserInterface::No: return QStringLiteral("Нет");
    default: return QString();
    }
}

QStringList MessageBox::buttonTexts(int code)
{
    QStringList texts;
    for (const auto& button : buttonsOf(code))
        texts.append(buttonText(button.second));
    return texts;
}

// An empty function removes the script and brings the real window back.
void MessageBox::setScript(Script s) { script() = std::move(s); }

bool MessageBox::scripted() { return bool(script()); }

int MessageBox::show(const QString& text, int code, const QString& title, QWidget* parent)
{
    // The script's answer is returned as it is, without a check that the code offers such a
    // button.
    if (script())
        return script()(text, code, title);
    QMessageBox box(iconOf(code), title, text, QMessageBox::NoButton, parent);
    const Buttons buttons = buttonsOf(code);
    // Filled in the order of buttons, so one index finds both the widget and its answer below.
    QList<QAbstractButton*> shown;
    // The captions are the program's own, whichever translation the platform has.
    for (const auto& [standard, answer] : buttons) {
        QAbstractButton* button = box.addButton(standard);
        button->setText(buttonText(answer));
        shown.append(button);
    }
    // The third flag is tested first and wins if both are set. YesNoCancel with SecondDefault
    // gives position 1, "Нет"; a position past the end, such as 2 with YesNo, falls back to the
    // first button.
    const int defaultPosition = (code & MessageButtons::ThirdDefault) ? 2
        : (code & MessageButtons::SecondDefault)                      ? 1
                                                                      : 0;
    box.setDefaultButton(qobject_cast<QPushButton*>(shown.value(defaultPosition, shown.first())));
    // Escape answers Cancel where there is one, else the only button, as the platform does.
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).second == UserInterface::Cancel || buttons.size() == 1)
            box.setEscapeButton(shown.at(i));
    }
    box.exec();
    // The answer is found by comparing the button objects, so changed captions do not matter.
    for (int i = 0; i < shown.size(); ++i) {
        if (box.clickedButton() == shown.at(i))
            return buttons.at(i).second;
    }
    // Reached when none of the shown buttons counts as clicked: the answer is Cancel if the box
    // offers it, else 0.
    return buttons.contains({QMessageBox::Cancel, UserInterface::Cancel}) ? int(UserInterface::Cancel) : 0;
}
