/*
 * Cuts a path down to its share by counting backslashes and connects that share through a
 * replaceable NetworkResources. SetNetName first lists the server's shares, then connects, and
 * turns a refusal code into a message before it answers false. The replacement is one pointer for
 * the process, so its owner must keep it alive while it is set.
 */
#include "app/netshare.h"

#include "app/systemnetworkresources.h"
#include "app/userinterface.h"

namespace {

NetworkResources* g_resources = nullptr;

bool isNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1String("\\\\")) && !path.startsWith(QLatin1String("\\\\\\"));
}

bool isDrivePath(const QString& path)
{
    return path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
}

} // namespace

QString NetShare::GetNetName(const QString& path)
{
    if (isNetworkPath(path)) {
        const qsizetype backslashes = path.count(QLatin1Char('\\'));
        if (backslashes > 3) {
            qsizetype position = -1;
            // The fourth backslash ends the share: in "\\srv\data\base\x.dbf" they stand at 0, 1,
            // 5 and 10, and left(10) is "\\srv\data".
            for (int i = 0; i < 4; ++i)
                position = path.indexOf(QLatin1Char('\\'), position + 1);
            return path.left(position);
        }
        if (backslashes == 3)
            return path.endsWith(QLatin1Char('\\')) ? QString() : path;
        return QString();
    }
    if (isDrivePath(path))
        return path.left(2);
    return QString();
}

void NetShare::setResources(NetworkResources* resources)
{
    g_resources = resources;
}

NetworkResources& NetShare::resources()
{
    static SystemNetworkResources system;
    return g_resources ? *g_resources : system;
}

QString NetShare::serverMessage(const QString& server)
{
    return QStringLiteral("Сервер %1 не доступен.").arg(server);
}

QString NetShare::refusalMessage(int code, const QString& share)
{
    switch (code) {
    case NetworkResources::AccessDenied: return QStringLiteral("Доступ запрещен к ресурсу ") + share;
    case NetworkResources::BadNetName: return QStringLiteral("Ошибочный сетевой ресурс ") + share;
    case NetworkResources::InvalidPassword: return QStringLiteral("Не правильный пароль доступа к ресурсу ") + share;
    // SetNetName takes the empty text as success, so a code that is to stop it needs a case above.
    default: return QString();
    }
}

void NetShare::tell(const QString& text, UserInterface* ui)
{
    if (!ui)
        ui = UserInterface::current();
    // With no interface at hand the message is dropped; the caller still gets its false.
    if (ui)
        ui->MBox(text, MessageIcon::Stop);
}

bool NetShare::SetNetName(const QString& path, UserInterface* ui)
{
    const QString share = GetNetName(path).toUpper();
    if (share.isEmpty())
        return false;
    if (!isNetworkPath(share))
        return true;
    // The search starts behind the leading pair: "\\SRV\DATA" gives 5, and the server is "\\SRV".
    const qsizetype third = share.indexOf(QLatin1Char('\\'), 2);
    const QString server = third < 0 ? share : share.left(third);
    // Asking for the list first gives a silent server its own message, before a connection is
    // tried.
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
