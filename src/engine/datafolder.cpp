/*
 * Checks, opens, reindexes and creates a data folder: a directory holding BASE.INF, TAGS.INF and,
 * unless BASE.INF has a [Database] section, an SQLite database file. Opening goes from file checks
 * to configuration checks, then to the connection and the table check, and the diagnostic check
 * runs that same opening before it looks at pages and index definitions. Index definitions are
 * read from TAGS.INF and tried against the table schemas before a rebuild uses them. Creation
 * writes everything under a lock file and gives BASE.INF its final name last, because the other
 * operations take the presence of that name to mean a finished folder. Expected failures come back
 * as Russian messages through the caller's pointers or lists, which must be valid except where a
 * parameter is tested for null.
 */
#include "engine/datafolder.h"

#include "core/globals.h"
#include "core/inifile.h"
#include "core/wordfields.h"
#include "engine/keyexpression.h"
#include "engine/lockguard.h"
#include "engine/lockwait.h"
#include "engine/sqlitebackend.h"
#include "engine/transactionguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSqlError>
#include <algorithm>
#include <sys/vfs.h>

namespace {

const QString kSemicolon = QStringLiteral(";");
const QString kPendingBaseInf = QStringLiteral("BASE.INF.new");

QString quoted(const QString& text) { return QStringLiteral("«") + text + QStringLiteral("»"); }

QString nativePath(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath())); }

// One write bit for owner, group or others is enough: mode 0644 gives true and 0444 gives false,
// whoever runs the program.
bool hasWriteBit(const QFileInfo& info)
{
    // Permission bits rather than access(2): an administrator running as root could
    // write anyway, and a file marked read-only must stay as it is for him too.
    return info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

// Tags the program needs beyond the catalogue's own: list sort columns ("Номер",
// "Клиент"), customer documents and the lines of one item.
QList<IndexDefinition> extraTags(const QString& table)
{
    const QString name = table.toLower();
    // The customer list sorts by its short name too.
    if (name == QLatin1String("customer"))
        return {{"INN", "Inn"}, {"SHORTNAME", "UPPER(shortname)"}};
    // OWNER joins the owner and the date into one key, so the documents of one owner come out in
    // date order.
    if (name == QLatin1String("supply") || name == QLatin1String("invoice") || name == QLatin1String("order")
        || name == QLatin1String("payment"))
        return {{"NUMBER", "number"}, {"NAME", "UPPER(name)"}, {"CUSTID", "custid"}, {"OWNER", "ownerid+DTOS(date)"}};
    if (name == QLatin1String("supdata") || name == QLatin1String("invdata"))
        return {{"ITEMID", "itemid"}};
    return {};
}

// Builds the right-hand side of a TAGS.INF line, in the field order parseTagsEntry reads: key,
// filter, option, file. A regular index leaves the option empty, so key "number" with no filter
// and no file gives "number;;;", while option 1 gives "number;;1;". The two methods have to change
// together.
QString tagsEntry(const IndexDefinition& d)
{
    const QString option = d.option == IndexDefinition::Regular ? QString() : QString::number(d.option);
    return d.key + kSemicolon + d.filter + kSemicolon + option + kSemicolon + d.file;
}

}   // namespace

DataFolder::DataFolder(const QString& path) : m_path(path) {}

QString DataFolder::filePath(const QString& name) const { return QDir(m_path).filePath(name); }

bool DataFolder::hasBaseInf() const { return QFileInfo::exists(filePath(kBaseInf)); }

// Finding one of these sections is enough to keep settingsWarning quiet, so a section the program
// starts to read belongs in this list as well.
QStringList DataFolder::programSections()
{
    return {QStringLiteral("Boot"), QStringLiteral("Format"), QStringLiteral("Default"), QStringLiteral("Options"),
            kDatabaseSection,       QStringLiteral("Events"), QStringLiteral("Price"),   QStringLiteral("PlugIns")};
}

// Catches a BASE.INF that can be read but holds none of the known sections, as after truncation;
// such a file would otherwise pass as a valid one with defaults throughout. An empty result means
// there is nothing to warn about.
QString DataFolder::settingsWarning() const
{
    const IniFile ini(filePath(kBaseInf));
    // A missing or unreadable file is left to checkFiles, which reports it as a problem rather
    // than a warning.
    if (!ini.exists() || !ini.isReadable())
        return QString();
    for (const QString& section : programSections()) {
        if (ini.hasSection(section))
            return QString();
    }
    return QStringLiteral("В файле %1 нет ни одного раздела, который читает программа ([Boot], [Format], [Default], "
                          "[Options], [Database]…): все настройки берутся по умолчанию, документы записываются без "
                          "владельца и с нулевыми номерами. Восстановите файл из резервной копии.")
        .arg(quoted(QDir::toNativeSeparators(QFileInfo(filePath(kBaseInf)).absoluteFilePath())));
}

// Runs SQLite's own page check and collects its complaints. Other backends return an empty result.
// Callers test `summary`, which is filled only when `details` has at least one line.
DataFolder::Damage DataFolder::damage(Database& db) const
{
    Damage found;
    if (db.kind() != SqlBackend::Kind::SQLite)
        return found;
    const QString file =
        quoted(QDir::toNativeSeparators(QFileInfo(filePath(SqliteBackend::kDatabaseFile)).absoluteFilePath()));
    // The argument makes SQLite stop after 50 errors, so the count in the summary is a lower bound
    // for a badly damaged file.
    std::optional<QSqlQuery> query = db.run("PRAGMA quick_check(50)");
    if (query) {
        // A sound database answers with the single row "ok"; other rows each describe a fault.
        while (query->next()) {
            const QString line = query->value(0).toString();
            if (line != QLatin1String("ok"))
                found.details.append(line);
        }
    }
    // next() returns false both at the end of the rows and on a read error, so the error has to be
    // looked at after the loop. A check that could not run or finish counts as damage too.
    if (!query || query->lastError().isValid())
        found.details.append(query ? query->lastError().text() : db.lastErrorDetail());
    if (!found.details.isEmpty())
        found.summary = QStringLiteral("Файл базы данных %1 повреждён: проверка страниц нашла нарушения (%2). "
                                       "Восстановите базу данных из резервной копии.")
                            .arg(file)
                            .arg(found.details.size());
    return found;
}

// ---- configuration --------------------------------------------------------------------

std::optional<ConnectionOptions> DataFolder::connectionOptions(QString* error) const
{
    if (!hasBaseInf()) {
        *error = QStringLiteral("В папке %1 нет файла BASE.INF: это не папка данных.").arg(quoted(nativePath(m_path)));
        return std::nullopt;
    }
    const IniFile ini(filePath(kBaseInf));
    // Read as empty, it would silently put a server's folder on a local SQLite file.
    if (!QFileInfo(filePath(kBaseInf)).isFile() || !ini.isReadable()) {
        *error = QStringLiteral("Файл %1 не удаётся прочитать (нет прав на чтение или это не файл): настройки папки "
                                "данных и её базы данных недоступны.")
                     .arg(quoted(QDir::toNativeSeparators(QFileInfo(filePath(kBaseInf)).absoluteFilePath())));
        return std::nullopt;
    }
    std::optional<ConnectionOptions> options =
        ini.hasSection(kDatabaseSection) ? serverOptions(ini, error) : ConnectionOptions::sqlite(m_path);
    // The wait applies to both backends, so it is set here after either branch has produced
    // options.
    if (options)
        options->lockWaitMs = lockWait(ini);
    return options;
}

// BASE.INF [Options] LockWait: milliseconds a refused lock waits; a missing, negative or
// unreadable value keeps the default.
int DataFolder::lockWait(const IniFile& ini)
{
    bool ok = false;
    const int wait =
        ini.value(QStringLiteral("Options"), QStringLiteral("LockWait")).value_or(QString()).trimmed().toInt(&ok);
    return ok && wait >= 0 ? wait : LockWait::kDefaultMs;
}

// Turns the [Database] section into connection options. Host and Database are required; User and
// Schema may be empty and are passed on as they are. The first fault found ends the reading and is
// the one reported.
std::optional<ConnectionOptions> DataFolder::serverOptions(const IniFile& ini, QString* error) const
{
    auto key = [&ini](const char* name) {
        return ini.value(kDatabaseSection, QString::fromLatin1(name)).value_or(QString()).trimmed();
    };
    const QString where = QStringLiteral("В файле BASE.INF в разделе [Database] ");
    Server server;
    server.host = key("Host");
    server.database = key("Database");
    server.user = key("User");
    server.schema = key("Schema");
    if (server.host.isEmpty()) {
        *error = where + QStringLiteral("не указан сервер PostgreSQL (ключ Host).");
        return std::nullopt;
    }
    if (server.database.isEmpty()) {
        *error = where + QStringLiteral("не указано имя базы данных (ключ Database).");
        return std::nullopt;
    }
    const QString port = key("Port");
    // Without a Port key the default held by Server stays. A given port must be a whole number
    // from 1 to 65535, so "5432" passes while "0", "70000" and "54a" are refused.
    if (!port.isEmpty()) {
        bool ok = false;
        server.port = port.toInt(&ok);
        if (!ok || server.port < 1 || server.port > 65535) {
            *error = where
                + QStringLiteral("неверный номер порта %1 (ключ Port): нужно число от 1 до 65535.").arg(quoted(port));
            return std::nullopt;
        }
    }
    return optionsFor(server);
}

// Shared by opening and creation, so both ask for the password through the same prompt. No
// password is taken from BASE.INF.
ConnectionOptions DataFolder::optionsFor(const Server& server) const
{
    ConnectionOptions options = server.options();
    options.askPassword = m_prompt;
    return options;
}

// ---- check and open -------------------------------------------------------------------

bool DataFolder::checkFiles(QStringList* problems) const
{
    const QFileInfo folder(m_path);
    if (!folder.isDir()) {
        problems->append(QStringLiteral("Папка данных %1 не найдена.").arg(quoted(nativePath(m_path))));
        return false;
    }
    const QFileInfo baseInf(filePath(kBaseInf));
    // The mark counts only while BASE.INF is absent. Once BASE.INF has its final name, creation
    // has done its work and a mark left behind is ignored.
    if (!baseInf.exists() && QFileInfo::exists(filePath(kUnderConstruction))) {
        problems->append(QStringLiteral("Создание папки данных %1 было прервано: выполните ambarctl init ещё раз.")
                             .arg(quoted(nativePath(m_path))));
        return false;
    }
    if (!baseInf.exists()) {
        problems->append(
            QStringLiteral("В папке %1 нет файла BASE.INF: это не папка данных.").arg(quoted(nativePath(m_path))));
        return false;
    }
    // Tested before BASE.INF is read, so a folder marked unusable reports that reason and not some
    // fault in its settings.
    const QString unusable = unusableProblem();
    if (!unusable.isEmpty()) {
        problems->append(unusable);
        return false;
    }
    if (!baseInf.isFile() || !baseInf.isReadable()) {
        problems->append(QStringLiteral("Файл %1 не удаётся прочитать как файл настроек.")
                             .arg(quoted(QDir::toNativeSeparators(baseInf.absoluteFilePath()))));
        return false;
    }
    return true;
}

// The existence of the marker is what makes the folder unusable; its first line is only an
// explanation. An empty or unreadable marker still yields a problem, with a full stop in place of
// the reason. An empty result means there is no marker.
QString DataFolder::unusableProblem() const
{
    QFile unusable(filePath(kUnusable));
    if (!unusable.exists())
        return QString();
    const QString reason =
        unusable.open(QIODevice::ReadOnly) ? QString::fromUtf8(unusable.readLine()).trimmed() : QString();
    return QStringLiteral("Папка данных %1 помечена как непригодная для работы (файл %2)%3")
        .arg(quoted(nativePath(m_path)), kUnusable,
             reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason);
}

// Checks what can be known without connecting. Problems return false and stop the caller, while
// warnings are collected and leave the result true. A server folder returns early, since the
// remaining tests concern the SQLite file.
bool DataFolder::checkConfiguration(QStringList* problems, QStringList* warnings) const
{
    QString error;
    const std::optional<ConnectionOptions> options = connectionOptions(&error);
    if (!options) {
        problems->append(error);
        return false;
    }
    if (options->backend == ConnectionOptions::Backend::PostgreSQL) {
        // The presence of the key is enough for the warning, and its value is not repeated in the
        // message.
        if (IniFile(filePath(kBaseInf)).value(kDatabaseSection, QStringLiteral("Password")))
            warnings->append(QStringLiteral("В файле BASE.INF указан пароль (ключ Password): программа его не "
                                            "читает. Удалите его из файла и храните пароль в ~/.pgpass."));
        return true;
    }
    // SQLite can create a missing file when it opens one, so absence is reported here first
    // instead of leaving an empty database behind.
    const QFileInfo database(filePath(SqliteBackend::kDatabaseFile));
    if (!database.exists()) {
        problems->append(QStringLiteral("В папке %1 нет файла базы данных %2.")
                             .arg(quoted(nativePath(m_path)), SqliteBackend::kDatabaseFile));
        return false;
    }
    if (!database.isFile()) {
        problems->append(QStringLiteral("%1 в папке %2 не является файлом базы данных.")
                             .arg(SqliteBackend::kDatabaseFile, quoted(nativePath(m_path))));
        return false;
    }
    QFile file(database.absoluteFilePath());
    // Read before opening: SQLite itself would first write a lock file beside it.
    if (database.size() > 0) {
        // An SQLite 3 file begins with a 16-byte header string. A file of zero length skips this
        // test, because SQLite takes it for an empty database; checkTables then deals with it
        // after opening.
        if (!file.open(QIODevice::ReadOnly) || !file.read(16).startsWith("SQLite format 3")) {
            problems->append(QStringLiteral("Файл %1 не является базой данных SQLite или повреждён.")
                                 .arg(quoted(QDir::toNativeSeparators(database.absoluteFilePath()))));
            return false;
        }
    }
    if (isDatabaseReadOnly())
        warnings->append(QStringLiteral("Файл базы данных %1 доступен только для чтения: данные нельзя изменить.")
                             .arg(quoted(QDir::toNativeSeparators(database.absoluteFilePath()))));
    if (isOnNetworkFileSystem())
        warnings->append(networkWarning());
    return true;
}

// Compares an open database with what this program knows. Version 0 means the program's tables
// were not created, and a version above Catalogue::kSchemaVersion is refused. An older version is
// not refused here, but its tables still have to be present.
bool DataFolder::checkTables(Database& db, QStringList* problems) const
{
    const int version = db.schemaVersion();
    if (version == 0) {
        problems->append(QStringLiteral("В базе данных нет таблиц программы: база не создана "
                                        "(создайте её командой ambarctl init)."));
        return false;
    }
    if (version > Catalogue::kSchemaVersion) {
        problems->append(QStringLiteral("База данных создана более новой версией программы (версия %1, "
                                        "эта программа знает версию %2).")
                             .arg(version)
                             .arg(Catalogue::kSchemaVersion));
        return false;
    }
    // The loop goes on after a missing table, so one run names all of them.
    bool ok = true;
    for (const TableSchema& table : db.catalogue().tables()) {
        if (!db.tableExists(table.name())) {
            problems->append(
                QStringLiteral("В базе данных нет таблицы %1 (%2).").arg(table.name(), table.description()));
            ok = false;
        }
    }
    return ok;
}

// Opens the database through open(), so it can report nothing a normal start would let pass unseen
// in its basic checks. Damaged pages do not end the check: the index definitions are still read,
// and both kinds of findings reach the user together.
void DataFolder::checkDatabase(Findings& findings) const
{
    QString error;
    std::unique_ptr<Database> db = open(&error);
    if (!db) {
        findings.problems.append(error);
        return;
    }
    const Damage damaged = damage(*db);
    if (!damaged.summary.isEmpty()) {
        findings.problems.append(damaged.summary);
        findings.details.append(damaged.details);
    }
    if (!QFileInfo(filePath(kTagsInf)).isFile()) {
        // Only rebuilding needs TAGS.INF, and an existing database opens without it, hence a
        // warning and not a problem.
        findings.warnings.append(QStringLiteral("В папке данных нет файла TAGS.INF: индексы нельзя перестроить."));
        return;
    }
    const std::optional<QList<TableTags>> tags = readTags(*db, &error, &findings.warnings);
    if (!tags) {
        findings.problems.append(error);
        return;
    }
    // The other tags still index: such a line is worth fixing, not a reason to stop.
    for (const TableTags& table : *tags)
        findings.warnings.append(table.refused);
}

// Each stage runs only if the one before it succeeded: reading settings from a missing BASE.INF,
// or opening a database with a faulty configuration, would only add follow-on messages.
DataFolder::Findings DataFolder::check() const
{
    Findings findings;
    if (checkFiles(&findings.problems) && checkConfiguration(&findings.problems, &findings.warnings)) {
        const QString settings = settingsWarning();
        if (!settings.isEmpty())
            findings.warnings.append(settings);
        checkDatabase(findings);
    }
    return findings;
}

// Returns an open database owned by the caller, or null with `error` set. The checks come before
// the connection, so a wrong folder is refused without SQLite touching it. Their warnings are
// dropped here; check() is the method that hands them on.
std::unique_ptr<Database> DataFolder::open(QString* error) const
{
    QStringList problems;
    QStringList warnings;
    if (!checkFiles(&problems) || !checkConfiguration(&problems, &warnings)) {
        *error = problems.join(QChar('\n'));
        return nullptr;
    }
    // The configuration check has just obtained options from the same BASE.INF, and returned false
    // if there were none.
    const ConnectionOptions options = *connectionOptions(error);
    QString reason;
    std::unique_ptr<Database> db = Database::open(options, &reason);
    if (!db) {
        *error = options.backend == ConnectionOptions::Backend::PostgreSQL
            ? QStringLiteral("Не удалось подключиться к серверу PostgreSQL %1, порт %2, база %3: %4")
                  .arg(options.host)
                  .arg(options.port)
                  .arg(quoted(options.database), reason.trimmed())
            : QStringLiteral("Не удалось открыть базу данных %1: %2")
                  .arg(quoted(QDir::toNativeSeparators(filePath(SqliteBackend::kDatabaseFile))), reason.trimmed());
        return nullptr;
    }
    // On failure the unique_ptr closes the connection again, so no caller gets a database with
    // tables missing.
    if (!checkTables(*db, &problems)) {
        *error = problems.join(QChar('\n'));
        return nullptr;
    }
    return db;
}

// ---- TAGS.INF -------------------------------------------------------------------------

std::optional<IndexDefinition> DataFolder::parseTagsEntry(const QString& tag, const QString& value, QString* error)
{
    // Extra separators are refused rather than ignored, since a semicolon inside an expression
    // would shift the rest into the wrong fields.
    if (WordsEx(value, kSemicolon) > 4) {
        *error = QStringLiteral("лишние поля: нужно не больше четырёх полей, разделённых \";\"");
        return std::nullopt;
    }
    const QString key = WordNumEx(value, 1, kSemicolon).trimmed();
    if (key.isEmpty()) {
        *error = QStringLiteral("не указано ключевое выражение");
        return std::nullopt;
    }
    bool ok = false;
    const int option = WordNumEx(value, 3, kSemicolon).trimmed().toInt(&ok);
    IndexDefinition definition(tag, key, WordNumEx(value, 2, kSemicolon), ok ? option : IndexDefinition::Regular);
    definition.file = WordNumEx(value, 4, kSemicolon).trimmed();
    return definition;
}

// The four texts go into one arg() call, which fills all places at once. Chained calls would also
// replace a "%1" that happened to stand in the user's own expression.
QString DataFolder::refusal(const QString& table, const QString& tag, const QString& value, const QString& reason)
{
    return QStringLiteral("TAGS.INF, таблица %1, индекс %2 (%3): %4").arg(table, tag.trimmed(), value, reason);
}

// Puts tags the database left out into the same wording as lines refused while reading, rebuilding
// the line's text from the definition.
QStringList DataFolder::refusals(const QString& table, const QList<Database::RefusedTag>& refused)
{
    QStringList messages;
    for (const Database::RefusedTag& r : refused)
        messages.append(refusal(table, r.definition.tag, tagsEntry(r.definition), r.reason));
    return messages;
}

// Reads TAGS.INF into one entry per table and tries each expression against the table's schema
// without changing the database. Lines that cannot index go to `refused` and the rest to
// `definitions`, so one bad line does not lose the others. nullopt is returned only when the file
// is absent. `warnings` may be null, and sections that name no table are then skipped silently.
std::optional<QList<DataFolder::TableTags>> DataFolder::readTags(Database& db, QString* error,
                                                                 QStringList* warnings) const
{
    const QString path = filePath(kTagsInf);
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("В папке %1 нет файла TAGS.INF.").arg(quoted(nativePath(m_path)));
        return std::nullopt;
    }
    const IniFile ini(path);
    QList<TableTags> result;
    for (const QString& section : ini.sections()) {
        const TableSchema* schema = db.schema(section);
        if (!schema) {
            if (warnings)
                warnings->append(QStringLiteral("В TAGS.INF раздел [%1] не называет таблицу базы данных: он пропущен.")
                                     .arg(section));
            continue;
        }
        const QStringList keys = ini.keys(section);
        if (keys.isEmpty())
            continue;   // an empty section keeps the table's indexes
        // The name comes from the schema, not from the section header, so later lookups use the
        // catalogue's spelling. A section whose keys all have empty values still produces an
        // entry, with no definitions, unlike a section without keys.
        TableTags tags {schema->name(), {}, {}};
        for (const QString& key : keys) {
            const QString value = ini.value(section, key).value_or(QString()).trimmed();
            if (value.isEmpty())
                continue;
            QString reason;
            std::optional<IndexDefinition> definition = parseTagsEntry(key, value, &reason);
            if (definition) {
                // The translated SQL is not kept; the call is made for the reason it may leave.
                // The filter is tried only when the key has passed, so the message names the first
                // fault.
                KeyExpression::translateKey(definition->key, *schema, db.backend(), &reason);
                if (reason.isEmpty() && !definition->filter.isEmpty())
                    KeyExpression::translateFilter(definition->filter, *schema, db.backend(), &reason);
            }
            if (reason.isEmpty())
                tags.definitions.append(*definition);
            else
                tags.refused.append(refusal(schema->name(), key, value, reason));
        }
        result.append(tags);
    }
    return result;
}

// Rebuilds table by table, each in its own transaction. A failure therefore leaves earlier tables
// rebuilt, and the error message lists them. `warnings` and `refused` may be null; `refused` is
// filled only if all tables went through.
bool DataFolder::reindex(Database& db, QString* error, QStringList* warnings, QStringList* refused) const
{
    if (db.kind() == SqlBackend::Kind::SQLite && isDatabaseReadOnly()) {
        *error = QStringLiteral("Файл базы данных доступен только для чтения: индексы не перестроены.");
        return false;
    }
    const std::optional<QList<TableTags>> all = readTags(db, error, warnings);
    if (!all)
        return false;
    // What can be seen beforehand stops the rebuild before any table is touched.
    for (const TableTags& tags : *all) {
        if (!db.tableExists(tags.table)) {
            *error = QStringLiteral("В базе данных нет таблицы %1: индексы не перестроены.").arg(tags.table);
            return false;
        }
    }
    QStringList rebuilt;
    QStringList messages;
    // The walk follows the catalogue, not TAGS.INF. A table without an entry is still passed on,
    // with null tags: it has to be free for exclusive use as well, though its indexes stay as they
    // are.
    for (const QString& table : db.catalogue().names()) {
        const auto tags = std::find_if(all->cbegin(), all->cend(), [&table](const TableTags& t) {
            return t.table.compare(table, Qt::CaseInsensitive) == 0;
        });
        const bool listed = tags != all->cend();
        if (!reindexTable(db, table, listed ? &*tags : nullptr, error, &messages)) {
            if (!rebuilt.isEmpty())
                *error += QStringLiteral(" Индексы таблиц %1 уже перестроены.").arg(rebuilt.join(QStringLiteral(", ")));
            return false;
        }
        if (listed)
            rebuilt.append(table);
    }
    if (refused)
        refused->append(messages);
    return true;
}

// One table had exclusively, as the program has it for the rebuild: no other copy may
// have it open or locked. Without tags the table keeps its indexes. The lines that cannot
// index, and the tags the rebuild left out, are added to `messages`.
bool DataFolder::reindexTable(Database& db, const QString& table, const TableTags* tags, QString* error,
                              QStringList* messages) const
{
    // The schema supplies only the description for messages; without one the bare table name is
    // used.
    const TableSchema* schema = db.schema(table);
    const QString title = schema && !schema->description().isEmpty()
        ? QStringLiteral("%1 (%2)").arg(table, schema->description())
        : table;
    // Another copy's hold, or a fault of the lock file or the server, which no wait mends.
    const auto refusedLock = [&] {
        *error = db.failure() == Database::Failure::Busy || db.failure() == Database::Failure::None
            ? QStringLiteral("Таблица %1 занята другим пользователем (открыта или заблокирована): "
                             "её индексы и индексы следующих таблиц не перестроены.")
                  .arg(title)
            : db.lastError() + QStringLiteral(" Индексы не перестроены.");
    };
    // Exclusive use comes first, then the table lock. The guards release in reverse order of
    // declaration on every return below, so the lock goes before the use.
    if (!db.useTable(table, LockSpace::Mode::Exclusive)) {
        refusedLock();
        return false;
    }
    const LockGuard used = LockGuard::held([&db, &table] { db.unuseTable(table, LockSpace::Mode::Exclusive); });
    const LockGuard locked = LockGuard::table(db, table);
    if (!locked) {
        refusedLock();
        return false;
    }
    if (!tags)
        return true;
    QList<Database::RefusedTag> left;
    // Declared after both guards, so the transaction ends while the table is still held, whether
    // it was committed or not.
    TransactionGuard transaction(db);
    // The chain stops at the first failure, so commit is reached only after a successful rebuild.
    // Tags collected in `left` do not count as a failure; they are reported along with the lines
    // refused on reading.
    if (!transaction || !db.rebuildIndexes(table, tags->definitions, &left) || !transaction.commit()) {
        *error = QStringLiteral("Индексы таблицы %1 не построены: %2").arg(table, db.lastError());
        return false;
    }
    *messages << tags->refused << refusals(table, left);
    return true;
}

// Produces the TAGS.INF of a new folder: a heading, then a [table] section per catalogue table
// with one line per tag. A catalogue tag "INN" with key "Inn", no filter and no file becomes
// "INN=Inn;;;". Lines end in CR LF, and the last empty entry gives the text its closing line
// break.
QString DataFolder::standardTagsText(const Catalogue& catalogue)
{
    QStringList lines {QStringLiteral("; Индексы таблиц: ключевое выражение;условие;вид (1 уникальный, "
                                      "2 кандидат);файл индекса"),
                       QString()};
    for (const TableSchema& table : catalogue.tables()) {
        lines.append(QChar('[') + table.name() + QChar(']'));
        QStringList tags;
        for (const IndexDefinition& d : table.indexes() + extraTags(table.name())) {
            // The catalogue's own indexes come first in the joined list, so where an extra tag has
            // the same name, in whatever case, the catalogue's definition stays.
            if (tags.contains(d.tag, Qt::CaseInsensitive))
                continue;
            tags.append(d.tag);
            lines.append(d.tag + QChar('=') + tagsEntry(d));
        }
        lines.append(QString());
    }
    return lines.join(QStringLiteral("\r\n"));
}

// ---- file system ----------------------------------------------------------------------

bool DataFolder::isDatabaseReadOnly() const
{
    const QFileInfo database(filePath(SqliteBackend::kDatabaseFile));
    const QFileInfo folder(m_path);
    if (database.exists() && (!database.isWritable() || !hasWriteBit(database)))
        return true;
    // The rollback journal is written beside the database.
    return folder.isDir() && (!folder.isWritable() || !hasWriteBit(folder));
}

// The values are the f_type numbers that statfs reports on Linux. FUSE is counted as a whole, so a
// local disk mounted through FUSE brings the network warning too.
bool DataFolder::isNetworkFileSystemType(quint64 type)
{
    switch (type) {
    case 0x6969ull:       // NFS
    case 0x517Bull:       // SMB
    case 0xFF534D42ull:   // CIFS
    case 0xFE534D42ull:   // SMB2
    case 0x65735546ull:   // FUSE: sshfs, rclone and the like
    case 0x564Cull:       // NCP (NetWare)
    case 0x5346414Full:   // AFS
    case 0x6B414653ull:   // kAFS
    case 0x73757245ull:   // Coda
    case 0x01021997ull:   // 9P (virtual machine shares)
    case 0x00C36400ull:   // Ceph
    case 0x0BD00BD0ull:   // Lustre
    case 0x01161970ull:   // GFS2
    case 0x7461636Full:   // OCFS2
        return true;
    default: return false;
    }
}

bool DataFolder::isOnNetworkFileSystem() const
{
    struct statfs info {};
    // If the file system cannot be asked, it is taken as local: the answer only decides on a
    // warning and should not get in the way of opening.
    if (::statfs(QFile::encodeName(QDir(m_path).absolutePath()).constData(), &info) != 0)
        return false;
    // The step through unsigned long matters where long has 32 bits: the CIFS value 0xFF534D42 is
    // negative there, and a direct cast to 64 bits would extend the sign to 0xFFFFFFFFFF534D42,
    // which matches no case.
    return isNetworkFileSystemType(static_cast<quint64>(static_cast<unsigned long>(info.f_type)));
}

QString DataFolder::networkWarning()
{
    return QStringLiteral("База данных открыта на сетевом диске. Для работы нескольких рабочих мест "
                          "используйте сервер PostgreSQL.");
}

// ---- creation -------------------------------------------------------------------------

bool DataFolder::refuseExisting(const std::optional<Server>& server, QString* error) const
{
    QStringList present;
    for (const QString& name : {kBaseInf, kTagsInf})
        if (QFileInfo::exists(filePath(name)))
            present.append(name);
    if (!server && QFileInfo::exists(filePath(SqliteBackend::kDatabaseFile)))
        present.append(SqliteBackend::kDatabaseFile);
    if (present.isEmpty())
        return false;
    *error = QStringLiteral("В папке %1 уже есть папка данных (%2): она оставлена без изменений.")
                 .arg(quoted(nativePath(m_path)), present.join(QStringLiteral(", ")));
    return true;
}

// Writes the settings under the pending name, so a half-finished creation does not look like a
// data folder. create() does the renaming.
bool DataFolder::writeBaseInf(const std::optional<Server>& server, const QList<Setting>& settings, QString* error) const
{
    const Globals start;   // the start values of the display pictures and roundings
    IniFile ini(filePath(kPendingBaseInf));
    const QString format = QStringLiteral("Format");
    const QList<Setting> standard {{"Boot", "Title", "Новая база данных"},
                                   {format, "Summa", start.pic_summa},
                                   {format, "Total", start.pic_total},
                                   {format, "Amount", start.pic_amount},
                                   {format, "Price", start.pic_price},
                                   {format, "Count", start.pic_count},
                                   {format, "Percent", start.pic_percent},
                                   {format, "Bucks", start.pic_bucks},
                                   {format, "Number", start.pic_number},
                                   {format, "Round", QString::number(start.round)},
                                   {format, "TaxRound", QString::number(start.tax_round)},
                                   {format, "Point", QString(start.point)},
                                   {format, "Decimal", QString::number(start.decimals)},
                                   {"Default", "Common.Owner", ""},
                                   {"Default", "Common.NDS", "20"},
                                   {"Default", "Common.Tax", "0"}};
    bool ok = true;
    // The caller's settings follow the standard ones, so for a key present in both the caller's
    // value is set last. After the first failure `ok` stays false and nothing more is set.
    for (const Setting& s : standard + settings)
        ok = ok && ini.setValue(s.section, s.key, s.value);
    // Writing this section is what makes connectionOptions choose PostgreSQL later, so it must not
    // appear in an SQLite folder. No password is written.
    if (server) {
        ok = ok && ini.setValue(kDatabaseSection, QStringLiteral("Host"), server->host)
            && ini.setValue(kDatabaseSection, QStringLiteral("Port"), QString::number(server->port))
            && ini.setValue(kDatabaseSection, QStringLiteral("Database"), server->database)
            && ini.setValue(kDatabaseSection, QStringLiteral("User"), server->user);
        if (!server->schema.isEmpty())
            ok = ok && ini.setValue(kDatabaseSection, QStringLiteral("Schema"), server->schema);
    }
    if (!ok || !ini.save()) {
        *error = QStringLiteral("Не удалось записать файл BASE.INF в папку %1.").arg(quoted(nativePath(m_path)));
        return false;
    }
    return true;
}

// Creates tables and indexes and runs the caller's filler in one transaction, with the commit
// last. TAGS.INF must already be written, since the index definitions are read back from it.
bool DataFolder::build(Database& db, const Filler& fill, QString* error) const
{
    TransactionGuard transaction(db);
    if (!transaction) {
        *error = db.lastError();
        return false;
    }
    bool ok = db.createTables();
    if (!ok)
        *error = QStringLiteral("Таблицы не созданы: %1").arg(db.lastError());
    std::optional<QList<TableTags>> all;
    if (ok) {
        all = readTags(db, error);
        ok = all.has_value();
    }
    // Stricter than a later reindex: here a single refused line fails the creation, because the
    // text was generated from the catalogue. If reading failed, the loop runs over an empty list
    // and the earlier error is kept.
    for (const TableTags& tags : all.value_or(QList<TableTags>())) {
        if (ok && !tags.refused.isEmpty()) {
            *error = tags.refused.first();
            ok = false;
        }
        if (ok && !db.rebuildIndexes(tags.table, tags.definitions)) {
            *error = QStringLiteral("Индексы таблицы %1 не построены: %2").arg(tags.table, db.lastError());
            ok = false;
        }
    }
    // An empty `fill` is allowed. A filler that returns false has to set `error` itself, as
    // nothing is added here.
    if (ok && fill)
        ok = fill(db, error);
    if (ok && !transaction.commit()) {
        *error = QStringLiteral("База данных не записана: %1").arg(db.lastError());
        ok = false;
    }
    return ok;
}

// Names what a creation may have written, for removal after a failure. For a server the SQLite
// names are left out: refuseExisting lets such a file pass in that case, so it may have been there
// before.
QStringList DataFolder::createdFiles(const std::optional<Server>& server) const
{
    QStringList created {kTagsInf, kPendingBaseInf};
    if (!server)
        created << SqliteBackend::kDatabaseFile << SqliteBackend::kDatabaseFile + QStringLiteral("-journal")
                << SqliteBackend::kLockFile;
    return created;
}

void DataFolder::removeFiles(const QStringList& names) const
{
    for (const QString& name : names)
        QFile::remove(filePath(name));
}

// Makes the folder, takes the mark, opens the database, writes TAGS.INF and the pending BASE.INF,
// builds the tables and finally renames BASE.INF. Whatever fails before that rename is undone, so
// the command can be repeated.
bool DataFolder::create(const std::optional<Server>& server, const QList<Setting>& settings, QString* error,
                        const Filler& fill) const
{
    // What a creation stopped midway left is its own: made again, not refused.
    const bool interrupted = QFileInfo::exists(filePath(kUnderConstruction)) && !QFileInfo::exists(filePath(kBaseInf));
    if (!interrupted && refuseExisting(server, error))
        return false;
    // Remembered so that a failure removes only a folder made by this call, not one the user
    // already had.
    const bool madeFolder = !QFileInfo(m_path).isDir();
    if (madeFolder && !QDir().mkpath(m_path)) {
        *error = QStringLiteral("Не удалось создать папку %1.").arg(quoted(nativePath(m_path)));
        return false;
    }
    // The mark is a lock file that names its process: a creation that is still running
    // keeps it, one that was killed leaves it to be taken over.
    QLockFile mark(filePath(kUnderConstruction));
    // Zero turns off expiry by age, so a long creation does not lose its mark to a second command.
    // A mark whose process is gone can still be taken over. tryLock(0) then answers at once
    // instead of waiting.
    mark.setStaleLockTime(0);
    if (!mark.tryLock(0)) {
        *error = mark.error() == QLockFile::LockFailedError
            ? QStringLiteral("Папка данных %1 сейчас создаётся другой командой: дождитесь её окончания.")
                  .arg(quoted(nativePath(m_path)))
            : QStringLiteral("Не удалось записать файл %1 в папку %2.")
                  .arg(kUnderConstruction, quoted(nativePath(m_path)));
        if (madeFolder)
            QDir().rmdir(m_path);
        return false;
    }
    // Cleaning up waits until the mark is held. The `interrupted` test is also true while another
    // creation is running, and its files must not be deleted.
    if (interrupted)
        removeFiles(createdFiles(std::nullopt));
    // The order matters: unlocking deletes the mark file, and rmdir removes only an empty folder,
    // so the folder has to go last. It returns false so that callers can write `return undo()`.
    auto undo = [&] {
        removeFiles(createdFiles(server));
        mark.unlock();
        if (madeFolder)
            QDir().rmdir(m_path);
        return false;
    };

    ConnectionOptions options = server ? optionsFor(*server) : ConnectionOptions::sqlite(m_path);
    // Only a schema named in the settings is to be created; without a name the server's existing
    // default is used.
    options.createSchema = server.has_value() && !server->schema.isEmpty();
    QString reason;
    std::unique_ptr<Database> db = Database::open(options, &reason);
    if (!db) {
        *error = QStringLiteral("Не удалось создать базу данных: %1").arg(reason.trimmed());
        return undo();
    }
    // refuseExisting sees only local files, so a server that already holds the program's tables is
    // found here, before anything is built. Undoing then removes local files only.
    if (server && db->schemaVersion() > 0) {
        *error = QStringLiteral("На сервере %1 в базе %2 уже есть таблицы программы: они оставлены без изменений.")
                     .arg(server->host, quoted(server->database));
        return undo();
    }
    QSaveFile tags(filePath(kTagsInf));
    const QByteArray text = standardTagsText(db->catalogue()).toUtf8();
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a short write
    // leaves no partial TAGS.INF.
    if (!tags.open(QIODevice::WriteOnly) || tags.write(text) != text.size() || !tags.commit()) {
        *error = QStringLiteral("Не удалось записать файл TAGS.INF в папку %1.").arg(quoted(nativePath(m_path)));
        return undo();
    }
    if (!writeBaseInf(server, settings, error) || !build(*db, fill, error))
        return undo();
    // The connection is closed before BASE.INF gets its final name, so the folder becomes usable
    // only when this call has let go of the database. The mark is released when `mark` goes out of
    // scope on return.
    db.reset();
    if (!QFile::rename(filePath(kPendingBaseInf), filePath(kBaseInf))) {
        *error = QStringLiteral("Не удалось записать файл BASE.INF в папку %1.").arg(quoted(nativePath(m_path)));
        return undo();
    }
    return true;
}
