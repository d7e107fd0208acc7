/*
 * Answers dialogs from queues filled beforehand. Each call first records its request, then takes
 * the next queued answer, or a fixed fallback when the queue is empty, so no call waits for a
 * user.
 */
#include "app/scriptedinterface.h"

namespace {

// The buttons of the platform's button codes, in the order they are shown.
QList<int> buttonsOf(int code)
{
    // Only the low four bits choose the buttons: 36 is 32 + 4 and gives Yes and No.
    switch (code & 0x0F) {
    case 1: return {UserInterface::Ok, UserInterface::Cancel};
    case 2: return {UserInterface::Abort, UserInterface::Retry, UserInterface::Ignore};
    case 3: return {UserInterface::Yes, UserInterface::No, UserInterface::Cancel};
    case 4: return {UserInterface::Yes, UserInterface::No};
    case 5: return {UserInterface::Retry, UserInterface::Cancel};
    default: return {UserInterface::Ok};
    }
}

}   // namespace

int ScriptedInterface::defaultButton(int code)
{
    const QList<int> buttons = buttonsOf(code);
    // 512 is tested first, so it wins when both bits are set. A position beyond the buttons falls
    // back to the first: 516 asks for the third of two and gives Yes.
    const int position = (code & 512) ? 2 : (code & 256) ? 1 : 0;
    return buttons.value(position, buttons.first());
}

int ScriptedInterface::messageBox(const QString& text, int code, const QString& title)
{
    m_messages.append({text, code, title});
    return m_answers.isEmpty() ? defaultButton(code) : m_answers.dequeue();
}

int ScriptedInterface::choose(const QString& description, const QList<ChooserLine>& lines)
{
    m_chooserCalls.append({description, lines});
    const int position = m_choices.isEmpty() ? 0 : m_choices.dequeue();
    // Cancelling and a position outside the list both give 0; otherwise the line's key is
    // returned, not its position.
    if (position < 1 || position > lines.size())
        return 0;
    return lines.at(position - 1).key;
}

QString ScriptedInterface::getFile(const QString& extension, const QString& prompt)
{
    m_fileRequests.append(extension + QLatin1Char('|') + prompt);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedInterface::askPassword(const QString& prompt, const QString& title)
{
    m_passwordPrompts.append(prompt + QLatin1Char('|') + title);
    return m_passwords.isEmpty() ? QString() : m_passwords.dequeue();
}

QString ScriptedInterface::getFolder(const QString& start, const QString& description, int flags)
{
    m_folderRequests.append(start + QLatin1Char('|') + description + QLatin1Char('|') + QString::number(flags));
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

QString ScriptedInterface::getFileEx(const QString& folder, const QString& fileName, const QString& extension,
                                     const QString& title)
{
    m_fileExRequests.append(QStringList {folder, fileName, extension, title}.join(QLatin1Char('|')));
    // Shares its queue with getFile, so answers must be queued in the order of both kinds of call.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

// Runs the actions once and returns; they stay set for the next run.
void ScriptedInterface::runEventLoop()
{
    ++m_loopRuns;
    m_quitRequested = false;
    if (m_loopActions)
        m_loopActions();
}
