// FocusKeeper: when a window of the program closes while it is the active one and the
// desktop activates no other (as a desktop without a window manager does), the window
// below it takes the focus back, so that keys and the interface state follow it.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class FocusKeeper : public QObject {
    Q_OBJECT
public:
    // Time the desktop has to activate a window itself.
    static constexpr int kGraceMs = 150;

    // `mainWindow` takes the focus when the closed window has no parent window.
    explicit FocusKeeper(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reclaim(QPointer<QWidget> below);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_lastActive;
};
