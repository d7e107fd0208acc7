/*
 * Moves an old data folder into a new database and target folder, then checks the result against
 * the source. The steps run in a fixed order: rows with indexes removed, report forms, TAGS.INF,
 * and indexes built from the merged tags. Rows, forms, notes and differences gather in members
 * along the way. A failed step stops the import, whereas a difference found by the check lets it
 * finish but leaves a mark file in the target.
 */
#include "ctl/folderimport.h"

#include "core/inifile.h"
#include "ctl/importverifier.h"
#include "ctl/oldfolder.h"
#include "ctl/tablecopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Gives the old BASE.INF entries except the database section, whose name is matched in any letter
// case. Without that file the list is empty, and a key without a value is kept with an empty one.
QList<DataFolder::Setting> FolderImport::settings() const
{
    QList<DataFolder::Setting> found;
    const QString path = m_old.file(DataFolder::kBaseInf);
    if (path.isEmpty())
        return found;
    const IniFile ini(path);
    for (const QString& section : ini.sections()) {
        if (section.compare(DataFolder::kDatabaseSection, Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& key : ini.keys(section))
            found.append({section, key, ini.value(section, key).value_or(QString())});
    }
    return found;
}

bool FolderImport::fill(Database& db, QString* error)
{
    QElapsedTimer timer;
    timer.start();
    // The chain stops at the first failure. writeTags() must precede buildIndexes(), which reads
    // the tags back from the target folder.
    const bool ok = copyTables(db, error) && copyForms(error) && writeTags(error) && buildIndexes(db, error);
    if (!ok) {
        // m_copied holds just the forms this run created, so forms that were already in the target
        // survive a failed import.
        for (const QString& file : m_copied)
            QFile::remove(m_target.filePath(file));
        return false;
    }
    m_progress << "Данные записаны за " << timer.elapsed() << " мс; проверка…" << Qt::endl;
    timer.restart();
    m_differences = ImportVerifier(db, m_old).differences();
    m_progress << "Проверка заняла " << timer.elapsed() << " мс" << Qt::endl;
    // Differences do not fail the import by themselves: the result is still true once the mark
    // file is written, and false if it cannot be.
    return m_differences.isEmpty() || markUnusable(error);
}

bool FolderImport::copyTables(Database& db, QString* error)
{
    // Rows go in faster without indexes; the tags are built once the rows are there.
    for (const TableSchema& table : db.catalogue().tables()) {
        // An empty definition list strips the table's indexes. This covers the whole catalogue,
        // not just the tables the old folder has.
        if (!db.rebuildIndexes(table.name(), {})) {
            *error = QStringLiteral("Индексы таблицы %1 не сняты: %2").arg(table.name(), db.lastError());
            return false;
        }
    }
    TableCopy copy(db, m_progress);
    for (const OldFolder::Table& table : m_old.tables()) {
        if (!copy.copy(table.name, table.description, *table.dbf, error))
            return false;
        m_rows += table.dbf->recordCount();
    }
    m_notes.append(copy.notes());
    return true;
}

bool FolderImport::copyForms(QString* error)
{
    for (const QString& form : m_old.reportForms()) {
        const QString to = m_target.filePath(form);
        // A form already in the target wins over the old one. QFile::copy would also refuse to
        // overwrite it, which would otherwise end the import with an error.
        if (QFileInfo::exists(to))
            continue;
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(QDir(m_old.path()).filePath(form), to)) {
            *error = QStringLiteral("Форма отчёта %1 не скопирована в %2.").arg(form, QDir::toNativeSeparators(to));
            return false;
        }
        m_copied.append(form);
    }
    return true;
}

bool FolderImport::writeTags(QString* error)
{
    const QString old = m_old.file(DataFolder::kTagsInf);
    if (old.isEmpty())
        return true;   // the standard tags the creation wrote stay
    const QString path = m_target.filePath(DataFolder::kTagsInf);
    // The standard tags are taken from this path before the old file replaces it there, since they
    // are needed for the merge below.
    const IniFile standard(path);
    QFile from(old);
    // QSaveFile replaces the target at commit(), so a failed read or a short write leaves the
    // standard file in place.
    QSaveFile to(path);
    const QByteArray bytes = from.open(QIODevice::ReadOnly) ? from.readAll() : QByteArray();
    if (!from.isOpen() || !to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() || !to.commit()) {
        *error =
            QStringLiteral("Файл TAGS.INF не скопирован в папку %1.").arg(QDir::toNativeSeparators(m_target.path()));
        return false;
    }
    // The old file's tags stay as they were; the tags the program's own searches need
    // and the old file lacks are added.
    IniFile merged(path);
    for (const QString& section : standard.sections()) {
        const QStringList present = merged.keys(section);
        for (const QString& tag : standard.keys(section)) {
            // Tag names are compared without regard to case and the old definition wins. If a
            // section has A in the old file and a and B in the standard one, just B is added.
            if (!present.contains(tag, Qt::CaseInsensitive))
                merged.setValue(section, tag, standard.value(section, tag).value_or(QString()));
        }
    }
    // When nothing was added, the file stays a byte-for-byte copy of the old one.
    if (merged.isModified() && !merged.save()) {
        *error = QStringLiteral("Файл TAGS.INF не записан в папку %1.").arg(QDir::toNativeSeparators(m_target.path()));
        return false;
    }
    return true;
}

bool FolderImport::buildIndexes(Database& db, QString* error)
{
    QStringList warnings;
    const std::optional<QList<DataFolder::TableTags>> all = m_target.readTags(db, error, &warnings);
    if (!all)
        return false;
    m_notes.append(warnings);
    for (const DataFolder::TableTags& tags : *all) {
        // Tags refused while reading and those refused while building both become notes; the
        // import stops only when rebuildIndexes() itself fails.
        m_notes.append(tags.refused);
        QList<Database::RefusedTag> refused;
        if (!db.rebuildIndexes(tags.table, tags.definitions, &refused)) {
            *error = QStringLiteral("Индексы таблицы %1 не построены: %2").arg(tags.table, db.lastError());
            return false;
        }
        m_notes.append(DataFolder::refusals(tags.table, refused));
        m_progress << "  индексы " << tags.table << ": " << tags.definitions.size() << Qt::endl;
    }
    // Statistics are gathered last, with rows and indexes in place, and before fill() starts the
    // verification.
    return analyze(db, error);
}

bool FolderImport::analyze(Database& db, QString* error)
{
    // The server plans by its statistics, which rows loaded in the open transaction do
    // not have yet: without them the verification's queries scan whole tables.
    if (db.kind() != SqlBackend::Kind::PostgreSQL)
        return true;
    for (const TableSchema& table : db.catalogue().tables()) {
        if (!db.run(Sql::format("ANALYZE %1", {Sql::id(table.name())}))) {
            *error = QStringLiteral("Статистика таблицы %1 не собрана: %2").arg(table.name(), db.lastError());
            return false;
        }
    }
    return true;
}

// Writes the number of differences on the first line and then each difference on its own line.
// True means the mark is on disk, not that the data matched.
bool FolderImport::markUnusable(QString* error)
{
    QSaveFile mark(m_target.filePath(DataFolder::kUnusable));
    const QString text = QStringLiteral("перенос из старой папки данных не подтверждён проверкой (расхождений: %1); "
                                        "выполните ambarctl import ещё раз\n")
                             .arg(m_differences.size())
        + m_differences.join(QChar('\n')) + QChar('\n');
    const QByteArray bytes = text.toUtf8();
    if (!mark.open(QIODevice::WriteOnly) || mark.write(bytes) != bytes.size() || !mark.commit()) {
        *error = QStringLiteral("Не удалось записать файл %1 в папку %2.")
                     .arg(DataFolder::kUnusable, QDir::toNativeSeparators(m_target.path()));
        return false;
    }
    return true;
}
