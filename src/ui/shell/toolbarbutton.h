// ToolBarButton: a 22 by 22 button of the program's toolbar without caption, flat until
// the mouse is over it; a click goes straight to the kernel or runs the text command.
#pragma once

#include "core/value.h"

#include <QToolButton>

class ToolBarButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kSize = 22;

    explicit ToolBarButton(const QString& name, QWidget* parent = nullptr);

    const Value& command() const { return m_command; }
    void setCommand(const Value& command) { m_command = command; }
    const QString& statusbartext() const { return m_statusbartext; }
    void setStatusbartext(const QString& text);
    const QString& tooltiptext() const { return m_tooltiptext; }
    void setTooltiptext(const QString& text);
    const QString& picture() const { return m_picture; }
    // A picture that does not exist leaves the button without one.
    void setPicture(const QString& picture);

Q_SIGNALS:
    void commandClicked(const Value& command);

private:
    Value m_command;
    QString m_statusbartext;
    QString m_tooltiptext;
    QString m_picture;
};
