// Application: the program's entry routine `main` and what frames a run: the single-copy
// check, stale temporary files, globals, component registration, the main loop and Shutdown.
#pragma once

#include "app/componentregistration.h"
#include "app/errorhandler.h"
#include "app/kernel.h"
#include "app/singleinstance.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TransactionLevel;
class UserInterface;

class Application : public QObject {
    Q_OBJECT
public:
    using Module = std::function<void(Kernel&)>;
    using SetupFactory = std::function<QObject*(Kernel&, UserInterface*)>;

    static constexpr int kMaxRollbackAttempts = 5;

    Application(UserInterface* ui, TransactionLevel* transactions, QObject* parent = nullptr);
    ~Application() override;

    static Application* current();

    // main: runs the whole program; answers the process's exit code.
    int main();

    bool FindInstance();
    // deltemp: removes *.tmp, *.cdx, *.fpt (any letter case) from the folder; answers how
    // many went. Files in use are passed over.
    static int deltemp(const QString& folder);
    // The folder of this user's temporary files (working cursors, report results).
    static QString tempFolder();
    // set: the run-time conventions the whole program assumes: a decimal comma, two
    // decimals and Russian number formats.
    static void set();
    // The globals with their start values; `_localini` from the current folder.
    static void createGlobals();
    bool RegActiveX();

    // One pass of the main loop; false when `main` is to end.
    bool runPass();
    bool rollbackLeftovers();
    bool Shutdown(bool lnoask = false);
    void CLEANUP();
    void AddDebug();

    Kernel* kernel() const { return m_kernel.data(); }
    ErrorHandler& errorHandler() { return m_errors; }
    ComponentRegistration& components() { return m_components; }
    SingleInstance& singleInstance() { return m_instance; }

    // The setup object's maker (the data layer replaces the stub through it).
    void setSetupFactory(SetupFactory factory) { m_setupFactory = std::move(factory); }
    // Document modules, the menu builder and the reports, run in the order added.
    void addModule(Module module) { m_modules.append(std::move(module)); }
    // Closes every table and database at shutdown.
    void setTablesCloser(std::function<void()> closer) { m_closeTables = std::move(closer); }

    bool ended() const { return m_ended; }
    bool returnedToHost() const { return m_returnedToHost; }
    int exitCode() const { return m_exitCode; }
    int passes() const { return m_passes; }

private:
    void releaseKernel();
    void onKernelShutdown();
    void end(int exitCode);

    UserInterface* m_ui;
    TransactionLevel* m_transactions;
    ErrorHandler m_errors;
    ComponentRegistration m_components;
    SingleInstance m_instance;
    QPointer<Kernel> m_kernel;
    SetupFactory m_setupFactory;
    QList<Module> m_modules;
    std::function<void()> m_closeTables;
    bool m_ended = false;
    bool m_returnedToHost = false;
    int m_exitCode = 0;
    int m_passes = 0;
};
