/*
 * Works on network paths in two groups: isNetworkPath, server, localPath and isConnected accept
 * both slash spellings, while GetNetName and SetNetName know backslashes only. connect joins the
 * groups by rewriting the slashes before it calls SetNetName, which lists the server's shares,
 * connects and reports a refusal. The replaceable resources pointer is private to this code, so
 * setting NetShare's has no effect here.
 */
#include "app/networkshare.h"

#include "app/systemnetworkresources.h"
#include "app/userinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

NetworkResources* g_resources = nullptr;

// The language's own network paths: two backslashes, not three.
bool isBackslashPath(const QString& path)
{
    // Stricter than isNetworkPath, which also accepts "//srv/data" and three leading backslashes.
    return path.startsWith(QLatin1String("\\\\")) && !path.startsWith(QLatin1String("\\\\\\"));
}

bool isDrivePath(const QString& path)
{
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
}

// Splits at either slash and drops empty pieces, so "\\srv\data\x" and "//srv/data/x" both give
// srv, data, x.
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

}   // namespace

bool NetworkShare::isNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

QString NetworkShare::server(const QString& path)
{
    const QStringList parts = components(path);
    // The second test covers a path of bare slashes, for which first() would have no element to
    // return.
    if (!isNetworkPath(path) || parts.isEmpty())
        return QString();
    // The prefix keeps the spelling of the path: "//srv/data" gives "//SRV".
    return (prefixOf(path) + parts.first()).toUpper();
}

QString NetworkShare::localPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString local = path;
    // Outside Windows a backslash is an ordinary character of a file name, so it has to become a
    // slash before a file function sees the path.
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
#endif
}

bool NetworkShare::isConnected(const QString& path)
{
    const QStringList parts = components(path);
    // A server alone names no folder to look at; the share must be there too.
    if (parts.size() < 2)
        return false;
    // The share as it is written, not upper-cased: a mount point keeps its own spelling.
    const QString mounted = localPath(prefixOf(path) + parts.at(0) + QLatin1Char('/') + parts.at(1));
    // Looks for a folder at that place and makes no attempt to connect it.
    return QFileInfo(mounted).isDir();
}

bool NetworkShare::connect(const QString& path, UserInterface* ui)
{
    QString windows = path;
    // Without this "//srv/data" would have no share for GetNetName and SetNetName would answer
    // false without a message.
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return SetNetName(windows, ui);
}

QString NetworkShare::GetNetName(const QString& path)
{
    if (isBackslashPath(path)) {
        const qsizetype backslashes = path.count(QLatin1Char('\\'));
        if (backslashes > 3) {
            // Starting at -1 makes the first search begin at 0. In "\\ab\c\d" the four steps stop
            // at 0, 1, 4 and 6, and left(6) is "\\ab\c".
            qsizetype position = -1;
            for (int i = 0; i < 4; ++i)
                position = path.indexOf(QLatin1Char('\\'), position + 1);
            return path.left(position);
        }
        // Three backslashes leave no tail to cut; a trailing one means that the share's name is
        // absent, as in "\\srv\".
        if (backslashes == 3)
            return path.endsWith(QLatin1Char('\\')) ? QString() : path;
        return QString();
    }
    if (isDrivePath(path))
        return path.left(2);
    return QString();
}

void NetworkShare::setResources(NetworkResources* resources) { g_resources = resources; }

NetworkResources& NetworkShare::resources()
{
    // Built at the first call, whether or not a replacement is set, and kept until the process
    // ends.
    static SystemNetworkResources system;
    return g_resources ? *g_resources : system;
}

QString NetworkShare::serverMessage(const QString& server)
{
    return QStringLiteral("Сервер %1 не доступен.").arg(server);
}

QString NetworkShare::refusalMessage(int code, const QString& share)
{
    switch (code) {
    case NetworkResources::AccessDenied: return QStringLiteral("Доступ запрещен к ресурсу ") + share;
    case NetworkResources::BadNetName: return QStringLiteral("Ошибочный сетевой ресурс ") + share;
    case NetworkResources::InvalidPassword: return QStringLiteral("Не правильный пароль доступа к ресурсу ") + share;
    // The empty text stands for a made connection in SetNetName; Connected ends here.
    default: return QString();
    }
}

void NetworkShare::tell(const QString& text, UserInterface* ui)
{
    if (!ui)
        ui = UserInterface::current();
    if (ui)
        ui->MBox(text, MessageIcon::Stop);
}

bool NetworkShare::SetNetName(const QString& path, UserInterface* ui)
{
    // Upper-casing comes first, so the listing, the connection and the messages all use one
    // spelling.
    const QString share = GetNetName(path).toUpper();
    if (share.isEmpty())
        return false;
    if (!isBackslashPath(share))
        return true;
    const qsizetype third = share.indexOf(QLatin1Char('\\'), 2);
    const QString server = third < 0 ? share : share.left(third);
    // An empty list ends the attempt before connect is called.
    if (resources().shares(server).isEmpty()) {
        tell(serverMessage(server), ui);
        return false;
    }
    const QString refusal = refusalMessage(resources().connect(share), share);
    if (refusal.isEmpty())
        return true;
    tell(refusal, ui);
    return false;
}
