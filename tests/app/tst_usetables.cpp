// Connecting the data folder on SQLite and PostgreSQL: every table opened under its name,
// the messages for a folder that is not a data folder, a missing table, a bad TAGS.INF
// and a read-only database (with nothing written), index rebuilds, leftover transactions.
#include "app/application.h"
#include "app/databasetransactionlevel.h"
#include "app/dataconnection.h"
#include "app/scriptedinterface.h"
#include "app/setup.h"
#include "app/usetables.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "engine/database.h"
#include "engine/datafolder.h"
#include "engine/sqlitebackend.h"
#include "engine/table.h"
#include "support/testserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A start folder holding Config.INI and the data folder "data" made by the program's own
// builder, on SQLite or in a schema of its own on the PostgreSQL test server.
class Firm {
public:
    // The order matters: the folder becomes current first, then the globals are reset, and only
    // then is localini set and used to write Config.INI. A constructor cannot fail a test by
    // itself, so the builder's result is kept in created and error for the caller to check.
    explicit Firm(const QString& backend)
    {
        QDir::setCurrent(m_dir.path());
        resetGlobals();
        globals().localini = m_dir.filePath("Config.INI");
        IniFile::write(globals().localini, "Boot", "Tables", "data");
        folder = m_dir.filePath("data");
        // Each Firm gets a schema name of its own, so cases on the shared server do not meet each
        // other's tables. For SQLite server stays empty, and the other methods tell the backends
        // apart by that.
        if (backend == QLatin1String("postgres"))
            server = TestServer::folderServer(TestServer::uniqueSchema(QStringLiteral("t_use")));
        created = DataFolder(folder).create(server, {}, &error);
        // Set by hand because these cases call UseTables::uses directly, without a Setup object
        // that would read Config.INI. The value becomes "data/", with the slash the messages show.
        globals().tables = Setup::folder("data");
    }

    ~Firm()
    {
        // Closed before the schema is dropped: PostgreSQL would make DROP SCHEMA wait for a
        // transaction still holding locks on its tables.
        DataConnection::instance().close();
        if (server) {
            // The drop needs a fresh connection, and if none can be had the schema is left behind
            // without failing the case. CASCADE is needed because the schema still holds its
            // tables.
            if (std::unique_ptr<Database> db = inspect())
                (void)db->run(
                    QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(server->schema)));   // teardown
        }
        QDir::setCurrent(QDir::tempPath());
    }

    // A connection of its own that does not go through BASE.INF, which a case may break.
    std::unique_ptr<Database> inspect() const
    {
        // The server options are built from the schema name and the SQLite ones from the folder,
        // so a broken BASE.INF does not stop a case from looking at the data.
        const ConnectionOptions options =
            server ? TestServer::options(server->schema) : ConnectionOptions::sqlite(folder);
        QString reason;
        return Database::open(options, &reason);
    }

    QString file(const QString& name) const { return QDir(folder).filePath(name); }

    void write(const QString& name, const QByteArray& text) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Keeps what the builder wrote and adds to it, whereas write replaces the whole file.
    void append(const QString& name, const QByteArray& text) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::Append));
        f.write(text);
    }

    // Everything a connection could change: the files and, per table, its tags and rows.
    QStringList state() const
    {
        // Taken before and after a call, two such lists are equal only if file bytes, tags and row
        // counts are all unchanged. Callers take the first one after doing their damage, so that
        // the damage itself is not counted as a change.
        QStringList lines;
        for (const QString& name : {DataFolder::kBaseInf, DataFolder::kTagsInf, SqliteBackend::kDatabaseFile}) {
            QFile f(file(name));
            // Hex keeps the binary database file comparable as text. A file that cannot be opened,
            // being missing or a folder, gives "-", which differs from an empty file.
            lines << name + ':' + (f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : QByteArray("-"));
        }
        // Opening a missing SQLite file would create it.
        std::unique_ptr<Database> db =
            server || QFile::exists(file(SqliteBackend::kDatabaseFile)) ? inspect() : nullptr;
        if (!db)
            return lines << "no database";
        for (const QString& table : db->catalogue().names()) {
            // A dropped table gives no line at all, so a connection that quietly made it again
            // would show up as a difference.
            if (!db->tableExists(table))
                continue;
            QString line = table;
            // A tag on a name without filter reads like "NAME=UPPER(name);;0": key, empty filter,
            // option.
            for (const IndexDefinition& d : db->tags(table))
                line += QStringLiteral(" %1=%2;%3;%4").arg(d.tag, d.key, d.filter).arg(d.option);
            auto count = db->run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlBackend::quote(table)));
            if (count && count->next())
                line += QStringLiteral(" rows=%1").arg(count->value(0).toLongLong());
            lines << line;
        }
        return lines;
    }

    QString location() const
    {
        // Must match the way the program's messages name the database: host, port, database and
        // schema for a server, the native path of the database file otherwise. The missing-table
        // case appends "/support" to it.
        return server ? QStringLiteral("PostgreSQL %1:%2/%3/%4")
                            .arg(server->host)
                            .arg(server->port)
                            .arg(server->database, server->schema)
                      : QDir::toNativeSeparators(QDir(QDir::cleanPath(folder)).filePath(SqliteBackend::kDatabaseFile));
    }

    std::optional<DataFolder::Server> server;
    QString folder;
    QString error;
    bool created = false;

private:
    // Declared last and so destroyed first of the members, but only after the destructor's body
    // has closed the connection and moved the current directory elsewhere.
    QTemporaryDir m_dir;
};

// Tags keep the order in which the database returns them, joined by blanks, as in
// "CUSTID=custid;;0 UNAME=UPPER(name);;1". Comparing the whole text therefore checks their order
// as well.
QString tagList(const QList<IndexDefinition>& tags)
{
    QStringList list;
    for (const IndexDefinition& d : tags)
        list << QStringLiteral("%1=%2;%3;%4").arg(d.tag, d.key, d.filter).arg(d.option);
    return list.join(' ');
}

// Puts code, title and text into one string, such as "16|title|text", so that a single comparison
// covers all three.
QString shown(const ScriptedInterface::Message& m)
{
    return QStringLiteral("%1|%2|%3").arg(m.code).arg(m.title, m.text);
}

}   // namespace

// A macro and not a function, because QFETCH declares the local variable backend and the skip and
// the check have to return from the test itself. It needs a data column named backend, and the
// skip comes before the Firm so that nothing is built without a server.
#define MAKE_FIRM(var)                                                                                                 \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    Firm var(backend);                                                                                                 \
    QVERIFY2(var.created, qPrintable(var.error))

// The cases share one pattern: a Firm builds a good folder, the case alters a file or holds a
// table, UseTables runs against a scripted interface, and then the messages, the open aliases and
// the stored data are checked. Stored data is read over a connection separate from the program's,
// so it shows what really reached the database.
class TestUseTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usesOpensEveryTable_data() { TestServer::addBackendRows(); }
    void usesOpensEveryTable()
    {
        MAKE_FIRM(firm);
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().value(0).text));
        WorkAreas& areas = WorkAreas::instance();
        // The whole lists are compared, so the tables must also be opened in catalogue order, each
        // under its own name.
        QCOMPARE(areas.aliases(), areas.database()->catalogue().names());
        QVERIFY(areas.table("Customer")->isValid());
        // Aliases are found regardless of case, while the table keeps the spelling of the
        // catalogue.
        QCOMPARE(areas.table("customer")->name(), QString("Customer"));
        // Connecting again in a later pass keeps the connection and the open tables.
        Database* before = DataConnection::instance().database();
        QVERIFY(UseTables::uses(&ui));
        // The same pointer means the first connection was kept and not closed and opened again.
        QCOMPARE(DataConnection::instance().database(), before);
        QVERIFY(ui.messages().isEmpty());
    }

    void refusedFolders_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("messages");
        // The general refusal, which also ends the two server rows after their more specific
        // message. It quotes the folder as the globals hold it, "data/".
        const QString notFound = QStringLiteral("48|Подключение данных|База данных (\"BASE\") не найдена по "
                                                "указанному пути \"data/\".");
        QTest::newRow("no BASE.INF") << "no BASE.INF" << QStringList {notFound};
        QTest::newRow("no database file") << "no database file" << QStringList {notFound};
        QTest::newRow("BASE.INF names no server")
            << "no server"
            << QStringList {"16|Подключение данных|В файле BASE.INF в разделе [Database] не указан "
                            "сервер PostgreSQL (ключ Host).",
                            notFound};
        QTest::newRow("bad port") << "bad port"
                                  << QStringList {
                                         "16|Подключение данных|В файле BASE.INF в разделе [Database] неверный "
                                         "номер порта «x» (ключ Port): нужно число от 1 до 65535.",
                                         notFound};
    }

    // A folder that is not a data folder is refused before the database is touched, and
    // the folder dialog is offered; cancelling it changes nothing.
    void refusedFolders()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, messages);
        // SQLite is enough here: each damage is to the folder's files, and the last two add a
        // [Database] section that turns the local folder into one for a server.
        Firm firm("sqlite");
        QVERIFY2(firm.created, qPrintable(firm.error));
        if (damage == "no BASE.INF")
            QVERIFY(QFile::remove(firm.file("BASE.INF")));
        else if (damage == "no database file")
            QVERIFY(QFile::remove(firm.file(SqliteBackend::kDatabaseFile)));
        else if (damage == "no server")
            firm.append("BASE.INF", "\r\n[Database]\r\nDatabase=firm\r\n");
        else
            firm.append("BASE.INF", "\r\n[Database]\r\nHost=localhost\r\nDatabase=firm\r\nPort=x\r\n");
        // Taken after the damage, so the comparison at the end shows only what the refused
        // connection did.
        const QStringList before = firm.state();
        const QByteArray config = IniFile::read(globals().localini, "Boot", "Tables").value_or("").toUtf8();
        ScriptedInterface ui;
        QVERIFY(!UseTables::uses(&ui));
        QStringList texts;
        for (const auto& m : ui.messages())
            texts << shown(m);
        QCOMPARE(texts, messages);
        // No answer was scripted for the folder dialog, which stands for cancelling it. One
        // request means the program does not ask again after that.
        QCOMPARE(ui.folderRequests().size(), 1);
        // Only the end is compared, since the text before it is not what this case is about.
        QVERIFY(ui.folderRequests().first().endsWith("|Место расположения базы данных|1"));
        QVERIFY(!DataConnection::instance().database());
        QVERIFY(WorkAreas::instance().aliases().isEmpty());
        QCOMPARE(firm.state(), before);
        // After a cancelled dialog Config.INI must still name the folder it named before.
        QCOMPARE(IniFile::read(globals().localini, "Boot", "Tables").value_or("").toUtf8(), config);
    }

    // A folder an import marked unusable is not opened: its balances may not agree with
    // the old data it was made from.
    void folderMarkedUnusable()
    {
        Firm firm("sqlite");
        QVERIFY2(firm.created, qPrintable(firm.error));
        // The marker holds the reason as its text. The message quotes it at its end without the
        // line break, so the user sees why the folder is refused.
        firm.write(DataFolder::kUnusable, "остатки товаров не совпали\n");
        const QStringList before = firm.state();
        ScriptedInterface ui;
        QVERIFY(!UseTables::uses(&ui));
        // A single message: the mark ends the attempt, and the general one about a database not
        // found does not follow.
        QCOMPARE(ui.messages().size(), 1);
        const QString text = shown(ui.messages().first());
        QVERIFY2(text.startsWith("16|Подключение данных|Папка данных") && text.contains("BASE.unusable")
                     && text.endsWith(": остатки товаров не совпали"),
                 qPrintable(text));
        QVERIFY(!DataConnection::instance().database());
        QVERIFY(WorkAreas::instance().aliases().isEmpty());
        QCOMPARE(firm.state(), before);
    }

    // A BASE.INF that is there but cannot be read is said so, never read as empty (which
    // would put a server's folder on a local file); one that holds none of the program's
    // sections connects with a warning, as its settings all fall back to defaults.
    void baseInfThatSaysNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("a folder in its place") << "folder" << false << 16 << "не удаётся прочитать";
        QTest::newRow("garbage") << "garbage" << true << 48 << "нет ни одного раздела";
        QTest::newRow("empty") << "empty" << true << 48 << "нет ни одного раздела";
    }
    void baseInfThatSaysNothing()
    {
        QFETCH(QString, damage);
        QFETCH(bool, connects);
        QFETCH(int, code);
        QFETCH(QString, words);
        Firm firm("sqlite");
        QVERIFY2(firm.created, qPrintable(firm.error));
        if (damage == "folder") {
            QVERIFY(QFile::remove(firm.file("BASE.INF")));
            // A folder of that name exists but cannot be read as a file, which sets this row apart
            // from a missing BASE.INF.
            QVERIFY(QDir().mkdir(firm.file("BASE.INF")));
        } else {
            // The garbage does contain a section, [Elsewhere], so the warning has to depend on the
            // program's own sections and not on whether there is any section at all.
            firm.write("BASE.INF",
                       damage == "garbage" ? QByteArray("\x7f\x01 no settings here\n[Elsewhere]\na=b\n")
                                           : QByteArray());
        }
        ScriptedInterface ui;
        QCOMPARE(UseTables::uses(&ui), connects);
        QVERIFY(!ui.messages().isEmpty());
        // Only the first message is fixed here; others may follow it.
        const ScriptedInterface::Message first = ui.messages().first();
        QCOMPARE(first.code, code);
        QVERIFY2(first.text.contains(words) && first.text.contains("BASE.INF"), qPrintable(first.text));
        QCOMPARE(DataConnection::instance().database() != nullptr, connects);
    }

    // Pointing to a good folder stores it in Config.INI, relative to the start folder.
    void chosenFolderIsStored()
    {
        Firm firm("sqlite");
        QVERIFY2(firm.created, qPrintable(firm.error));
        // No such folder exists, so the first attempt fails and leads to the folder dialog.
        globals().tables = Setup::folder("elsewhere");
        ScriptedInterface ui;
        // The answer is an absolute path; the checks below show it shortened to "data" because it
        // lies under the start folder.
        ui.answerFolder(firm.folder);
        QVERIFY(UseTables::uses(&ui));
        // The one message belongs to the failed first attempt; connecting to the chosen folder
        // adds none.
        QCOMPARE(ui.messages().size(), 1);
        // The global carries a closing slash, "data/", while Config.INI stores the same folder as
        // "data".
        QCOMPARE(globals().tables, QString("data/"));
        QCOMPARE(IniFile::read(globals().localini, "Boot", "Tables"), std::optional<QString>("data"));
    }

    void noFolderKnown()
    {
        Firm firm("sqlite");
        // Config.INI still names the data folder, so this also shows that the connection goes by
        // the global alone.
        globals().tables.clear();
        ScriptedInterface ui;
        QVERIFY(!UseTables::uses(&ui));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(shown(ui.messages().first()), QString("16|Подключение данных|Не указан путь к файлам данных."));
    }

    void unreachableServer()
    {
        Firm firm("sqlite");
        globals().tables = Setup::folder("\\\\nosuchserver-ambar\\share\\data");
        ScriptedInterface ui;
        QVERIFY(!UseTables::uses(&ui));
        QCOMPARE(ui.messages().size(), 1);
        // One message covers both the server and the path. The server is in capitals and the path
        // as written, both with forward slashes, and the message about a missing database does not
        // follow.
        QCOMPARE(
            shown(ui.messages().first()),
            QString("48|Подключение|Сервер //NOSUCHSERVER-AMBAR не доступен.\nПуть (//nosuchserver-ambar/share/data/) "
                    "не найден."));
    }

    void damagedDatabase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("connects");
        for (const char* backend : {"sqlite", "postgres"}) {
            QTest::addRow("%s: table missing", backend) << backend << "table missing" << false;
        }
        // Only for SQLite, where the database is a file in the folder whose permissions can be
        // taken away.
        QTest::newRow("sqlite: read-only file") << "sqlite"
                                                << "read-only" << true;
    }

    // Each damage gives its message and leaves the data as it was.
    void damagedDatabase()
    {
        QFETCH(QString, damage);
        QFETCH(bool, connects);
        MAKE_FIRM(firm);
        // The temporary connection ends with this statement, so it holds nothing against the
        // program's connection that follows.
        if (damage == "table missing")
            QVERIFY(firm.inspect()->dropTable("support"));
        else
            QVERIFY(QFile::setPermissions(firm.file(SqliteBackend::kDatabaseFile),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QStringList before = firm.state();
        ScriptedInterface ui;
        QCOMPARE(UseTables::uses(&ui), connects);
        QVERIFY(!ui.messages().isEmpty());
        const ScriptedInterface::Message first = ui.messages().first();
        const QStringList names = Catalogue::standard().names();
        if (damage == "table missing") {
            QCOMPARE(shown(first), "16|Подключение данных|Файл " + firm.location() + "/support не найден.");
            QCOMPARE(ui.messages().size(), 1);
            // One missing table undoes the whole connection: the tables that are there do not stay
            // open either.
            QVERIFY(WorkAreas::instance().aliases().isEmpty());
        } else {
            QCOMPARE(shown(first),
                     QString("16|Подключение данных|Таблица Настройки пользователей открыта только для чтения"));
            // A read-only database still connects. Each table is reported once and opened all the
            // same, the first message being for the first table of the catalogue.
            QCOMPARE(ui.messages().size(), names.size());
            QCOMPARE(WorkAreas::instance().aliases().size(), names.size());
        }
        // Closed before the state is read, so that the file's bytes are compared only when the
        // program has let go of it.
        DataConnection::instance().close();
        QCOMPARE(firm.state(), before);
    }

    // A line of TAGS.INF that cannot index is reported when its table's tags are built,
    // with the detail in ERROR.LOG, and blocks neither the other tags nor the next start.
    void badTagsLineReportedOnceAndOthersBuilt_data() { TestServer::addBackendRows(); }
    void badTagsLineReportedOnceAndOthersBuilt()
    {
        MAKE_FIRM(firm);
        IniFile tags(firm.file("TAGS.INF"));
        // The key ends in a plus with nothing after it and cannot be read as an expression. The
        // next line adds a good tag to the same table, to show that it is built despite this one.
        QVERIFY(tags.setValue("Item", "BROKEN", "UPPER(name) +;;;"));
        QVERIFY(tags.setValue("Item", "EXTRA", "UPPER(name);;;"));
        // Here the key is fine but the filter compares with a number too large to handle, which
        // the later message calls out of range.
        QVERIFY(tags.setValue("Customer", "BIG", "name;saldo > 99999999999999999999999999;;"));
        QVERIFY(tags.save());
        // Removed first, so the text found in the log later must come from this connection.
        QFile::remove(QDir::current().absoluteFilePath("ERROR.LOG"));
        ScriptedInterface ui;
        // A bad tag line does not refuse the connection; all tables are open afterwards.
        QVERIFY(UseTables::uses(&ui));
        QCOMPARE(WorkAreas::instance().aliases().size(), Catalogue::standard().names().size());
        // Item's tags changed and were built; Customer's good ones were already there.
        QCOMPARE(ui.messages().size(), 1);
        const ScriptedInterface::Message message = ui.messages().first();
        QCOMPARE(message.title, QString("Ошибка № 1881"));
        QCOMPARE(message.code, 16);
        QVERIFY2(message.text.startsWith("Ошибка :\tTAGS.INF, таблица Item, индекс BROKEN (UPPER(name) +;;;): "),
                 qPrintable(message.text));
        // The line "UPPER(name);;;" comes back as "UPPER(name);;0": an option left blank counts as
        // 0.
        QVERIFY(tagList(firm.inspect()->tags("Item")).contains("EXTRA=UPPER(name);;0"));
        QVERIFY(!tagList(firm.inspect()->tags("Item")).contains("BROKEN"));
        QFile log(QDir::current().absoluteFilePath("ERROR.LOG"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains("TAGS.INF, таблица Item, индекс BROKEN"));

        DataConnection::instance().close();
        ScriptedInterface again;
        QVERIFY(UseTables::uses(&again));
        // The bad line is still in TAGS.INF, yet the tags that could be built are there, so the
        // second start finds nothing to rebuild and nothing to report.
        QVERIFY2(again.messages().isEmpty(), "the next start is not troubled again");

        // A full rebuild goes through every table with a section, so both bad lines are met now:
        // BROKEN of Item and also BIG of Customer, which neither start had tried.
        QVERIFY(UseTables::reindexAll(&again));
        QStringList texts;
        for (const ScriptedInterface::Message& m : again.messages())
            texts << m.text;
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.join('\n').contains("таблица Customer, индекс BIG") && texts.join('\n').contains("диапазона"),
                 qPrintable(texts.join('\n')));
        // The good tags of Customer survive the failure of BIG within the same rebuild.
        QVERIFY(tagList(firm.inspect()->tags("Customer")).contains("NAME=UPPER(name)"));
    }

    void staleIndexesRebuiltQuietly_data() { TestServer::addBackendRows(); }
    void staleIndexesRebuiltQuietly()
    {
        MAKE_FIRM(firm);
        IniFile tags(firm.file("TAGS.INF"));
        // A new line makes the stored tags differ from TAGS.INF, and connecting alone has to bring
        // them into step.
        QVERIFY(tags.setValue("Customer", "BIC", "Bic;;;"));
        QVERIFY(tags.save());
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(tagList(firm.inspect()->tags("Customer")).contains("BIC=Bic;;0"));
    }

    // A table without a section keeps its indexes; the others are rebuilt; the tables
    // open before are open afterwards under the same aliases, the selected one selected.
    void reindexBySections_data() { TestServer::addBackendRows(); }
    void reindexBySections()
    {
        MAKE_FIRM(firm);
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        WorkAreas& areas = WorkAreas::instance();
        areas.select("Item");
        const QStringList aliases = areas.aliases();
        // Noted before the section is emptied, because afterwards TAGS.INF no longer says which
        // tags the table had.
        const QString customerTags = tagList(firm.inspect()->tags("Customer"));
        IniFile tags(firm.file("TAGS.INF"));
        // Removing the keys one by one leaves Customer with nothing to build. That must mean
        // "leave its indexes alone" and not "drop them all".
        for (const QString& key : tags.keys("Customer"))
            tags.remove("Customer", key);
        // Item gets a new tag in the same run, which proves that the rebuild did take place and
        // passed over Customer only.
        QVERIFY(tags.setValue("Item", "EXTRA", "UPPER(name);;;"));
        QVERIFY(tags.save());
        QVERIFY(UseTables::reindexAll(&ui));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(tagList(firm.inspect()->tags("Customer")), customerTags);
        QVERIFY(tagList(firm.inspect()->tags("Item")).contains("EXTRA=UPPER(name);;0"));
        QCOMPARE(areas.aliases(), aliases);
        // The rebuild has to remember the selection as well, as code running afterwards may rely
        // on the current table.
        QCOMPARE(areas.selected(), QString("Item"));
        QCOMPARE(ui.infoTexts().first(), QString("Построение индексов"));
        // Progress is shown per table under its readable title and not its table name.
        QVERIFY(ui.infoTexts().contains("Построение индексов \nТовары"));
    }

    void reindexOptions_data() { TestServer::addBackendRows(); }
    void reindexOptions()
    {
        MAKE_FIRM(firm);
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        IniFile tags(firm.file("TAGS.INF"));
        for (const QString& key : tags.keys("Customer"))
            tags.remove("Customer", key);
        QVERIFY(tags.setValue("Customer", "CUSTID", "custid;;;"));
        // The third part of a line is the option: 1 makes the index unique and 2 makes it a
        // candidate, while the blank one above is stored as 0.
        QVERIFY(tags.setValue("Customer", "UNAME", "UPPER(name);;1;"));
        QVERIFY(tags.setValue("Customer", "CINN", "Inn;;2;"));
        QVERIFY(tags.save());
        QVERIFY(UseTables::reindexAll(&ui));
        // The old tags are gone and the new ones stand in the order of TAGS.INF.
        QCOMPARE(tagList(firm.inspect()->tags("Customer")),
                 QString("CUSTID=custid;;0 UNAME=UPPER(name);;1 CINN=Inn;;2"));
        // Fetched only after the rebuild, which has the tables opened anew, so a pointer taken
        // earlier could not be relied on.
        Table* customer = WorkAreas::instance().table("Customer");
        // Unique lets the same name in twice; candidate refuses a second equal key.
        QVERIFY(customer->append({{"custid", Value("_A")}, {"name", Value("Ромашка")}, {"Inn", Value("1")}}));
        QVERIFY(customer->append({{"custid", Value("_B")}, {"name", Value("Ромашка")}, {"Inn", Value("2")}}));
        // The name is new and only the Inn "2" repeats, so the refusal can come from the candidate
        // index alone.
        QVERIFY(!customer->append({{"custid", Value("_C")}, {"name", Value("Лютик")}, {"Inn", Value("2")}}));
        QCOMPARE(customer->recCount(), qint64(2));
        // ... and its order holds the first of them only.
        QVERIFY2(customer->setOrder("UNAME"), qPrintable(customer->lastError()));
        // count follows the order that is set and finds one row, the two equal names sharing one
        // entry, while recCount above gave 2 for the whole table.
        QCOMPARE(customer->count(), qint64(1));
        QVERIFY(customer->goTop());
        QCOMPARE(customer->field("custid").toText(), QString("_A"));
    }

    // Another copy with a table open: the program's rebuild stops there, after the tables
    // before it in the catalogue (Customer before Item, Part after), silently, and the
    // tables open before are open again.
    void reindexStopsAtATableOpenElsewhere_data() { TestServer::addBackendRows(); }
    void reindexStopsAtATableOpenElsewhere()
    {
        MAKE_FIRM(firm);
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        WorkAreas& areas = WorkAreas::instance();
        areas.select("Part");
        const QStringList aliases = areas.aliases();
        // A second connection to the same database plays the part of another running copy of the
        // program.
        std::unique_ptr<Database> other = firm.inspect();
        // Our open tables are held against a rebuild elsewhere, and only while open.
        QVERIFY(!other->useTable("Customer", LockSpace::Mode::Exclusive));
        // With the alias closed its shared hold is gone, and the other connection can now have the
        // table exclusively.
        areas.close("Customer");
        QVERIFY(other->useTable("Customer", LockSpace::Mode::Exclusive));
        // Must be released before the next line, since a table held exclusively elsewhere cannot
        // be opened.
        other->unuseTable("Customer", LockSpace::Mode::Exclusive);
        QVERIFY(areas.open("Customer"));

        const QString partTags = tagList(firm.inspect()->tags("Part"));
        IniFile tags(firm.file("TAGS.INF"));
        // One change before Item in the catalogue and one after it: the first must be built and
        // the second must not, which shows where the rebuild stopped.
        QVERIFY(tags.setValue("Customer", "NEWINN", "Inn;;;"));
        QVERIFY(tags.setValue("Part", "NEWNAME", "UPPER(name);;;"));
        QVERIFY(tags.save());
        // A shared hold, the kind an open table has, is enough to deny the rebuild the exclusive
        // use it needs.
        QVERIFY(other->useTable("Item", LockSpace::Mode::Shared));
        QVERIFY(!UseTables::reindexAll(&ui));
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(tagList(firm.inspect()->tags("Customer")).contains("NEWINN=Inn;;0"));
        QCOMPARE(tagList(firm.inspect()->tags("Part")), partTags);
        // Number and membership are compared here, not the order of the aliases.
        QCOMPARE(areas.aliases().size(), aliases.size());
        for (const QString& alias : aliases)
            QVERIFY2(areas.isOpen(alias), qPrintable(alias));
        QCOMPARE(areas.selected(), QString("Part"));

        // Destroying the connection gives up its hold on Item, so the same rebuild now runs to the
        // end and reaches Part.
        other.reset();
        QVERIFY(UseTables::reindexAll(&ui));
        QVERIFY(tagList(firm.inspect()->tags("Part")).contains("NEWNAME=UPPER(name);;0"));
    }

    // A table that another copy has exclusively (its rebuild) cannot be opened.
    void tableHadExclusivelyElsewhereIsNotOpened_data() { TestServer::addBackendRows(); }
    void tableHadExclusivelyElsewhereIsNotOpened()
    {
        MAKE_FIRM(firm);
        std::unique_ptr<Database> other = firm.inspect();
        QVERIFY(other->useTable("Item", LockSpace::Mode::Exclusive));
        ScriptedInterface ui;
        QVERIFY(!UseTables::uses(&ui));
        // Two messages for one failure: first the error with its number from opening the table,
        // then the one that says which table stopped the connection.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(shown(ui.messages().at(0)),
                 QString("16|Ошибка № 1526|Ошибка :\tТаблица Item открыта другим пользователем монопольно\n"
                         "Метод :\t\"Use\"\nСтрока :\t"));
        QCOMPARE(shown(ui.messages().at(1)),
                 QString("48|Подключение данных|Возникла ошибка при подключении таблицы Item"));
        // Tables that come before Item in the catalogue, such as Customer, must not stay open
        // after the failure.
        QVERIFY(WorkAreas::instance().aliases().isEmpty());
        other->unuseTable("Item", LockSpace::Mode::Exclusive);
        // Once the hold is released the same call succeeds, so the failed attempt left nothing
        // behind that blocks a retry.
        QVERIFY(UseTables::uses(&ui));
    }

    void reindexWithoutTagsInf()
    {
        Firm firm("sqlite");
        QVERIFY2(firm.created, qPrintable(firm.error));
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        const QStringList aliases = WorkAreas::instance().aliases();
        QVERIFY(QFile::remove(firm.file("TAGS.INF")));
        const QStringList before = firm.state();
        // Without TAGS.INF the rebuild returns false and says nothing. The checks after it show
        // that existing indexes and open tables are left as they were.
        QVERIFY(!UseTables::reindexAll(&ui));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(WorkAreas::instance().aliases(), aliases);
        QCOMPARE(firm.state(), before);
    }

    // The main loop rolls back on the connected database what a pass left open.
    void leftoverTransactionsRolledBack_data() { TestServer::addBackendRows(); }
    void leftoverTransactionsRolledBack()
    {
        MAKE_FIRM(firm);
        ScriptedInterface ui;
        QVERIFY(UseTables::uses(&ui));
        Database* db = DataConnection::instance().database();
        QVERIFY(db->begin_transaction());
        // A second begin nests inside the first, so two levels are open when the main loop starts
        // and one rollback would not be enough.
        QVERIFY(db->begin_transaction());
        QVERIFY(WorkAreas::instance().table("Customer")->append({{"custid", Value("_A")}, {"name", Value("X")}}));
        DatabaseTransactionLevel level;
        QCOMPARE(level.level(), 2);
        Application application(&ui, &level);
        // The event loop runs this callback, which asks for shutdown; without it the pass would
        // have nothing to end it.
        ui.onEventLoop([&] { application.Shutdown(true); });
        application.runPass();
        // From 2 back to 0: the pass has to undo every level left open, and with them the row
        // appended above.
        QCOMPARE(level.level(), 0);
        QCOMPARE(ui.eventLoopRuns(), 1);
        auto count = firm.inspect()->run("SELECT COUNT(*) FROM " + SqlBackend::quote("Customer"));
        QVERIFY(count && count->next());
        QCOMPARE(count->value(0).toInt(), 0);
    }

    // Runs after each case, failed and skipped ones included. The Firm has normally closed the
    // connection by then, so closing must also work when nothing is open.
    void cleanup() { DataConnection::instance().close(); }
};

QTEST_GUILESS_MAIN(TestUseTables)
#include "tst_usetables.moc"
