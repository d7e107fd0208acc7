// OldFolder: an old data folder opened for reading only: its container, every table it
// lists with its memo file, and the settings, tags and report forms beside them.
#pragma once

#include "core/dbftable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class OldFolder {
public:
    static inline const QString kContainer = QStringLiteral("BASE.DBC");

    struct Table {
        QString name;
        QString description;
        std::shared_ptr<DbfTable> dbf;
    };

    explicit OldFolder(const QString& path) : m_path(path) {}

    // Reads the container and opens every table it lists; false with errorString() for
    // a folder that is not one: no container, a table missing or unreadable, a memo
    // file missing (each named).
    bool open();
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }

    const QList<Table>& tables() const { return m_tables; }
    // The table of that name without regard to case; null when the folder has none.
    const DbfTable* table(const QString& name) const;
    // A file of the folder found without regard to case; empty when there is none.
    QString file(const QString& name) const;
    // The report forms (FRX with their FRT) in the folder and its subfolders, relative
    // to the folder.
    QStringList reportForms() const;

private:
    bool fail(const QString& text);
    QString tableFile(const QString& name, const QString& stated) const;

    QString m_path;
    QString m_error;
    QList<Table> m_tables;
};
