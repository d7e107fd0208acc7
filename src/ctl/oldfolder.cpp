/*
 * Opens an old data folder as a whole or not at all. open() finds the container, reads its list,
 * then locates and opens every table on it, and the first problem goes through fail(), which
 * records the reason and drops the tables opened so far. File names are matched without regard to
 * case, because the container's spelling may differ from the disk's on a case-sensitive file
 * system. table() is then the way to one table's data.
 */
#include "ctl/oldfolder.h"

#include "ctl/oldcontainer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The memo file's suffix written as the table's own is (the codec writes it so).
QString memoSuffix(const QString& table)
{
    // "item.dbf" gives ".fpt"; "ITEM.DBF" and the mixed "Item.Dbf" both give ".FPT". The result is
    // used just to name the lost file in an error message.
    const QString suffix = QFileInfo(table).suffix();
    return suffix == suffix.toLower() ? QStringLiteral(".fpt") : QStringLiteral(".FPT");
}

}   // namespace

bool OldFolder::fail(const QString& text)
{
    // Returns false so that open() can report and leave in one statement.
    m_error = text;
    m_tables.clear();
    return false;
}

QString OldFolder::file(const QString& name) const
{
    const QDir dir(m_path);
    // Looks at the folder itself, not its subfolders; if several names differ only in case, the
    // first one listed wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

QString OldFolder::tableFile(const QString& name, const QString& stated) const
{
    // The container keeps the path it was given, often relative and with backslashes.
    if (!stated.isEmpty()) {
        // Just the last part of the stated path counts: "..\data\item.dbf" is looked up as
        // "item.dbf" in this folder, wherever the container once pointed.
        const QString found = file(QFileInfo(QString(stated).replace(QChar('\\'), QChar('/'))).fileName());
        if (!found.isEmpty())
            return found;
    }
    // Reached when the container states no file or the stated one is not here: the table "item" is
    // then sought as "item.dbf".
    return file(name + QStringLiteral(".dbf"));
}

bool OldFolder::open()
{
    m_tables.clear();
    if (!QFileInfo(m_path).isDir())
        return fail(QStringLiteral("Папка %1 не найдена.").arg(native(m_path)));
    const QString container = file(kContainer);
    if (container.isEmpty())
        return fail(QStringLiteral("В папке %1 нет контейнера базы данных %2: это не старая папка данных.")
                        .arg(native(m_path), kContainer));
    OldContainer dbc;
    if (!dbc.open(container))
        return fail(dbc.errorString());
    for (const OldContainer::Table& entry : dbc.tables()) {
        const QString path = tableFile(entry.name, entry.file);
        if (path.isEmpty())
            return fail(QStringLiteral("Нет файла таблицы %1 (%2), которую называет контейнер %3.")
                            .arg(entry.name,
                                 native(QDir(m_path).filePath(entry.file.isEmpty() ? entry.name + ".dbf" : entry.file)),
                                 native(container)));
        // Shared ownership lets Table entries be copied inside the list without reopening or
        // duplicating the DbfTable.
        auto dbf = std::make_shared<DbfTable>();
        if (!dbf->open(path))
            return fail(QStringLiteral("Таблица %1 не читается: %2").arg(entry.name, dbf->errorString()));
        if (dbf->isMemoMissing())
            return fail(QStringLiteral("Нет файла мемо-полей %1 таблицы %2.")
                            .arg(native(QFileInfo(path).absolutePath() + QChar('/') + QFileInfo(path).completeBaseName()
                                        + memoSuffix(path)),
                                 entry.name));
        m_tables.append({entry.name, entry.description, dbf});
    }
    return true;
}

// The pointer belongs to this folder and lasts until open() runs again or the folder is destroyed.
const DbfTable* OldFolder::table(const QString& name) const
{
    for (const Table& t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t.dbf.get();
    }
    return nullptr;
}

QStringList OldFolder::reportForms() const
{
    QStringList forms;
    const QDir dir(m_path);
    QDirIterator it(m_path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The iterator's paths start with m_path; they are made relative to the folder before
        // being stored.
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("frx") || suffix == QLatin1String("frt"))
            forms.append(dir.relativeFilePath(path));
    }
    // The directory iterator promises no order, so sorting keeps the list the same from run to
    // run.
    forms.sort();
    return forms;
}
