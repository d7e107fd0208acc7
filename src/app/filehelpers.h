// FileHelpers: the library's file and folder functions: paths spelled as on disk, folder
// and file choice through the interface, creating and comparing folders, system folders.
#pragma once

#include <QString>

class FileHelpers {
public:
    // Every existing component in the letter case it has on disk, joined by one separator
    // (a backslash after a drive or in a network path), with no separator at the end.
    static QString Path(const QString& path, bool shorten = false);
    // The chosen folder through Path; "" when cancelled. An empty start is the current folder.
    static QString GetFolder(const QString& start = QString(), const QString& description = QString(), int flags = 1);
    // The chosen file's full name; "" when cancelled. The current folder is kept.
    static QString GetFileEx(const QString& fileName, const QString& extension = QString(),
                             const QString& title = QString());
    // True when the folder exists or was made; otherwise says so and answers false.
    static bool Mkdir(const QString& folder);
    static bool CompareDir(const QString& first, const QString& second);
    // Windows: the system's folders. Elsewhere there are none: WindowsDir is the program's
    // own data folder of the user and WindowsSystemDir the folder of the executable.
    static QString WindowsDir();
    static QString WindowsSystemDir();
    static QString TempDir();

    static QString mkdirMessage(const QString& folder);

private:
    static QString diskName(const QString& folder, const QString& component);
    static QString withEndSeparator(const QString& folder);
};
