// FolderImport: moves an old data folder into a new one: every table through TableCopy,
// the settings, tags and report forms copied, the indexes built, and the result verified
// against the old tables before the new folder is accepted.
#pragma once

#include "engine/datafolder.h"

#include <QStringList>
#include <QTextStream>

class OldFolder;

class FolderImport {
public:
    FolderImport(const OldFolder& old, const DataFolder& target, QTextStream& progress)
        : m_old(old), m_target(target), m_progress(progress)
    {
    }

    // The old BASE.INF as settings of the new one; its [Database] section is the old
    // folder's own and is left out.
    QList<DataFolder::Setting> settings() const;
    // Writes everything into the database being created (inside its transaction): false
    // with `error` undoes the creation. Differences found by the verification do not
    // fail it: the folder is kept and marked unusable.
    bool fill(Database& db, QString* error);

    const QStringList& notes() const { return m_notes; }
    const QStringList& differences() const { return m_differences; }
    qint64 rows() const { return m_rows; }

private:
    bool copyTables(Database& db, QString* error);
    bool copyForms(QString* error);
    bool writeTags(QString* error);
    bool buildIndexes(Database& db, QString* error);
    bool analyze(Database& db, QString* error);
    bool markUnusable(QString* error);

    const OldFolder& m_old;
    const DataFolder& m_target;
    QTextStream& m_progress;
    QStringList m_notes;
    QStringList m_differences;
    QStringList m_copied;   // files written besides those the creation itself removes
    qint64 m_rows = 0;
};
