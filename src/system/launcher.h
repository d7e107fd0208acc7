// Launcher: opens or prints a file with the application the desktop associates with it
// (`shell`) and starts a command line without waiting (`run`), with the old result codes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Launcher {
public:
    // Result codes a caller judges: above 32 (shell) or 31 (run) is success.
    static constexpr int kStarted = 42;
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kNoAssociation = 31;

    // Starts a program detached in a folder; false when it could not be started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;

    // shell: `operation` non-empty prints (lp), otherwise opens (xdg-open).
    static int shell(const QString& cfile, const QString& cparameters = QString(), int nshow = 1,
                     const QString& operation = QString());
    // run: the command line started without waiting; 33 when it started.
    static int run(const QString& cmd, int nshow = 1);

    // 1 to 10 unchanged, -1 hidden (0), anything else normal (1).
    static int shellShowCode(int nshow);
    // -1 hidden (0), anything else unchanged.
    static int runShowCode(int nshow);

    // Tests see what would be started instead of starting it; null puts the real back.
    static void setStarter(Starter starter);

private:
    static bool startDetached(const QString& program, const QStringList& arguments, const QString& folder);
};
