/*
 * Runs the program from its start to its exit code. main does the one-time work, then repeats
 * runPass for as long as a pass leaves globals().reboot set and m_ended false. A pass rolls back
 * leftover transactions, makes a new Kernel, gives it to the setup factory and the modules, runs
 * the event loop and deletes the kernel. Shutdown may delete the kernel earlier, from the window's
 * close handler, and the QPointer m_kernel then reads null. The user interface may be null, so
 * calls through m_ui are guarded.
 */
#include "app/application.h"

#include "app/applicationfunctions.h"

#include "app/events.h"
#include "app/kernel.h"
#include "app/scopestack.h"
#include "app/setup.h"
#include "app/transactionlevel.h"
#include "app/useridentity.h"
#include "app/userinterface.h"
#include "core/functionlibrary.h"
#include "core/globals.h"
#include "core/profile.h"
#include "system/registry.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

Application* g_application = nullptr;

bool bootFlag(const QString& key, bool fallback)
{
    return Profiles::GetLocalProfile(QStringLiteral("Boot"), key, Value(fallback)).toBool();
}

}   // namespace

Application::Application(UserInterface* ui, TransactionLevel* transactions, QObject* parent)
    : QObject(parent), m_ui(ui), m_transactions(transactions), m_errors(ui), m_components(ui),
      m_setupFactory([](Kernel& kernel, UserInterface* face) -> QObject* { return Setup::create(kernel, face); })
{
    g_application = this;
    connect(&m_instance, &SingleInstance::showRequested, this, [this] {
        if (m_ui)
            m_ui->bringToFront();
    });
}

// The kernel is a child of this object, but it is deleted here while the error handler and other
// members still exist. Left to QObject's own cleanup, it would go only after they were destroyed.
Application::~Application()
{
    releaseKernel();
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::current() { return g_application; }

int Application::main()
{
    ScopeStack::Guard scope(QStringLiteral("main"));
    if (FindInstance())
        return 0;
    // Comes after the instance check because the folder is named by login: a second copy under the
    // same login would otherwise delete the files of the running one.
    deltemp(tempFolder());
    set();
    createGlobals();
    registerApplicationFunctions();
    if (!RegActiveX())
        return 1;
    // runPass clears reboot at its start, so another pass follows only if something sets it again
    // while the pass runs.
    while (runPass() && globals().reboot && !m_ended) {}
    return m_exitCode;
}

bool Application::FindInstance() { return m_instance.FindInstance(); }

QString Application::tempFolder()
{
    const QString folder = QDir::temp().absoluteFilePath(QStringLiteral("ambar-") + UserIdentity::loginName());
    QDir().mkpath(folder);
    return folder;
}

int Application::deltemp(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList patterns = {QStringLiteral("*.tmp"), QStringLiteral("*.cdx"), QStringLiteral("*.fpt")};
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        // The suffix is what follows the last dot, in lower case: REPORT.CDX gives *.cdx and is
        // kept in the list for removal.
        if (!patterns.contains(QStringLiteral("*.") + file.suffix().toLower()))
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void Application::set()
{
    globals().point = QChar(',');
    globals().decimals = 2;
    QLocale russian(QLocale::Russian, QLocale::Russia);
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
}

void Application::createGlobals()
{
    // resetGlobals would wipe the conventions that set() has just stored, so they are carried
    // across it.
    const QChar point = globals().point;
    const int decimals = globals().decimals;
    resetGlobals();
    Globals& g = globals();
    g.point = point;
    g.decimals = decimals;
    g.localini = QDir::current().absoluteFilePath(QStringLiteral("Config.INI"));
    g.userid = UserIdentity::loginName();
    g.username = g.userid;
    g.usermachine = UserIdentity::machineName();
}

bool Application::RegActiveX() { return m_components.RegActiveX(); }

bool Application::rollbackLeftovers()
{
    if (!m_transactions || m_transactions->level() <= 0)
        return true;
    if (m_ui)
        m_ui->Notify(Value(QStringLiteral("Отмена прошлых изменений ...")));
    // Each rollback must lower the level. If each call takes off one, a level of 5 goes 4, 3, 2,
    // 1, 0 and the loop ends after attempt 5, still within the limit.
    for (int attempt = 1; m_transactions->level() > 0; ++attempt) {
        const int before = m_transactions->level();
        m_transactions->rollback();
        // A level that rose is no better than one that stayed: both mean the rollback failed.
        if (m_transactions->level() >= before) {
            if (m_ui)
                m_ui->messageBox(QStringLiteral("Невозможно откатить изменения."), MessageIcon::Stop,
                                 QStringLiteral("Ошибка"));
            return false;
        }
        if (attempt > kMaxRollbackAttempts) {
            if (m_ui)
                m_ui->messageBox(QStringLiteral("Ошибка отката транзакций. Полностью перезагрузите программу."),
                                 MessageIcon::Stop, QStringLiteral("Ошибка"));
            return false;
        }
    }
    if (m_ui)
        m_ui->Notify();
    return true;
}

bool Application::runPass()
{
    ScopeStack::Guard scope(QStringLiteral("mainloop"));
    ++m_passes;
    if (!rollbackLeftovers()) {
        end(1);
        return false;
    }
    Globals& g = globals();
    g.reboot = false;
    m_kernel = new Kernel(m_ui, this);
    connect(m_kernel, &Kernel::shutdownRequested, this, &Application::onKernelShutdown);

    if (m_setupFactory(*m_kernel, m_ui)) {
        // Now that the data folder is known, the extra codes of BASE.INF can be read.
        if (Events* events = m_kernel->events())
            events->Load();
        // Modules run again on every pass that gets this far, because each pass has a new kernel
        // that knows nothing of earlier registrations.
        for (const Module& module : std::as_const(m_modules))
            module(*m_kernel);
    } else {
        // A failed setup skips StartUp and the event loop below and makes the exit code 1.
        g.isshutdown = true;
    }
    if (m_ui) {
        m_ui->showMainWindow();
        m_ui->setCloseHandler([this] { return Shutdown(false); });
    }
    if (!g.isshutdown && m_kernel) {
        m_kernel->StartUp();
        if (bootFlag(QStringLiteral("DebugPad"), false) && m_ui)
            m_ui->enableDebugKey([this] { AddDebug(); });
        m_errors.setTrapping(bootFlag(QStringLiteral("ErrorTrap"), true));
        if (m_ui) {
            m_ui->deactivateForm();
            m_ui->runEventLoop();
        }
    } else {
        m_exitCode = 1;
    }
    // Does nothing if Shutdown has already deleted the kernel during the event loop.
    releaseKernel();
    if (m_ui)
        m_ui->setCloseHandler(nullptr);
    return !m_ended;
}

// Answers false, with nothing released, when the user declines, and also when confirmation is on
// but there is no interface to ask through. With lnoask true the question is skipped.
bool Application::Shutdown(bool lnoask)
{
    ScopeStack::Guard scope(QStringLiteral("Shutdown"));
    const QString caption = m_ui ? m_ui->mainCaption() : QString();
    if (!lnoask && bootFlag(QStringLiteral("ExitConfirm"), true)) {
        if (!m_ui
            || m_ui->messageBox(QStringLiteral("Завершить работу с программой ?"),
                                MessageIcon::Question + MessageButtons::YesNo, caption)
                != UserInterface::Yes)
            return false;
    }
    const bool quit = bootFlag(QStringLiteral("Quit"), true);
    if (m_ui)
        m_ui->showInfo(QStringLiteral("Завершение работы программы ..."));
    // The kernel goes before m_closeTables runs, so it no longer exists when the tables are
    // closed.
    releaseKernel();
    if (m_ui) {
        m_ui->quitEventLoop();
        m_ui->setCloseHandler(nullptr);
    }
    CLEANUP();
    if (m_closeTables)
        m_closeTables();
    if (m_ui)
        m_ui->hideInfo();
    // With Quit on, end() sets m_ended, which stops main's loop whatever reboot says. Otherwise
    // the program counts as returned to its host: error trapping is switched off and m_ended stays
    // false.
    if (quit) {
        end(0);
        return true;
    }
    m_errors.setTrapping(false);
    m_returnedToHost = true;
    return true;
}

void Application::CLEANUP()
{
    if (!m_ui)
        return;
    m_ui->cleanup();
    m_ui->quitEventLoop();
}

void Application::AddDebug()
{
    if (m_ui)
        m_ui->addDebugMenu();
}

// May be called repeatedly: the QPointer becomes null after the first delete, and deleting null
// has no effect.
void Application::releaseKernel() { delete m_kernel.data(); }

void Application::onKernelShutdown()
{
    // Only the loop is ended here. The kernel is still emitting its signal, so its deletion is
    // left to runPass after the loop returns.
    if (m_ui)
        m_ui->quitEventLoop();
}

void Application::end(int exitCode)
{
    m_ended = true;
    m_exitCode = exitCode;
    if (m_ui)
        m_ui->quitEventLoop();
}
