// ScriptedPrompts: the outside-program services' questions answered from a script, with
// what was shown recorded, for the tests of processes, archives, mail and calculator.
#pragma once

#include "system/systemprompts.h"

#include <QElapsedTimer>
#include <QQueue>
#include <QStringList>

class ScriptedPrompts : public SystemPrompts {
public:
    struct Message {
        QString text;
        int code = 0;
        QString title;
        qint64 at = 0;   // milliseconds since the prompts were made
    };

    ScriptedPrompts()
    {
        m_clock.start();
        setCurrent(this);
    }
    ~ScriptedPrompts() override { setCurrent(nullptr); }

    QQueue<int> answers;
    QQueue<QString> passwords;
    int escapes = 0;   // how many checks from now see Escape pressed
    bool shift = false;
    QList<Message> messages;
    QStringList infos;
    int infoHides = 0;
    QStringList passwordPrompts;

    int messageBox(const QString& text, int code, const QString& title) override
    {
        messages.append({text, code, title, m_clock.elapsed()});
        return answers.isEmpty() ? 1 : answers.dequeue();
    }
    QString mainCaption() const override { return QStringLiteral("Амбар"); }
    void showInfo(const QString& text) override { infos.append(text); }
    void hideInfo() override { ++infoHides; }
    bool escapePressed() override { return escapes > 0 && escapes-- > 0; }
    bool shiftHeld() const override { return shift; }
    QString askPassword(const QString& prompt, const QString& title) override
    {
        passwordPrompts.append(prompt + '|' + title);
        return passwords.isEmpty() ? QString() : passwords.dequeue();
    }

private:
    QElapsedTimer m_clock;
};
