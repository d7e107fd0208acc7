/*
 * Opens, prints and starts things through one detached start. shell turns a file name into an lp
 * or xdg-open call, run splits a command line, and both turn the yes or no of startDetached into a
 * numeric code. A process-wide starter, empty until setStarter fills it, takes the place of
 * QProcess when set.
 */
#include "system/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

Launcher::Starter& starter()
{
    static Launcher::Starter current;
    return current;
}

}   // namespace

void Launcher::setStarter(Starter s) { starter() = std::move(s); }

bool Launcher::startDetached(const QString& program, const QStringList& arguments, const QString& folder)
{
    if (starter())
        return starter()(program, arguments, folder);
    return QProcess::startDetached(program, arguments, folder);
}

int Launcher::shellShowCode(int nshow)
{
    if (nshow >= 1 && nshow <= 10)
        return nshow;
    return nshow == -1 ? 0 : 1;
}

int Launcher::runShowCode(int nshow) { return nshow == -1 ? 0 : nshow; }

// The show code (shellShowCode) has no meaning for the desktop, which decides how the
// opened application's window appears.
int Launcher::shell(const QString& cfile, const QString& cparameters, int nshow, const QString& operation)
{
    Q_UNUSED(nshow);
    QString name = cfile.trimmed();
    name.replace(u'\\', u'/');
    const QFileInfo file(name);
    // A missing file in an existing folder gives 2, a missing folder 3; a blank name counts as a
    // missing file.
    if (name.isEmpty() || !file.exists())
        return file.absoluteDir().exists() || name.isEmpty() ? kFileNotFound : kPathNotFound;
    const bool print = !operation.trimmed().isEmpty();
    const QString tool = print ? QStringLiteral("lp") : QStringLiteral("xdg-open");
    // With a starter set the PATH lookup is skipped, so the tool need not be installed.
    if (!starter() && QStandardPaths::findExecutable(tool).isEmpty())
        return kNoAssociation;
    // Parameters go before the file: "-n 2" gives lp -n 2 and then the full path.
    QStringList arguments = QProcess::splitCommand(cparameters);
    arguments.append(file.absoluteFilePath());
    return startDetached(tool, arguments, file.absolutePath()) ? kStarted : kNoAssociation;
}

int Launcher::run(const QString& cmd, int nshow)
{
    Q_UNUSED(nshow);
    QStringList words = QProcess::splitCommand(cmd.trimmed());
    if (words.isEmpty())
        return kFileNotFound;
    // Quoted words stay whole, so a program path with spaces needs quotes.
    const QString program = words.takeFirst();
    return startDetached(program, words, QDir::currentPath()) ? 33 : kFileNotFound;
}
