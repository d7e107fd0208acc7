// ControlPictures: the pictures of our own that controls and dialogs show, drawn as SVG
// files of the image folder and compiled into the program as the resource ":/images".
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class ControlPictures {
public:
    // "controls/lookup" → ":/images/controls/lookup.svg". A picture that is no resource
    // is looked up as a file (a BMP of the data's image folder); an empty pixmap when
    // neither exists, so that a control simply shows no picture.
    static QPixmap pixmap(const QString& name, const QSize& size);
    static QIcon icon(const QString& name, const QSize& size = QSize(16, 16));
    static bool exists(const QString& name);

private:
    static QString resourcePath(const QString& name);
};
