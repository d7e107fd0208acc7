#include "app/networkshare.h"

#include "app/netshare.h"
#include "app/userinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList components(const QString& path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The separator the user wrote the path with, so that messages name it as he knows it.
QString prefixOf(const QString& path)
{
    return path.startsWith(QLatin1String("//")) ? QStringLiteral("//") : QStringLiteral("\\\\");
}

} // namespace

bool NetworkShare::isNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

QString NetworkShare::share(const QString& path)
{
    if (!isNetworkPath(path))
        return QString();
    const QStringList parts = components(path);
    if (parts.size() < 2)
        return QString();
    const QString separator = prefixOf(path).left(1);
    return (prefixOf(path) + parts.at(0) + separator + parts.at(1)).toUpper();
}

QString NetworkShare::server(const QString& path)
{
    const QStringList parts = components(path);
    if (!isNetworkPath(path) || parts.isEmpty())
        return QString();
    return (prefixOf(path) + parts.first()).toUpper();
}

QString NetworkShare::localPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
#endif
}

bool NetworkShare::isConnected(const QString& path)
{
    const QStringList parts = components(path);
    if (parts.size() < 2)
        return false;
    // The share as it is written, not upper-cased: a mount point keeps its own spelling.
    const QString mounted = localPath(prefixOf(path) + parts.at(0) + QLatin1Char('/') + parts.at(1));
    return QFileInfo(mounted).isDir();
}

bool NetworkShare::SetNetName(const QString& path, UserInterface* ui)
{
    QString windows = path;
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return NetShare::SetNetName(windows, ui);
}
