// SystemPromptsUi: the outside-program services' questions through the program's message
// boxes and information window; watches for Escape while the program waits for another.
#pragma once

#include "system/systemprompts.h"

#include <QObject>

class UserInterface;

class SystemPromptsUi : public QObject, public SystemPrompts {
    Q_OBJECT
public:
    explicit SystemPromptsUi(UserInterface* ui);
    ~SystemPromptsUi() override;

    int messageBox(const QString& text, int code, const QString& title) override;
    QString mainCaption() const override;
    void showInfo(const QString& text) override;
    void hideInfo() override;
    bool escapePressed() override;
    bool shiftHeld() const override;
    QString askPassword(const QString& prompt, const QString& title) override;
    void processEvents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserInterface* m_ui;
    bool m_escape = false;
};
