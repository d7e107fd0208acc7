// CmdCancel: the cancel button "Отмена" (Esc) that drops what was entered and closes its window.
#pragma once

#include <QPushButton>

class CmdCancel : public QPushButton {
    Q_OBJECT
public:
    explicit CmdCancel(QWidget* parent = nullptr,
                       const QString& statusText = QStringLiteral("Отменить сделанные изменения"));

    // A window that does its own work on the click (a dialog) turns the closing off.
    void setClosesWindow(bool closes) { m_closes = closes; }

private:
    bool m_closes = true;
};
