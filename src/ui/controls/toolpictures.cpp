/*
 * Turns a picture name into an icon: resolve tries three places in order, and icon loads the file
 * it found.
 */
#include "ui/controls/toolpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ToolPictures::resolve(const QString& picture)
{
    const QString name = picture.trimmed();
    if (name.isEmpty())
        return QString();
    // Folder and extension are dropped: "BIN\Images\Tools\New.BMP" becomes "new", so
    // ":/images/tools/new.svg" is tried first. Backslashes are turned because QFileInfo need not
    // take them as separators.
    const QString base =
        QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName().toLower();
    const QString resource = QStringLiteral(":/images/tools/%1.svg").arg(base);
    if (QFileInfo::exists(resource))
        return resource;
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("images/tools/%1.svg").arg(base));
    if (QFileInfo::exists(beside))
        return beside;
    if (QFileInfo::exists(name))
        return name;
    return QString();
}

QIcon ToolPictures::icon(const QString& picture)
{
    const QString file = resolve(picture);
    return file.isEmpty() ? QIcon() : QIcon(file);
}
