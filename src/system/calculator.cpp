#include "system/calculator.h"

#include "core/profile.h"
#include "system/process.h"
#include "system/systemprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

qint64& started()
{
    static qint64 pid = 0;
    return pid;
}

Calculator::Raiser& raiser()
{
    static Calculator::Raiser current;
    return current;
}

bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    Process probe;
    probe.processid = pid;
    return probe.isRunning();
}

// A calculator of the same program already running, whoever started it: the newest
// process whose command name is the program's (the system keeps 15 characters of it).
qint64 findRunning(const QString& program)
{
    const QString name = QFileInfo(program).fileName().left(15);
    qint64 newest = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid <= newest)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name && isRunning(pid))
            newest = pid;
    }
    return newest;
}

}   // namespace

const QStringList Calculator::kKnown = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                        QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"),
                                        QStringLiteral("mate-calc"),        QStringLiteral("xcalc")};

void Calculator::setRaiser(Raiser r) { raiser() = std::move(r); }

void Calculator::forget() { started() = 0; }

QString Calculator::program()
{
    const Value named =
        Profiles::GetLocalProfile(QStringLiteral("Calculator"), QStringLiteral("Program"), Value(QString()));
    if (named.isText() && !named.toText().trimmed().isEmpty()) {
        const QString found = QStandardPaths::findExecutable(named.toText().trimmed());
        return found;
    }
    for (const QString& name : kKnown) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The windows of another program are the window manager's: xdotool asks it to raise
// them when it is installed; otherwise the running calculator is left where it is.
bool Calculator::raise(qint64 pid)
{
    if (raiser())
        return raiser()(pid);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(pid), QStringLiteral("windowactivate")})
        == 0;
}

bool Calculator::runcalc()
{
    SystemPrompts& prompts = SystemPrompts::current();
    const QString calculator = program();
    if (calculator.isEmpty()) {
        prompts.messageBox(QStringLiteral("Системный калькулятор не найден."), 64, prompts.mainCaption());
        return false;
    }
    if (!prompts.shiftHeld()) {
        const qint64 running = isRunning(started()) ? started() : findRunning(calculator);
        if (running > 0) {
            raise(running);
            return true;
        }
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(calculator, {}, QString(), &pid))
        return false;
    // With Shift a second one is started; the one brought to the front stays the first.
    if (!isRunning(started()))
        started() = pid;
    return true;
}
