// MyImage: a picture in a window, taken from our own image folder (or a file); a
// picture that exists nowhere leaves the control empty, without a message.
#pragma once

#include <QLabel>

class MyImage : public QLabel {
    Q_OBJECT
public:
    explicit MyImage(QWidget* parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString& picture);

private:
    QString m_picture;
};
