// CmdLook: the small look-up button beside an entry field (a picture, no caption);
// its window decides what the click looks up.
#pragma once

#include <QToolButton>

class CmdLook : public QToolButton {
    Q_OBJECT
public:
    explicit CmdLook(QWidget* parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString& picture);

private:
    QString m_picture;
};
