// ExportPaths: the files an export of a list writes, named after the window's caption and
// kept inside Export/Excel and Export/Html whatever the caption holds.
#pragma once

#include <QString>

class ExportPaths {
public:
    // The name rules: quotes become apostrophes; for Excel the punctuation of the rule
    // becomes blanks and ".xlsx" is added; for HTML the caption's extension becomes ".HTM".
    static QString excelName(const QString& caption);
    static QString htmlName(const QString& caption);
    // The full paths below `base` (the current folder when empty); the folder is made.
    static QString excelPath(const QString& caption, const QString& base = QString());
    static QString htmlPath(const QString& caption, const QString& base = QString());

private:
    // A base name that is one plain file name: no separators, no control characters, no
    // parent folder, no device name, not longer than the limit.
    static QString safeBase(QString name);
    static QString inFolder(const QString& base, const QString& folder, const QString& name);
};
