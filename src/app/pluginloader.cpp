/*
 * Starts plug-in libraries from the global ini section, then the local one, then the plug-ins
 * folder. An ini entry with one word, like a library in the folder, is run as a program; an entry
 * with a class and a library makes an object that becomes a member of the kernel. Both ways get
 * their entry point from resolve, which checks the file, its permissions and its plug-in version
 * first. Failures go to the error log and loading goes on with the next entry.
 */
#include "app/pluginloader.h"

#include "app/errorlog.h"
#include "app/kernel.h"
#include "app/pluginabi.h"
#include "app/typedef.h"
#include "core/globals.h"
#include "core/profile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

using ProgramEntry = bool (*)(Kernel*);
using FactoryEntry = QObject* (*)(const char*, Kernel*);
using VersionEntry = int (*)();

// Calls of the plug-in header that no module of the program makes: the program refers to
// them here, so that the linker keeps them for the libraries it loads.
[[gnu::used]] const void* const kOfferedToPlugIns[] = {
    reinterpret_cast<const void*>(static_cast<std::optional<TypedRecord> (*)(const QList<Value>&)>(&TypeDef::make)),
    reinterpret_cast<const void*>(static_cast<std::optional<TypedRecord> (*)(const QString&)>(&TypeDef::make)),
    reinterpret_cast<const void*>(&TypeDef::flags),
    reinterpret_cast<const void*>(&TypeDef::shapes),
};

QString entryValue(const QString& key, bool global)
{
    const Value value = global ? Profiles::GetGlobalProfile(PlugInLoader::kSection, key, Value(QString()))
                               : Profiles::GetLocalProfile(PlugInLoader::kSection, key, Value(QString()));
    // A value that is not text counts as empty, and fromIniFile skips it.
    return value.isText() ? value.toText().trimmed() : QString();
}

// "Class;library;application", a run of ";" counting as one separator.
QStringList words(const QString& value)
{
    QStringList parts = value.split(u';', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    // Pieces of blanks become empty only after trimming, so they are removed here. "A; ;B" gives A
    // and B: a blank field does not hold its place, and what follows moves up.
    parts.removeAll(QString());
    return parts;
}

#ifndef Q_OS_WIN
// True means refuse, with the reason filled in; a file that cannot be examined is refused as well.
bool writableByOthers(const QString& path, QString* reason)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        *reason = QStringLiteral("cannot be examined");
        return true;
    }
    // Either write bit is enough: mode 0664 is refused for its group, 0644 passes. stat follows a
    // symbolic link, so the bits are those of its target.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        *reason = QStringLiteral("may be written by users other than its owner");
        return true;
    }
    return false;
}
#endif

}   // namespace

const QString PlugInLoader::kSection = QStringLiteral("PlugIns");

void PlugInLoader::load(Kernel& kernel)
{
    PlugInLoader loader(kernel);
    // The order decides between entries of the same name: createMember refuses a name already
    // taken, so the global entry's object stays.
    loader.fromIniFile(true);
    loader.fromIniFile(false);
    loader.fromFolder();
}

void PlugInLoader::fromIniFile(bool global)
{
    QStringList keys;
    if (global)
        Profiles::GetGlobalSection(keys, kSection);
    else
        Profiles::GetLocalSection(keys, kSection);
    for (const QString& key : std::as_const(keys)) {
        const QString value = entryValue(key, global);
        if (value.isEmpty())
            continue;
        const QStringList parts = words(value);
        // With two or more words the key is the member's name, and value(2) is empty when no
        // application is given. With one word the key plays no part.
        if (parts.size() > 1)
            createMember(key, parts[0], parts[1], parts.value(2));
        else if (!parts.isEmpty())
            runProgram(libraryPath(parts[0]));
    }
}

bool PlugInLoader::fromFolder()
{
    const QString folder = globals().plugins.trimmed();
    if (folder.isEmpty())
        return false;
    // The start folder is never scanned: it holds the program itself.
    QString withSeparator = folder;
    // The added separator lets "." match the test below as "./", while a name such as ".plugins"
    // does not.
    if (!withSeparator.endsWith(u'/') && !withSeparator.endsWith(u'\\'))
        withSeparator += u'/';
    if (withSeparator.startsWith(QLatin1String("./")) || withSeparator.startsWith(QLatin1String(".\\")))
        return false;
    QString path = folder;
    path.replace(u'\\', u'/');
    const QDir dir(path);
    // Sorting by name fixes the order in which the plug-ins start. Subfolders are not entered, and
    // a folder that does not exist gives an empty list.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (QLibrary::isLibrary(file.fileName()))
            runProgram(file.absoluteFilePath());
    }
    return true;
}

bool PlugInLoader::runProgram(const QString& file)
{
    auto entry = reinterpret_cast<ProgramEntry>(resolve(file, PlugInAbi::kProgramEntry));
    if (!entry)
        return false;
    // An exception ends here, so that one failing plug-in does not keep the rest from starting.
    try {
        // The entry's answer is not used: a plug-in that did half its work keeps it.
        entry(&m_kernel);
    } catch (...) {
        log(QStringLiteral("failed while starting"), file);
        return false;
    }
    return true;
}

bool PlugInLoader::createMember(const QString& name, const QString& className, const QString& library,
                                const QString& application)
{
    // Worked out before the checks because the log lines below name the file.
    const QString file = libraryPath(library, application);
    // Tested before resolve, so a name already taken does not even load the library.
    if (m_kernel.member(name)) {
        log(QStringLiteral("not added: the kernel has a member ") + name, file);
        return false;
    }
    auto factory = reinterpret_cast<FactoryEntry>(resolve(file, PlugInAbi::kFactoryEntry));
    if (!factory)
        return false;
    QObject* object = nullptr;
    try {
        // The name's bytes live until this call returns; a factory that wants to keep the name
        // must copy it.
        object = factory(className.toUtf8().constData(), &m_kernel);
    } catch (...) {
        // An exception is treated like a null answer and shares its log line.
        object = nullptr;
    }
    if (!object) {
        log(QStringLiteral("makes no class ") + className, file);
        return false;
    }
    // From here the kernel owns the object and releases it with itself.
    m_kernel.adopt(name, object);
    return true;
}

bool PlugInLoader::isSafe(const QString& file, QString* reason)
{
#ifdef Q_OS_WIN
    // Windows builds examine no permissions and accept the file.
    Q_UNUSED(file);
    Q_UNUSED(reason);
    return true;
#else
    const QFileInfo info(file);
    if (writableByOthers(info.absoluteFilePath(), reason))
        return false;
    QString folderReason;
    // The folder counts too: whoever may write there can put another file in this one's place,
    // whatever the file's own mode is.
    if (writableByOthers(info.absolutePath(), &folderReason)) {
        *reason = QStringLiteral("its folder ") + folderReason;
        return false;
    }
    return true;
#endif
}

void* PlugInLoader::resolve(const QString& file, const char* entry)
{
    if (!QFileInfo(file).isFile()) {
        log(QStringLiteral("not found"), file);
        return nullptr;
    }
    QString reason;
    // Has to come before load, since loading a library already runs its initialisers.
    if (!isSafe(file, &reason)) {
        log(QStringLiteral("not loaded: the file ") + reason, file);
        return nullptr;
    }
    // The library stays loaded for the life of the process: objects and menu commands
    // it made may outlive the kernel that loaded it.
    QLibrary library(file);
    // Destroying the QLibrary object at the end of this function does not unload the library; that
    // takes an explicit unload().
    if (!library.load()) {
        log(QStringLiteral("cannot be loaded: ") + library.errorString(), file);
        return nullptr;
    }
    auto version = reinterpret_cast<VersionEntry>(library.resolve(PlugInAbi::kVersionEntry));
    // A library without the version entry is refused like one with another number. The check
    // precedes the lookup of the wanted entry, so no other entry is called on a mismatch.
    if (!version || version() != PlugInAbi::kVersion) {
        log(QStringLiteral("refused: built for plug-in version %1, the program has %2")
                .arg(version ? QString::number(version()) : QStringLiteral("none"))
                .arg(PlugInAbi::kVersion),
            file);
        return nullptr;
    }
    // Symbols are found by name alone; the caller's cast must match the signature given beside the
    // name in PlugInAbi.
    void* found = reinterpret_cast<void*>(library.resolve(entry));
    if (!found)
        log(QStringLiteral("has no entry ") + QLatin1String(entry), file);
    return found;
}

QString PlugInLoader::libraryPath(const QString& file, const QString& near) const
{
    QString path = file.trimmed();
    path.replace(u'\\', u'/');
    QString base = near.trimmed();
    base.replace(u'\\', u'/');
    // A library named beside its application file is looked for in that file's folder.
    if (QFileInfo(path).isRelative() && !base.isEmpty())
        path = QFileInfo(base).absoluteDir().filePath(path);
    return QFileInfo(path).absoluteFilePath();
}

void PlugInLoader::log(const QString& what, const QString& file) const
{
    ErrorDetail detail;
    detail.number = ErrorDetail::kProgramError;
    detail.message = QStringLiteral("Plug-in ") + file + u' ' + what;
    detail.parameter = Value(file);
    detail.method = QStringLiteral("plugin");
    // The line is 0 because a plug-in failure has no program line to name.
    ErrorLog::logerror(detail.number, detail.method, 0, detail);
}
