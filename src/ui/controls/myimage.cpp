/*
 * Fetches the picture at the label's size when it is set; a later resize does not fetch it again.
 */
#include "ui/controls/myimage.h"

#include "ui/controls/controlpictures.h"

MyImage::MyImage(QWidget* parent) : QLabel(parent) { resize(32, 32); }

void MyImage::setPicture(const QString& picture)
{
    m_picture = picture;
    setPixmap(ControlPictures::pixmap(picture, size()));
}
