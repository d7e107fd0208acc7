// Archive: packs files and folders into a zip archive and unpacks it again, with the
// checks and notes of the old archiver commands; libarchive does the work.
#pragma once

#include <QString>
#include <QStringList>

class Archive {
public:
    // Compress: `src` is a file, a folder (packed with everything under it) or a pattern
    // of file names ("*.dbf") in a folder. Entries keep their paths below the folder
    // `src` is in. False with the reason told (or logged by the caller's info).
    static bool Compress(const QString& carchivename, const QString& src);
    // DeCompress: the entries whose name matches `cwhat` (empty: all) into `cwhere`
    // (empty: the current folder), without their stored folders, replacing files there.
    // Entries that would land outside `cwhere` (absolute, "..", links) are refused.
    static bool DeCompress(const QString& carchivename, const QString& cwhat = QString(),
                           const QString& cwhere = QString());

    // The entries refused by the last DeCompress, for the caller and tests.
    static QStringList lastRefused();
    // Whether an entry's stored name could place a file outside the target folder.
    static bool isUnsafeName(const QString& name);
};
