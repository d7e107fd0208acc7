// WindowToolButton: the picture button used inside windows (beside the customer box of
// document windows): its click calls the container's click(action) with its number.
#pragma once

#include <QToolButton>

class WindowToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit WindowToolButton(QWidget* parent = nullptr);

    int action() const { return m_action; }
    void setAction(int action) { m_action = action; }
    QString picture() const { return m_picture; }
    void setPicture(const QString& picture);
    // Enabled for a modeless window or none, disabled while a modal one is given.
    void hook(QWidget* form);

Q_SIGNALS:
    // The container's click(action).
    void actionClicked(int action);

private:
    int m_action = 0;
    QString m_picture;
};
