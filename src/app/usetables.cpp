/*
 * Connects the program to its data folder, opens the catalogue's tables in work areas and keeps
 * their indexes in line with TAGS.INF. Init must succeed before tables are opened: it checks the
 * path, lets the user choose another folder and attaches the database to the shared
 * DataConnection. Use and Reindex then work through that connection, while the tags read from the
 * folder stay with the UseTables object. Failures pass through Error, which leaves its number in
 * nerror for the caller to test. The static uses and reindexAll run these steps over the whole
 * catalogue.
 */
#include "app/usetables.h"

#include "app/dataconnection.h"
#include "app/errorlog.h"
#include "app/networkshare.h"
#include "app/scopestack.h"
#include "app/setup.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/profile.h"
#include "engine/database.h"
#include "engine/sqlitebackend.h"
#include "engine/table.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Drops the folder and the last extension: "data/goods.dbf" gives "goods". A dot in first place
// does not count as an extension, so the result does not become empty that way.
QString withoutExtension(const QString& name)
{
    const QString file = QFileInfo(name).fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

// Gives one spelling per folder, since openDatabase compares the result as text with the folder of
// the live connection.
QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir(NetworkShare::localPath(path)).absolutePath());
}

// The order of the tags counts too: the lists are compared position by position. Only the tag name
// ignores case; a key or filter that differs in case counts as out of date and leads to a rebuild.
bool sameTags(const QList<IndexDefinition>& a, const QList<IndexDefinition>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].tag.compare(b[i].tag, Qt::CaseInsensitive) != 0 || a[i].key != b[i].key || a[i].filter != b[i].filter
            || a[i].option != b[i].option)
            return false;
    }
    return true;
}

// Path: relative to the start folder when the folder lies inside it, spelled as on disk.
QString storedFolder(const QString& chosen)
{
    const QFileInfo info(NetworkShare::localPath(chosen));
    // The canonical path is empty for a path that does not exist, hence the fallback to the
    // absolute one.
    const QString onDisk = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString relative = QDir(QDir::current().canonicalPath()).relativeFilePath(onDisk);
    if (relative.isEmpty() || relative == QLatin1String("."))
        return QStringLiteral(".");
    // From /srv/app, the folder /srv/app/data is stored as "data", while /srv/data would be
    // "../data" and is stored in full.
    return relative.startsWith(QLatin1String("..")) ? onDisk : relative;
}

// Outlives the UseTables objects, which are made anew by each call of uses and reindexAll.
bool networkWarned = false;

// The file's own permission bits, which hold for an administrator too: QFileInfo's
// "user" bits follow access(2), and root may write anything.
bool markedReadOnly(const QString& file)
{
    const QFileInfo info(file);
    // Read-only means that none of the three write bits is set: 0444 is, 0644 is not. A file that
    // does not exist does not count as read-only.
    return info.exists() && !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

}   // namespace

// Error drops these numbers at once: no log entry, no message, and nerror stays as it was.
bool UseTables::isPassedOver(int nerror)
{
    return nerror == kAccessDenied || nerror == kIndexMissing || nerror == 1561 || nerror == 1562 || nerror == 1569;
}

UseTables::UseTables(UserInterface* ui) : m_ui(ui) {}

Database* UseTables::database() const { return DataConnection::instance().database(); }

int UseTables::say(const QString& text, int code, const QString& title) const
{
    // Without an interface the answer is 0, which is none of the button codes, and the work goes
    // on unshown.
    return m_ui ? m_ui->messageBox(text, code, title) : 0;
}

bool UseTables::Init()
{
    ScopeStack::Guard scope(QStringLiteral("UseTables.Init"));
    if (!IsReady(Value(globals().tables)))
        return false;
    // The folder is chosen by the user only when the configured one fails the check;
    // chooseDataFolder puts the new path in globals, where openDatabase reads it.
    if (!CheckDataBase(globals().tables) && !chooseDataFolder())
        return false;
    nerror = 0;
    return openDatabase();
}

bool UseTables::IsReady(const Value& tcpath) const
{
    if (!tcpath.isText() || tcpath.toText().trimmed().isEmpty()) {
        say(QStringLiteral("Не указан путь к данным."), MessageIcon::Stop, caption);
        return false;
    }
    const QString path = tcpath.toText().trimmed();
    // Only a network path is tested for being reachable here. A local folder that does not exist
    // passes and is caught by CheckDataBase.
    if (NetworkShare::isNetworkPath(path) && !NetworkShare::isConnected(path)) {
        say(NetworkShare::serverMessage(NetworkShare::server(path)) + QStringLiteral("\nПуть (") + path
                + QStringLiteral(") не найден."),
            MessageIcon::Exclamation, QStringLiteral("Подключение"));
        return false;
    }
    return true;
}

bool UseTables::CheckDataBase(const QString& cpath) const
{
    const DataFolder folder(absoluteFolder(cpath));
    if (!folder.hasBaseInf())
        return false;
    QString error;
    const std::optional<ConnectionOptions> options = folder.connectionOptions(&error);
    if (!options) {
        // BASE.INF is there but cannot name its database: say what is wrong with it.
        say(error, MessageIcon::Stop, caption);
        return false;
    }
    // A server database has no file to look for, so whether it can be reached shows only in
    // openDatabase. For SQLite the database file must exist already.
    if (options->backend == ConnectionOptions::Backend::PostgreSQL)
        return true;
    return QFileInfo(folder.filePath(SqliteBackend::kDatabaseFile)).isFile();
}

bool UseTables::chooseDataFolder()
{
    say(QStringLiteral("База данных (\"BASE\") не найдена по указанному пути \"") + globals().tables
            + QStringLiteral("\"."),
        MessageIcon::Exclamation, caption);
    if (!m_ui)
        return false;
    const QString chosen = m_ui->getFolder(QDir::currentPath(), QStringLiteral("Место расположения базы данных"), 1);
    // Checked before anything is stored, so a cancelled or unsuitable choice leaves both the
    // settings and globals as they were.
    if (chosen.isEmpty() || !IsReady(Value(chosen)) || !CheckDataBase(chosen))
        return false;
    // The relative form goes to the settings, and Setup::folder turns the same text into the value
    // used in this run.
    const QString stored = storedFolder(chosen);
    Profiles::SetLocalProfile(QStringLiteral("Boot"), QStringLiteral("Tables"), Value(stored));
    globals().tables = Setup::folder(stored);
    return true;
}

bool UseTables::openDatabase()
{
    const QString path = absoluteFolder(globals().tables);
    DataConnection& connection = DataConnection::instance();
    // A new pass of the main loop keeps the connection, and with it what it left open.
    if (connection.database() && connection.folder() == path)
        return true;
    // Nothing is attached until the checks below have passed; each early return leaves the shared
    // connection as it was.
    DataFolder folder(path);
    // An import whose verification failed leaves its folder marked: working in it would
    // show balances that do not agree with the old data.
    const QString unusable = folder.unusableProblem();
    if (!unusable.isEmpty()) {
        say(unusable, MessageIcon::Stop, caption);
        return false;
    }
    QString error;
    std::optional<ConnectionOptions> options = folder.connectionOptions(&error);
    if (!options) {
        Error(kConnectivity, error, QStringLiteral("Init"), 0);
        return false;
    }
    const bool sqlite = options->backend == ConnectionOptions::Backend::SQLite;
    // For host db, port 5432, database stock and schema main this reads "PostgreSQL
    // db:5432/stock/main". The text serves the password prompt and the error message, and
    // FullDBFName later puts table names after it.
    const QString location = sqlite
        ? QDir::toNativeSeparators(folder.filePath(SqliteBackend::kDatabaseFile))
        : QStringLiteral("PostgreSQL %1:%2/%3").arg(options->host).arg(options->port).arg(options->database)
            + (options->schema.isEmpty() ? QString() : QLatin1Char('/') + options->schema);
    const QString prompt = QStringLiteral("Пароль пользователя %1 для базы данных %2:")
                               .arg(options->user.isEmpty() ? QStringLiteral("по умолчанию") : options->user, location);
    // The callback takes copies of the texts and the interface pointer instead of this object,
    // because uses and reindexAll hold UseTables as a local while the connection lives on. The
    // interface must exist whenever the password is asked for.
    UserInterface* ui = m_ui;
    const QString title = caption;
    // Asked at most once per connection and handed straight to the driver.
    options->askPassword = [ui, prompt, title] { return ui ? ui->askPassword(prompt, title) : QString(); };
    options->lockWaiting = [](bool waiting) {
        // Looked up at each call, so a replaced interface gets the wait cursor and a missing one
        // is skipped.
        if (UserInterface* current = UserInterface::current())
            current->setWaiting(waiting);
    };
    QString reason;
    std::unique_ptr<Database> db = Database::open(*options, &reason);
    if (!db) {
        Error(kConnectivity, QStringLiteral("Не удалось открыть базу данных %1: %2").arg(location, reason.trimmed()),
              QStringLiteral("Init"), 0);
        return false;
    }
    // Must precede attach: a database whose schema is refused is closed with the local pointer and
    // does not become the shared connection.
    if (!checkSchema(*db))
        return false;
    // Either the folder's own mark or the file's permission bits is enough. A PostgreSQL
    // connection is not marked read-only here.
    const bool readOnly =
        sqlite && (folder.isDatabaseReadOnly() || markedReadOnly(folder.filePath(SqliteBackend::kDatabaseFile)));
    connection.attach(std::move(db), path, location, readOnly);
    if (sqlite)
        warnNetworkOnce(folder);
    const QString settings = folder.settingsWarning();
    if (!settings.isEmpty())
        say(settings, MessageIcon::Exclamation, caption);
    return true;
}

bool UseTables::checkSchema(Database& db)
{
    // An older schema is upgraded in place, a newer one refused. If the program knew version 5, a
    // database of version 3 would be migrated and one of version 6 turned away.
    const int version = db.schemaVersion();
    QString problem;
    if (version == 0)
        problem = QStringLiteral("В базе данных нет таблиц программы: база не создана "
                                 "(создайте её командой ambarctl init).");
    else if (version > Catalogue::kSchemaVersion)
        problem = QStringLiteral("База данных создана более новой версией программы (версия %1, "
                                 "эта программа знает версию %2).")
                      .arg(version)
                      .arg(Catalogue::kSchemaVersion);
    else if (version < Catalogue::kSchemaVersion && !db.migrate())
        problem = db.lastError();
    if (problem.isEmpty())
        return true;
    Error(kConnectivity, problem, QStringLiteral("Init"), 0);
    return false;
}

void UseTables::warnNetworkOnce(const DataFolder& folder)
{
    if (networkWarned || !folder.isOnNetworkFileSystem())
        return;
    // Set only when the warning is really due, so a local folder opened first does not use it up.
    networkWarned = true;
    say(DataFolder::networkWarning(), MessageIcon::Exclamation, caption);
}

QString UseTables::FullDBFName(const QString& tcdbfname)
{
    // Fills dbfname and dbftitle for later messages as well as returning the name. A table unknown
    // to the schema still gets a name, made from the alias, so that Use can say what it did not
    // find.
    const QString alias = withoutExtension(tcdbfname);
    const Database* db = database();
    const TableSchema* schema = db ? db->schema(alias) : nullptr;
    const QString name = schema ? schema->name() : alias;
    const QString location = DataConnection::instance().location();
    dbfname = location.isEmpty() ? QDir::toNativeSeparators(absoluteFolder(globals().tables) + QLatin1Char('/') + name)
                                 : location + QLatin1Char('/') + name;
    dbftitle = schema && !schema->description().isEmpty() ? schema->description() : alias;
    return dbfname;
}

QString UseTables::tableName(const QString& alias) const
{
    // Looks up the same description as FullDBFName but leaves dbfname and dbftitle alone, so it
    // can be called in the middle of a message.
    const Database* db = database();
    const TableSchema* schema = db ? db->schema(alias) : nullptr;
    return schema && !schema->description().isEmpty() ? schema->description() : alias;
}

bool UseTables::Use(const Value& tcdbfname, const Value& tcalias)
{
    ScopeStack::Guard scope(QStringLiteral("UseTables.Use"));
    // A value that is not text asks for nothing and counts as success.
    if (!tcdbfname.isText())
        return true;
    const QString name = withoutExtension(tcdbfname.toText().trimmed());
    const QString alias = tcalias.isText() && !tcalias.toText().trimmed().isEmpty() ? tcalias.toText().trimmed() : name;
    // Must come before the checks below, since the message about a missing table shows dbfname.
    FullDBFName(name);
    WorkAreas& areas = WorkAreas::instance();
    // The alias alone decides: if it is open, the call succeeds without looking at which table it
    // stands for.
    if (areas.isOpen(alias))
        return true;
    Database* db = database();
    const TableSchema* schema = db ? db->schema(name) : nullptr;
    if (!schema || !db->tableExists(schema->name())) {
        say(QStringLiteral("Файл ") + dbfname + QStringLiteral(" не найден."), MessageIcon::Stop, caption);
        return false;
    }
    // Cleared so that the test below sees only an error of this opening, not one left by an
    // earlier table.
    nerror = 0;
    if (!areas.open(schema->name(), alias))
        Error(kConnectivity, areas.lastError(), QStringLiteral("Use"), 0);
    if (nerror != 0) {
        // The last letter of the first word is a Latin "a", as the message has always read.
        say(QStringLiteral("Возникла ошибка при подключении таблицы ") + alias, MessageIcon::Exclamation, caption);
        return false;
    }
    // The outcome is not tested: a table whose indexes could not be refreshed is still open and
    // usable.
    refreshIndexes(schema->name());
    if (DataConnection::instance().isReadOnly())
        say(QStringLiteral("Таблица ") + tableName(alias) + QStringLiteral(" открыта только для чтения"),
            MessageIcon::Stop, caption);
    return true;
}

// The result points into m_tags, so it must not be kept beyond the life of this object. Null means
// no database, no readable TAGS.INF or no entry for the table.
const DataFolder::TableTags* UseTables::tagsOf(const QString& table)
{
    Database* db = database();
    if (!db)
        return nullptr;
    if (!m_tagsRead) {
        // Set before reading, so a faulty TAGS.INF is reported once per object and not again for
        // each table.
        m_tagsRead = true;
        const DataFolder folder(DataConnection::instance().folder());
        if (QFileInfo(folder.filePath(DataFolder::kTagsInf)).isFile()) {
            QString error;
            m_tags = folder.readTags(*db, &error);
            if (!m_tags)
                Error(kInvalidTags, error, QStringLiteral("TAGS.INF"), 0);
        }
    }
    if (!m_tags)
        return nullptr;
    for (const DataFolder::TableTags& tags : std::as_const(*m_tags)) {
        if (tags.table.compare(table, Qt::CaseInsensitive) == 0)
            return &tags;
    }
    return nullptr;
}

// Builds the table's tags; the lines of TAGS.INF that cannot index are reported, once
// for the table, and the other tags are built all the same.
bool UseTables::rebuild(const DataFolder::TableTags& tags, const QString& method)
{
    Database* db = database();
    QList<Database::RefusedTag> left;
    // The caller must hold the table's lock and release it. False means the rebuild itself failed;
    // refused lines are reported but still give true.
    if (!db->rebuildIndexes(tags.table, tags.definitions, &left))
        return false;
    const QStringList messages = tags.refused + DataFolder::refusals(tags.table, left);
    if (!messages.isEmpty())
        Error(kInvalidTags, messages.join(QChar('\n')), method, 0);
    return true;
}

// An index missing or out of date is rebuilt from TAGS.INF when the table can be had;
// either way the user is not troubled with it.
void UseTables::refreshIndexes(const QString& table)
{
    const DataFolder::TableTags* wanted = tagsOf(table);
    Database* db = database();
    // Matching tags end the matter before any lock is asked for, which is the usual path when a
    // table is opened.
    if (!wanted || sameTags(db->tags(table), wanted->definitions))
        return;
    // The lock is tried last, so it is held only when all three conditions allow the work, and
    // this early return has nothing to release.
    if (DataConnection::instance().isReadOnly() || db->transactionLevel() > 0 || !db->lockTable(table)) {
        Error(kIndexMissing, table, QStringLiteral("Use"), 0);
        return;
    }
    if (!rebuild(*wanted, QStringLiteral("Use")))
        Error(kIndexMissing, db->lastError(), QStringLiteral("Use"), 0);
    // Reached after success and failure alike; otherwise other workstations would stay locked out
    // of the table.
    db->unlockTable(table);
}

bool UseTables::Reindex(const QString& tcalias)
{
    ScopeStack::Guard scope(QStringLiteral("UseTables.Reindex"));
    WorkAreas& areas = WorkAreas::instance();
    const QString selected = areas.selected();
    // Each way out goes through this, so the work area selected on entry is selected again.
    const auto done = [&areas, &selected](bool result) {
        areas.select(selected);
        return result;
    };
    const QString name = withoutExtension(tcalias);
    FullDBFName(name);
    Database* db = database();
    const TableSchema* schema = db ? db->schema(name) : nullptr;
    if (!schema || !db->tableExists(schema->name()))
        return done(false);
    // Exclusively: refused while another copy has the table open; the whole-table lock
    // besides keeps out a connection that locks without opening the table.
    const QString table = schema->name();
    if (DataConnection::instance().isReadOnly() || !db->useTable(table, LockSpace::Mode::Exclusive))
        return done(false);
    if (!db->lockTable(table)) {
        // The exclusive use is already held here and must be given back before leaving.
        db->unuseTable(table, LockSpace::Mode::Exclusive);
        return done(false);
    }
    if (m_ui)
        m_ui->showInfo(QStringLiteral("Построение индексов \n") + tableName(schema->name()));
    const DataFolder folder(DataConnection::instance().folder());
    bool ok = QFileInfo(folder.filePath(DataFolder::kTagsInf)).isFile();
    // No entry for the table is no failure: nothing is rebuilt and the result stays true. A
    // missing or unreadable TAGS.INF gives false.
    const DataFolder::TableTags* wanted = ok ? tagsOf(schema->name()) : nullptr;
    ok = ok && m_tags.has_value();
    if (ok && wanted && !rebuild(*wanted, QStringLiteral("Reindex"))) {
        Error(kInvalidTags, db->lastError(), QStringLiteral("Reindex"), 0);
        ok = false;
    }
    // Released in the reverse order of taking, whatever the rebuild gave.
    db->unlockTable(table);
    db->unuseTable(table, LockSpace::Mode::Exclusive);
    return done(ok);
}

void UseTables::Error(int error, const QString& message, const QString& method, int line)
{
    if (isPassedOver(error))
        return;
    ErrorDetail detail;
    detail.number = error;
    detail.message = message;
    detail.method = method;
    detail.line = line;
    // Taken here, while the scopes of the failing call are still on the stack.
    detail.stack = ScopeStack::current();
    ErrorLog::logerror(error, method, line, detail);
    // Use relies on this number to learn that the opening failed; the fields after it keep the
    // details of the latest error.
    nerror = error;
    cmessage = message;
    csource.clear();
    cmethod = method;
    nline = line;
    say(QStringLiteral("Ошибка :\t") + message + QStringLiteral("\nМетод :\t\"") + method
            + QStringLiteral("\"\nСтрока :\t") + (line == 0 ? QString() : QString::number(line)),
        MessageIcon::Stop, QStringLiteral("Ошибка № ") + QString::number(error));
}

bool UseTables::uses(UserInterface* ui)
{
    ScopeStack::Guard scope(QStringLiteral("uses"));
    Globals& g = globals();
    // Asked for only when no path is set at all; a path that is set but wrong is dealt with in
    // Init.
    if (g.tables.trimmed().isEmpty()) {
        const QString chosen = ui ? ui->getFolder(QDir::currentPath(), QString(), 1) : QString();
        if (chosen.isEmpty()) {
            if (ui)
                ui->messageBox(QStringLiteral("Не указан путь к файлам данных."), MessageIcon::Stop,
                               QStringLiteral("Подключение данных"));
            return false;
        }
        g.tables = Setup::folder(chosen);
    }
    UseTables tables(ui);
    if (!tables.Init())
        return false;
    for (const QString& name : tables.database()->catalogue().names()) {
        if (!tables.Use(Value(name))) {
            // All tables or none: one failure closes every work area, including those open before
            // this call.
            WorkAreas::instance().closeAll();
            return false;
        }
    }
    return true;
}

bool UseTables::reindexAll(UserInterface* ui)
{
    ScopeStack::Guard scope(QStringLiteral("Reindex"));
    if (ui)
        ui->showInfo(QStringLiteral("Построение индексов"));
    // Hides the progress text on every way out, including a failed Init.
    const auto done = [ui](bool result) {
        if (ui)
            ui->hideInfo();
        return result;
    };
    UseTables tables(ui);
    if (!tables.Init())
        return done(false);
    WorkAreas& areas = WorkAreas::instance();
    // Both names are needed to reopen, because one table may be open under an alias that differs
    // from its name.
    QList<QPair<QString, QString>> noted;   // alias, table
    for (const QString& alias : areas.aliases())
        noted.append({alias, areas.table(alias)->name()});
    const QString selected = areas.selected();
    // The areas must be closed before the loop, since Reindex asks for each table exclusively.
    areas.closeAll();
    bool ok = true;
    for (const QString& name : tables.database()->catalogue().names()) {
        if (!tables.Reindex(name)) {
            ok = false;
            // The first failure ends the run; tables already done keep their new indexes, and the
            // later ones are not touched.
            break;
        }
    }
    // Runs after a failure too, so the caller finds its aliases open again. The selection is
    // restored last, once the alias it names can exist.
    for (const auto& [alias, table] : std::as_const(noted)) {
        if (!areas.isOpen(alias))
            areas.open(table, alias);
    }
    areas.select(selected);
    return done(ok);
}
