// ScriptedInterface: a UserInterface without windows that answers every question from a
// script and records what was shown; used by tests and by runs without a display.
#pragma once

#include "app/userinterface.h"

#include <QQueue>
#include <QStringList>

class ScriptedInterface : public UserInterface {
public:
    struct Message {
        QString text;
        int code = 0;
        QString title;
    };
    struct Choice {
        QString description;
        QList<ChooserLine> lines;
    };

    // Answers are taken in order; with none left a box answers its default button.
    void answer(int button) { m_answers.enqueue(button); }
    // The chooser answers the line at this position (1-based; 0 cancels); default 0.
    void chooseLine(int position) { m_choices.enqueue(position); }
    void answerFile(const QString& file) { m_files.enqueue(file); }
    // The folder the next folder-browse dialog answers ("" cancels, as does none left).
    void answerFolder(const QString& folder) { m_folders.enqueue(folder); }
    // The keys held down from now on.
    void holdModifiers(Qt::KeyboardModifiers modifiers) { m_modifiers = modifiers; }
    void answerPassword(const QString& password) { m_passwords.enqueue(password); }
    // Runs inside runEventLoop, as the user's actions would.
    void onEventLoop(std::function<void()> actions) { m_loopActions = std::move(actions); }

    const QList<Message>& messages() const { return m_messages; }
    const QList<Choice>& choices() const { return m_chooserCalls; }
    const QStringList& notices() const { return m_notices; }
    const QStringList& fileRequests() const { return m_fileRequests; }
    // "start|description|flags" and "folder|file|extension|title" of each dialog opened.
    const QStringList& folderRequests() const { return m_folderRequests; }
    const QStringList& fileExRequests() const { return m_fileExRequests; }
    // "prompt|title" of every password question.
    const QStringList& passwordPrompts() const { return m_passwordPrompts; }
    const DesktopLook& desktop() const { return m_desktop; }
    int eventLoopRuns() const { return m_loopRuns; }
    int cleanups() const { return m_cleanups; }
    bool mainWindowShown() const { return m_mainShown; }
    bool debugKeyEnabled() const { return bool(m_addDebug); }
    bool debugMenuAdded() const { return m_debugMenu; }
    bool closeHandlerInstalled() const { return bool(m_closeHandler); }
    QStringList infoTexts() const { return m_infoTexts; }
    int printSetups() const { return m_printSetups; }
    int bringToFronts() const { return m_fronts; }

    // What the window system would do: the user presses Alt+F11, or closes the main window.
    void pressDebugKey()
    {
        if (m_addDebug)
            m_addDebug();
    }
    bool closeMainWindow() { return m_closeHandler ? m_closeHandler() : true; }
    void setActiveWindow(QObject* window, bool minimised = false) { m_active = {window, minimised}; }
    void setFrontmostWindowName(const QString& name) { m_frontmost = name; }

    // Default button of a code: 256 the second, 512 the third, else the first.
    static int defaultButton(int code);

    int messageBox(const QString& text, int code, const QString& title) override;
    int choose(const QString& description, const QList<ChooserLine>& lines) override;
    QString getFile(const QString& extension, const QString& prompt) override;
    QString askPassword(const QString& prompt, const QString& title) override;
    void applyDesktop(const DesktopLook& look) override { m_desktop = look; }
    QString getFolder(const QString& start, const QString& description, int flags) override;
    QString getFileEx(const QString& folder, const QString& fileName, const QString& extension,
                      const QString& title) override;
    Qt::KeyboardModifiers keyboardModifiers() const override { return m_modifiers; }
    void notify(const QString& text) override { m_notices.append(text); }
    void showInfo(const QString& text) override { m_infoTexts.append(text); }
    void hideInfo() override {}
    QString mainCaption() const override { return m_caption; }
    void setMainCaption(const QString& caption) override { m_caption = caption; }
    ActiveWindow activeWindow() const override { return m_active; }
    QString frontmostWindowName() const override { return m_frontmost; }
    bool printSetup() override
    {
        ++m_printSetups;
        return true;
    }
    bool printerSelect() override { return true; }
    void showMainWindow() override { m_mainShown = true; }
    void bringToFront() override { ++m_fronts; }
    void deactivateForm() override {}
    void runEventLoop() override;
    void quitEventLoop() override { m_quitRequested = true; }
    void cleanup() override { ++m_cleanups; }
    void setCloseHandler(std::function<bool()> handler) override { m_closeHandler = std::move(handler); }
    void enableDebugKey(std::function<void()> addDebug) override { m_addDebug = std::move(addDebug); }
    void addDebugMenu() override { m_debugMenu = true; }

private:
    QQueue<int> m_answers;
    QQueue<int> m_choices;
    QQueue<QString> m_files;
    QQueue<QString> m_passwords;
    QStringList m_passwordPrompts;
    DesktopLook m_desktop;
    QList<Message> m_messages;
    QList<Choice> m_chooserCalls;
    QStringList m_notices;
    QStringList m_fileRequests;
    QQueue<QString> m_folders;
    QStringList m_folderRequests;
    QStringList m_fileExRequests;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    QStringList m_infoTexts;
    std::function<void()> m_loopActions;
    std::function<bool()> m_closeHandler;
    std::function<void()> m_addDebug;
    ActiveWindow m_active;
    QString m_frontmost;
    QString m_caption = QStringLiteral("Амбар");
    int m_loopRuns = 0;
    int m_cleanups = 0;
    int m_printSetups = 0;
    int m_fronts = 0;
    bool m_mainShown = false;
    bool m_debugMenu = false;
    bool m_quitRequested = false;
};
