/*
 * Turns a picture name into a pixmap or icon, trying the built-in SVG resource first and then the
 * name as a file path.
 */
#include "ui/controls/controlpictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QString ControlPictures::resourcePath(const QString& name)
{
    return QStringLiteral(":/images/") + name + QStringLiteral(".svg");
}

bool ControlPictures::exists(const QString& name)
{
    return QFile::exists(resourcePath(name)) || (!name.isEmpty() && QFile::exists(name));
}

QPixmap ControlPictures::pixmap(const QString& name, const QSize& size)
{
    QSvgRenderer renderer(resourcePath(name));
    if (!renderer.isValid()) {
        QPixmap file(name);
        // Scaling keeps the proportions, so a 32x16 file asked for at 16x16 comes out as 16x8.
        return file.isNull() ? QPixmap() : file.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap result(size);
    // A new pixmap has undefined pixels and the SVG paints just its own shapes, so the background
    // must be cleared first.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter);
    return result;
}

QIcon ControlPictures::icon(const QString& name, const QSize& size)
{
    const QPixmap picture = pixmap(name, size);
    return picture.isNull() ? QIcon() : QIcon(picture);
}
