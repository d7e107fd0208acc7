#include "system/process.h"

#include "system/systemprompts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kStep = 100;
constexpr int kInfoAfter = 1000;
constexpr int kSystemModal = 4096;
constexpr int kYes = 6;
constexpr int kNo = 7;

}   // namespace

Process::Process(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

Process::~Process() = default;

// The program is started detached, as its own process: "leave it running" must survive
// this object and the program itself, and its id is all the checks need.
bool Process::Run()
{
    QStringList words = QProcess::splitCommand(commandline.trimmed());
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    const QString folder = startdir.trimmed().isEmpty() ? QDir::currentPath() : startdir.trimmed();
    qint64 pid = 0;
    if (!QProcess::startDetached(program, words, folder, &pid) || pid <= 0)
        return false;
    processid = pid;
    start = QDateTime::currentDateTime();
    if (standalone) {
        if (interval > 0) {
            // A shared pointer that does not own: the object's creator may drop it, and
            // Release ends the hold. Watching objects are made with new and no parent.
            m_self = std::shared_ptr<Process>(this, [](Process* p) { p->deleteLater(); });
            m_timer.start(interval);
        }
        return true;
    }
    Wait();
    return true;
}

bool Process::isRunning() const
{
    if (processid <= 0)
        return false;
    if (::kill(pid_t(processid), 0) != 0)
        return false;
    // A detached program that ended stays a zombie until whoever adopted it reaps it,
    // and some containers' first process never does.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'Z';
}

void Process::Wait()
{
    SystemPrompts& prompts = SystemPrompts::current();
    int waited = 0;
    bool infoShown = false;
    while (isRunning()) {
        if (prompts.escapePressed()) {
            const int answer = prompts.messageBox(
                QStringLiteral("Завершить приложение, оставить его - пусть крутится само или это у меня случайно "
                               "нажалось ?"),
                32 + 3 + kSystemModal, prompts.mainCaption());
            if (answer == kYes) {
                terminate();
                break;
            }
            if (answer == kNo)
                break;
        }
        QThread::msleep(kStep);
        waited += kStep;
        if (waited >= kInfoAfter && !infoShown) {
            prompts.showInfo(QStringLiteral("Нажмите ESCAPE для прекращения ожидания"));
            infoShown = true;
        }
        if (timeout > 0 && waited > timeout
            && prompts.messageBox(
                   QStringLiteral("Что-то приложение подозрительно долго выполняется. Может его грохнуть ?"),
                   48 + 4 + kSystemModal, prompts.mainCaption())
                == kYes) {
            terminate();
            break;
        }
        prompts.processEvents();
    }
    if (infoShown)
        prompts.hideInfo();
}

bool Process::terminate()
{
    if (!isRunning())
        return false;
    return ::kill(pid_t(processid), SIGKILL) == 0;
}

bool Process::Kill()
{
    if (terminate())
        return true;
    SystemPrompts& prompts = SystemPrompts::current();
    prompts.messageBox(QStringLiteral("Не могу грохнуть процесс"), 16, prompts.mainCaption());
    return false;
}

void Process::Release()
{
    m_timer.stop();
    m_self.reset();
}

void Process::tick()
{
    if (!isRunning()) {
        Release();
        return;
    }
    if (timeout > 0 && start.msecsTo(QDateTime::currentDateTime()) >= timeout) {
        terminate();
        Release();
    }
}
