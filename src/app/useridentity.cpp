/*
 * Asks the system first and falls back to fixed words, so neither name comes back empty when the
 * system gives none.
 */
#include "app/useridentity.h"

#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

QString UserIdentity::loginName()
{
#ifdef Q_OS_UNIX
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    const QString name = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
    return name.isEmpty() ? QStringLiteral("user") : name;
}

QString UserIdentity::machineName()
{
    // Cuts the domain off: "ws1.office" gives "ws1".
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("localhost") : host.section(QLatin1Char('.'), 0, 0);
}
