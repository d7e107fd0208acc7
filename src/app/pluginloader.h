// PlugInLoader: loads the plug-in libraries into the kernel: the section [PlugIns] of
// BASE.INF, then of Config.INI, then every library of the plug-in folder, in that order.
#pragma once

#include <QString>
#include <QStringList>

class Kernel;

// Every failure is passed over without a message, so that one broken plug-in never stops
// the program; each is written to ERROR.LOG for the administrator.
class PlugInLoader {
public:
    static const QString kSection;

    // plugin(app): the three sources into the kernel.
    static void load(Kernel& kernel);

    explicit PlugInLoader(Kernel& kernel) : m_kernel(kernel) {}

    // The entries of one settings file's plug-in section, in file order.
    void fromIniFile(bool global);
    // Runs every plug-in program of `_plugins`; false when no folder is configured.
    bool fromFolder();
    // A plug-in program: its PlugIn entry with the kernel.
    bool runProgram(const QString& file);
    // A class library: the object its factory makes, a member of the kernel by `name`.
    bool createMember(const QString& name, const QString& className, const QString& library,
                      const QString& application);

    // A plug-in runs with the clerk's rights: a file, or a folder it is in, that anyone
    // but its owner and root may change could make it run someone else's code.
    static bool isSafe(const QString& file, QString* reason);

private:
    // The library loaded and checked (version, permissions); null when refused.
    void* resolve(const QString& file, const char* entry);
    QString libraryPath(const QString& file, const QString& near = QString()) const;
    void log(const QString& what, const QString& file) const;

    Kernel& m_kernel;
};
