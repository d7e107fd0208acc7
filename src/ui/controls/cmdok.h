// CmdOk: the default button "Готово" that accepts what was entered and closes its window.
#pragma once

#include <QPushButton>

class CmdOk : public QPushButton {
    Q_OBJECT
public:
    explicit CmdOk(QWidget* parent = nullptr,
                   const QString& statusText = QStringLiteral("Принять внесенные изменения"));

    // A window that does its own work on the click (a dialog) turns the closing off.
    void setClosesWindow(bool closes) { m_closes = closes; }

private:
    bool m_closes = true;
};
