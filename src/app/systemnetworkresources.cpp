/*
 * Answers which shares a server offers and whether one can be used. Windows is asked through its
 * network functions. Elsewhere the mount table is read afresh on each call, and a plain folder at
 * the matching path also counts. Share names are built in capitals as "\\SERVER\SHARE", which is
 * the form both sides of a comparison rely on.
 */
#include "app/systemnetworkresources.h"

#include "app/filehelpers.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#include <winnetwk.h>
#pragma comment(lib, "mpr.lib")
#endif

namespace {

// Mount tables write blanks and other bytes of a name as octal escapes ("\040").
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is kept as it stands. For "my\040docs"
        // the digits 040 give 32, a blank, and the index skips them.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    // Decoded only at the end, because one UTF-8 character may be spread over several escapes.
    return QString::fromUtf8(out);
}

[[maybe_unused]] QString serverOf(const QString& share)
{
    // The search starts behind the two leading backslashes: in "\\SRV\DOCS" it finds position 5
    // and keeps "\\SRV". A bare server name comes back whole.
    const qsizetype third = share.indexOf(QLatin1Char('\\'), 2);
    return third < 0 ? share : share.left(third);
}

}   // namespace

SystemNetworkResources::SystemNetworkResources(const QString& mountTable) : m_mountTable(mountTable) {}

QStringList SystemNetworkResources::mountedShares() const
{
    QStringList shares;
    QFile file(m_mountTable);
    // A table that cannot be opened counts as no mounts, which leaves the callers their folder
    // check.
    if (!file.open(QIODevice::ReadOnly))
        return shares;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting at blanks works because blanks inside names are still escaped here; unescaping
        // first would shift the type out of the third field.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray type = fields.at(2);
        if (type != "cifs" && type != "smb3" && type != "smbfs")
            continue;
        QString source = unescapeMountField(fields.at(0));
        source.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Anything below the share is dropped: "//srv/docs/2024" gives "\\SRV\DOCS". A source with
        // fewer than two parts names no share.
        const QStringList parts = source.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            shares << (QStringLiteral("\\\\") + parts.at(0) + QLatin1Char('\\') + parts.at(1)).toUpper();
    }
    return shares;
}

#ifdef Q_OS_WIN

QStringList SystemNetworkResources::shares(const QString& server)
{
    QStringList found;
    // The structure takes a pointer to writable text, so this string must live until the
    // enumeration has been opened.
    std::wstring remote = server.toStdWString();
    NETRESOURCEW container {};
    container.dwScope = RESOURCE_GLOBALNET;
    container.dwType = RESOURCETYPE_DISK;
    container.dwUsage = RESOURCEUSAGE_CONTAINER;
    container.lpRemoteName = remote.data();
    HANDLE handle = nullptr;
    if (WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, 0, &container, &handle) != NO_ERROR)
        return found;
    std::vector<char> buffer(16384);
    for (;;) {
        // Asks for as many entries as fit; the call overwrites both count and size, so they are
        // set again for each round.
        DWORD count = DWORD(-1);
        DWORD size = DWORD(buffer.size());
        const DWORD result = WNetEnumResourceW(handle, &count, buffer.data(), &size);
        // The end of the list arrives here as well as any error; the names collected so far are
        // returned in both cases.
        if (result != NO_ERROR)
            break;
        const auto* entries = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            if (entries[i].lpRemoteName)
                found << QString::fromWCharArray(entries[i].lpRemoteName).toUpper();
        }
    }
    WNetCloseEnum(handle);
    return found;
}

int SystemNetworkResources::connect(const QString& share)
{
    std::wstring remote = share.toStdWString();
    NETRESOURCEW resource {};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpRemoteName = remote.data();
    // The two null arguments make Windows use the current user's own name and password; its error
    // code is passed on unchanged.
    return int(WNetAddConnection2W(&resource, nullptr, nullptr, 0));
}

#else

// "\\SERVER\SHARE" as this system's file functions take it: the folder /server/share
// where such a share is mounted, each component spelled as on disk, since the share
// comes in capitals.
static QString localFolder(const QString& share)
{
    QString local = share;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (local.startsWith(QLatin1String("//")))
        local.remove(0, 1);
    return FileHelpers::Path(local);
}

QStringList SystemNetworkResources::shares(const QString& server)
{
    QStringList found;
    for (const QString& share : mountedShares()) {
        if (serverOf(share).compare(server, Qt::CaseInsensitive) == 0)
            found << share;
    }
    // A server whose shares are reachable as folders (mounted where the path points).
    const QDir folder(localFolder(server));
    // Folders are looked at only when the mount table gave nothing for this server, so the two
    // sources are not mixed.
    if (found.isEmpty() && folder.exists()) {
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found << (server + QLatin1Char('\\') + name).toUpper();
    }
    return found;
}

int SystemNetworkResources::connect(const QString& share)
{
    for (const QString& mounted : mountedShares()) {
        if (mounted.compare(share, Qt::CaseInsensitive) == 0)
            return Connected;
    }
    // Reached when the share is not in the mount table: a directory at /server/share is accepted
    // as the share.
    return QFileInfo(localFolder(share)).isDir() ? Connected : BadNetName;
}

#endif
