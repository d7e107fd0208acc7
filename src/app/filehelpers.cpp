/*
 * Spells paths the way the disk does, asks the user for folders and files through the current
 * UserInterface, and creates, compares and locates folders. Input may use either slash: Path
 * splits at both, while withEndSeparator, Mkdir and GetFileEx turn backslashes into forward ones
 * for Qt. Relative names are resolved against the process's current folder, so results depend on
 * it at the moment of the call.
 */
#include "app/filehelpers.h"

#include "app/userinterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// The relative form wins only when it is strictly shorter: in /home/a, /home/a/b.txt becomes
// b.txt, but /etc stays, since ../../etc is longer.
QString shortest(const QString& path)
{
    const QString absolute = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath();
    const QString relative = QDir::current().relativeFilePath(absolute);
    return relative.size() < absolute.size() ? relative : absolute;
}

}   // namespace

QString FileHelpers::diskName(const QString& folder, const QString& component)
{
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return component;
    // An empty folder means the first part of a relative path, which is looked up in the current
    // folder.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An exact match wins over one that differs in case, so on a disk that tells Readme from
    // README each stays reachable.
    if (entries.contains(component))
        return component;
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // A part that is not on disk is kept as given, so a path to something not yet created still
    // works.
    return component;
}

QString FileHelpers::Path(const QString& path, bool shorten)
{
    const QString source = shorten ? shortest(path) : path;
    const bool network = source.size() > 1 && isSeparator(source.at(0)) && isSeparator(source.at(1));
    const bool rooted = !network && !source.isEmpty() && isSeparator(source.at(0));
    QStringList parts = source.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);

    QString result;   // as shown
    QString disk;     // the same place for looking things up
    QChar separator = QDir::separator();
    if (network) {
        result = disk = QStringLiteral("\\\\");
        separator = QLatin1Char('\\');
    } else if (rooted) {
        result = QString(separator);
        disk = QStringLiteral("/");
    }
    if (!parts.isEmpty() && parts.first().endsWith(QLatin1Char(':'))) {
        result = parts.takeFirst();
        disk = result + QLatin1Char('/');
        separator = QLatin1Char('\\');
    }
    for (const QString& part : parts) {
        // Parts of a network path keep their given case; no folder is listed for them.
        const QString name = network ? part : diskName(disk, part);
        const bool atStart = result.isEmpty() || (rooted && result.size() == 1) || result == QLatin1String("\\\\");
        result += (atStart ? QString() : QString(separator)) + name;
        disk += (disk.isEmpty() || disk.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
    }
    return result;
}

QString FileHelpers::GetFolder(const QString& start, const QString& description, int flags)
{
    UserInterface* ui = UserInterface::current();
    if (!ui)
        return QString();
    const QString chosen = ui->getFolder(start.isEmpty() ? QDir::currentPath() : start, description, flags);
    return chosen.isEmpty() ? QString() : Path(chosen);
}

QString FileHelpers::GetFileEx(const QString& fileName, const QString& extension, const QString& title)
{
    UserInterface* ui = UserInterface::current();
    if (!ui)
        return QString();
    const QFileInfo file(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // With no extension given, docs/a.xls yields the filter xls and the name a.xls; its folder is
    // passed on only when it exists.
    const QString filter = extension.isEmpty() ? file.suffix() : extension;
    const QString folder = !fileName.isEmpty() && file.dir().exists() ? file.absolutePath() : QString();
    // A dialog may change the current folder, and relative names elsewhere rely on it.
    const QString current = QDir::currentPath();
    const QString chosen = ui->getFileEx(folder, file.fileName(), filter, title);
    QDir::setCurrent(current);
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

QString FileHelpers::mkdirMessage(const QString& folder)
{
    return QStringLiteral("Невозможно создать подкаталог \"%1\".").arg(folder);
}

bool FileHelpers::Mkdir(const QString& folder)
{
    const QString native = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // mkpath also makes missing parent folders. An empty name skips it and ends in the message.
    if (QFileInfo(native).isDir() || (!native.isEmpty() && QDir().mkpath(native)))
        return true;
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(mkdirMessage(folder), MessageIcon::Exclamation);
    return false;
}

QString FileHelpers::withEndSeparator(const QString& folder)
{
    QString full =
        QDir::cleanPath(QFileInfo(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath());
    if (!full.endsWith(QLatin1Char('/')))
        full += QLatin1Char('/');
    return QDir::toNativeSeparators(full);
}

// docs and docs/ compare equal, as both become the same absolute path; letter case counts and
// symbolic links are not followed.
bool FileHelpers::CompareDir(const QString& first, const QString& second)
{
    return withEndSeparator(first) == withEndSeparator(second);
}

QString FileHelpers::WindowsDir()
{
#ifdef Q_OS_WIN
    wchar_t buffer[255];
    const UINT length = GetWindowsDirectoryW(buffer, 255);
    // On success the length leaves out the closing null, so it is at most 254; a larger value is
    // the size the buffer would have needed.
    if (length == 0 || length >= 255)
        return QString();
    return withEndSeparator(QString::fromWCharArray(buffer, int(length)));
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : withEndSeparator(folder);
#endif
}

QString FileHelpers::WindowsSystemDir()
{
#ifdef Q_OS_WIN
    wchar_t buffer[255];
    const UINT length = GetSystemDirectoryW(buffer, 255);
    if (length == 0 || length >= 255)
        return QString();
    return withEndSeparator(QString::fromWCharArray(buffer, int(length)));
#else
    return withEndSeparator(QCoreApplication::applicationDirPath());
#endif
}

QString FileHelpers::TempDir() { return withEndSeparator(QDir::tempPath()); }
