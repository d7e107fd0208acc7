// Data folders on SQLite and PostgreSQL: creation, the check and its Russian reasons,
// TAGS.INF parsing, the rebuild (all tables or none, each line on its own), and bad input that must change nothing.
#include "engine/datafolder.h"

#include "core/inifile.h"
#include "engine/sqlitebackend.h"
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A data folder made for one test, on the backend of the current row; a PostgreSQL
// folder gets a schema of its own, dropped at the end.
class TestFolder {
public:
    // Only the "postgres" row fills `server`; any other backend name leaves it empty, which makes
    // `create` build an SQLite folder.
    explicit TestFolder(const QString& backend)
    {
        if (backend == QLatin1String("postgres"))
            server = TestServer::folderServer(TestServer::uniqueSchema(QStringLiteral("df")));
    }
    // The schema lives on the server, so removing the temporary directory would not remove it. A
    // Database declared after the TestFolder in a test is destroyed first, so its connection is
    // already closed when the schema is dropped.
    ~TestFolder()
    {
        if (server)
            TestServer::dropSchema(server->schema);
    }

    // The data folder is a subfolder that does not exist yet, not the temporary directory itself.
    // Creation therefore has to make it, and a test can tell a creation that failed by the path
    // still being absent.
    QString path() const { return dir.filePath(QStringLiteral("data")); }
    DataFolder folder() const { return DataFolder(path()); }
    // Without `fill` the folder is created with no filling step. The reason for a failure comes
    // back through `error`.
    bool create(QString* error, const DataFolder::Filler& fill = {}) const
    {
        return folder().create(server, {}, error, fill);
    }

    QTemporaryDir dir;
    // Empty on SQLite. The tests use this as their check for "this row runs on a server" before
    // they look at anything that only a schema has.
    std::optional<DataFolder::Server> server;
};

// This is a macro and not a function because QFETCH and the folder have to be declared in the
// test's own scope. The test's data must have a "backend" column. It expands to several
// statements, so it cannot be the body of an `if` without braces, and the caller supplies the last
// semicolon.
#define NEW_TEST_FOLDER(var)                                                                                           \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    TestFolder var(backend)

// Every file of a folder with a digest of its bytes: "nothing written" is this unchanged.
QMap<QString, QByteArray> snapshot(const QString& path)
{
    // A QMap is ordered by file name, so two snapshots compare equal whatever order the directory
    // was listed in.
    QMap<QString, QByteArray> files;
    const QDir dir(path);
    // Hidden entries are included so that a stray dot file also counts as a change. Subfolders are
    // not entered: one shows up by name only, and changes inside it go unnoticed.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile file(info.absoluteFilePath());
        // A file that cannot be opened keeps an empty digest. That differs from an empty file,
        // which gets the SHA-256 of no bytes, and from a subfolder, which gets the "<dir>" mark.
        QByteArray digest = info.isDir() ? QByteArray("<dir>") : QByteArray();
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        files.insert(info.fileName(), digest);
    }
    return files;
}

// Replaces the whole file with UTF-8 text. It is not opened in text mode, so the \r\n in the
// tests' strings reaches the disk as written, and the file is closed when the function returns.
void writeText(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    // A QVERIFY in a helper leaves only the helper: the failure is recorded, but the calling test
    // goes on to its next line.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Keeps the order in which the database lists the tags. The comparisons below rely on it, so the
// same tags in another order count as a difference.
QStringList tagNames(Database& db, const QString& table)
{
    QStringList names;
    for (const IndexDefinition& d : db.tags(table))
        names.append(d.tag);
    return names;
}

// True if at least one text contains `part`, with case taken into account; an empty list gives
// false.
bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts)
        if (text.contains(part))
            return true;
    return false;
}

}   // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus `_data`
// first to get its rows. Every test makes its own folder, so none depends on what another left
// behind or on the order they run in.
class TestDataFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createdFolderIsUsable_data() { TestServer::addBackendRows(); }
    void createdFolderIsUsable()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        // The check runs before the test opens the folder, so it judges exactly what `create`
        // left. A fresh folder must give no warnings either, not just no problems.
        const DataFolder::Findings findings = t.folder().check();
        QVERIFY2(findings.usable(), qPrintable(findings.problems.join('\n')));
        QVERIFY2(findings.warnings.isEmpty(), qPrintable(findings.warnings.join('\n')));

        const IniFile baseInf(t.folder().filePath(DataFolder::kBaseInf));
        // `value_or` turns a missing key into an empty string, so a missing title and an empty one
        // both fail here.
        QVERIFY(!baseInf.value("Boot", "Title").value_or(QString()).isEmpty());
        // Comparing optionals keeps a missing key apart from a key with the wrong text.
        QCOMPARE(baseInf.value("Format", "Price"), std::optional<QString>(QStringLiteral("999 999.99")));
        QCOMPARE(baseInf.value("Format", "Point"), std::optional<QString>(QStringLiteral(",")));
        // The [Database] section is what marks a folder as living on a server, so an SQLite folder
        // must not have one.
        QCOMPARE(baseInf.hasSection("Database"), t.server.has_value());
        // The key itself must be absent: an empty Password entry would still give a value and fail
        // here.
        QVERIFY(!baseInf.value("Database", "Password"));
        // BASE.INF.new must not be left beside BASE.INF after a successful creation.
        QVERIFY(!QFileInfo::exists(t.folder().filePath("BASE.INF.new")));

        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->kind() == SqlBackend::Kind::PostgreSQL, t.server.has_value());
        const IniFile tags(t.folder().filePath(DataFolder::kTagsInf));
        // For each table of the catalogue, the tags built in the database must be the keys of the
        // TAGS.INF section with the table's name, in the same order. A new table therefore needs
        // both its section and its indexes.
        for (const TableSchema& table : db->catalogue().tables()) {
            QVERIFY2(db->tableExists(table.name()), qPrintable(table.name()));
            QCOMPARE(tagNames(*db, table.name()), tags.keys(table.name()));
        }
        // The list columns sort by these tags.
        for (const char* tag : {"DATE", "NUMBER", "NAME"}) {
            // A new Table for each tag, so that no order chosen earlier affects the next one.
            Table invoices(*db, "Invoice");
            QVERIFY2(invoices.setOrder(tag), qPrintable(invoices.lastError()));
        }
    }

    void createRefusesAnExistingDataFolder_data() { TestServer::addBackendRows(); }
    void createRefusesAnExistingDataFolder()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        // Taken after the first creation. The second must fail without changing one byte, not
        // merely report an error.
        const auto before = snapshot(t.path());
        QVERIFY(!t.create(&error));
        QVERIFY2(error.contains("уже есть"), qPrintable(error));
        QCOMPARE(snapshot(t.path()), before);
        // The rest concerns a shared schema, which an SQLite folder does not have.
        if (!t.server)
            return;
        // Another folder naming the same server schema must not take it over.
        const QString other = t.dir.filePath("other");
        QVERIFY(!DataFolder(other).create(t.server, {}, &error));
        QVERIFY2(error.contains("уже есть таблицы"), qPrintable(error));
        // The refusal came from the server side, yet the new folder must not be left on disk
        // either.
        QVERIFY(!QFileInfo::exists(other));
    }

    void createLeavesNothingWhenFillingFails_data() { TestServer::addBackendRows(); }
    void createLeavesNothingWhenFillingFails()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        // The filler returns false on purpose. Its append normally succeeds, so there is a real
        // row to undo, and the text put in `reason` must come out in the error of `create`. If the
        // append itself failed, the check on the error text would fail and print the database's
        // own reason.
        const bool created = t.create(&error, [](Database& db, QString* reason) {
            Table customers(db, "Customer");
            // A row that cannot be written ends the filling as well, with its own reason.
            *reason = customers.append({{"custid", "_CUSTKEY01"}}) ? QStringLiteral("отказ наполнения")
                                                                   : customers.lastError();
            return false;
        });
        QVERIFY(!created);
        QVERIFY2(error.contains("отказ наполнения"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(t.path()));
        if (!t.server)
            return;
        // The folder is gone by now, so the schema is opened directly. Version 0 and no Customer
        // table show that the tables were undone along with the filler's row.
        std::unique_ptr<Database> db = Database::open(TestServer::options(t.server->schema), &error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(db->schemaVersion(), 0);
        QVERIFY(!db->tableExists("Customer"));
    }

    // A TAGS.INF value has up to four fields separated by semicolons: key, filter, option, file.
    // For example "custid;;2;" gives key "custid", no filter, option 2 and no file. On rows with
    // an error the four expected fields are not compared, only the message.
    void tagsEntries_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");   // empty: accepted
        QTest::newRow("candidate without filter") << "custid;;2;"
                                                  << "custid"
                                                  << "" << 2 << ""
                                                  << "";
        QTest::newRow("unique") << "custid;;1;"
                                << "custid"
                                << "" << 1 << ""
                                << "";
        QTest::newRow("regular with filter") << "UPPER(name);bits = 0;;"
                                             << "UPPER(name)"
                                             << "bits = 0" << 0 << ""
                                             << "";
        QTest::newRow("own index file") << "custid;;;CUSTIDX.CDX"
                                        << "custid"
                                        << "" << 0 << "CUSTIDX.CDX"
                                        << "";
        // An option that is not a known number falls back to 0, the regular index, and the line is
        // not refused.
        QTest::newRow("other option is regular") << "custid;;x;"
                                                 << "custid"
                                                 << "" << 0 << ""
                                                 << "";
        // The trailing fields may be left out along with their semicolons.
        QTest::newRow("key alone") << "custid"
                                   << "custid"
                                   << "" << 0 << ""
                                   << "";
        QTest::newRow("empty key") << ";;2;"
                                   << ""
                                   << "" << 0 << ""
                                   << "не указано ключевое выражение";
        QTest::newRow("unknown field") << "nosuch;;;"
                                       << ""
                                       << "" << 0 << ""
                                       << "Неизвестное поле";
        // The expected text is the filter itself: the message has to quote the part that could not
        // be parsed.
        QTest::newRow("bad filter") << "custid;bits = = 1;;"
                                    << ""
                                    << "" << 0 << ""
                                    << "bits = = 1";
        // "custid;;;;x" splits into "custid", three empty fields and "x". The fifth one is what
        // gets the line refused; "custid;;;" has four and would pass.
        QTest::newRow("five fields") << "custid;;;;x"
                                     << ""
                                     << "" << 0 << ""
                                     << "лишние поля";
        // The number is far beyond a 64-bit integer, whose limit is about 9.2e18. It must be
        // refused while the line is read, with the number named, for money and integer fields
        // alike.
        QTest::newRow("huge number on money") << "name;saldo > 99999999999999999999999999;;"
                                              << ""
                                              << "" << 0 << ""
                                              << "Число 99999999999999999999999999 вне допустимого диапазона";
        QTest::newRow("huge number on an integer") << "name;bits > 99999999999999999999999999;;"
                                                   << ""
                                                   << "" << 0 << ""
                                                   << "вне допустимого диапазона";
        QTest::newRow("prefix filter") << "name;name=\"А\";;"
                                       << "name"
                                       << "name=\"А\"" << 0 << ""
                                       << "";
        // The filter must come back exactly as written, not translated for the database. The key
        // says "Inn" and the filter "inn", so field names are accepted in either case.
        QTest::newRow("not empty, not deleted") << "Inn;!EMPTY(inn) .AND. !DELETED();;"
                                                << "Inn"
                                                << "!EMPTY(inn) .AND. !DELETED()" << 0 << ""
                                                << "";
    }
    void tagsEntries()
    {
        QFETCH(QString, value);
        QFETCH(QString, key);
        QFETCH(QString, filter);
        QFETCH(int, option);
        QFETCH(QString, file);
        QFETCH(QString, error);
        // Runs on SQLite only and makes its folder directly: the rows have no "backend" column,
        // which NEW_TEST_FOLDER would need.
        TestFolder t(QStringLiteral("sqlite"));
        QString reason;
        QVERIFY2(t.create(&reason), qPrintable(reason));
        // The section is written [customer] in lower case and must still be matched to the table
        // Customer. The [Unknown] section names no table: it must give a warning and no entry in
        // the result.
        writeText(t.folder().filePath("TAGS.INF"), "[Unknown]\r\nA=x\r\n[customer]\r\nT1=" + value + "\r\n");
        std::unique_ptr<Database> db = t.folder().open(&reason);
        QVERIFY2(db, qPrintable(reason));
        QStringList warnings;
        const auto tags = t.folder().readTags(*db, &reason, &warnings);
        QVERIFY(anyContains(warnings, "[Unknown]"));
        // A bad line does not fail the reading. The result is there even on the error rows, with
        // the line moved from `definitions` to `refused`.
        QVERIFY2(tags, qPrintable(reason));
        QCOMPARE(tags->size(), 1);
        QCOMPARE(tags->first().table, QStringLiteral("Customer"));
        if (!error.isEmpty()) {
            QVERIFY(tags->first().definitions.isEmpty());
            QCOMPARE(tags->first().refused.size(), 1);
            const QString message = tags->first().refused.first();
            // The message has to lead the user to the line: the file, the table as the catalogue
            // spells it, the tag, then the line's text in parentheses and the reason.
            QVERIFY2(message.startsWith("TAGS.INF, таблица Customer, индекс T1 (") && message.contains(error),
                     qPrintable(message));
            return;
        }
        QVERIFY(tags->first().refused.isEmpty());
        QCOMPARE(tags->first().definitions.size(), 1);
        const IndexDefinition d = tags->first().definitions.first();
        QCOMPARE(d.tag, QStringLiteral("T1"));
        QCOMPARE(d.key, key);
        QCOMPARE(d.filter, filter);
        QCOMPARE(d.option, option);
        QCOMPARE(d.file, file);
    }

    void reindexFollowsTagsInf_data() { TestServer::addBackendRows(); }
    void reindexFollowsTagsInf()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        // Besides the two cases noted below, Customer gets a new set of two tags that replaces its
        // old one, and Supply has no section at all, so its indexes must stay.
        writeText(t.folder().filePath("TAGS.INF"),
                  "[Customer]\r\nINN=Inn;;;\r\nSHORT=UPPER(shortname);type = 1;2;\r\n"
                  "[Item]\r\n"                 // an empty section keeps the indexes
                  "[Part]\r\nGROUPID=\r\n");   // keys, none filled: the indexes go
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        // Read before the rebuild, so that "kept" is compared with the real earlier state and not
        // with a list written into the test.
        const QStringList itemTags = tagNames(*db, "Item");
        const QStringList supplyTags = tagNames(*db, "Supply");
        QVERIFY2(t.folder().reindex(*db, &error), qPrintable(error));
        // Opens the folder again, so the tags below are read from what the rebuild stored and not
        // from anything the old Database object remembers.
        db = t.folder().open(&error);
        QCOMPARE(tagNames(*db, "Customer"), QStringList({"INN", "SHORT"}));
        QCOMPARE(db->tags("Customer").at(1).option, int(IndexDefinition::Candidate));
        QCOMPARE(db->tags("Customer").at(1).filter, QStringLiteral("type = 1"));
        QCOMPARE(tagNames(*db, "Item"), itemTags);
        QCOMPARE(tagNames(*db, "Supply"), supplyTags);
        QCOMPARE(tagNames(*db, "Part"), QStringList());

        Table customers(*db, "Customer");
        // SHORT is a candidate on UPPER(shortname) for rows with type 1. _A and _B enter it with
        // different keys. _C repeats the key of _B but has type 2, so it cannot clash. _D repeats
        // the key of _A with type 1 and must be refused.
        QVERIFY(customers.append({{"custid", "_A"}, {"shortname", "Бета"}, {"type", 1}}));
        QVERIFY(customers.append({{"custid", "_B"}, {"shortname", "альфа"}, {"type", 1}}));
        QVERIFY(customers.append({{"custid", "_C"}, {"shortname", "альфа"}, {"type", 2}}));   // outside the filter
        QVERIFY(!customers.append({{"custid", "_D"}, {"shortname", "Бета"}, {"type", 1}}));   // candidate refuses
        QVERIFY2(customers.setOrder("SHORT"), qPrintable(customers.lastError()));
        QVERIFY(customers.goTop());
        // With UPPER the keys are "АЛЬФА" and "БЕТА", so _B comes first. Without it the capital
        // "Б" would sort before the small "а" by code, and _A would lead.
        QCOMPARE(customers.field("custid").toText(), QStringLiteral("_B"));
        // The count follows the filter of the current order: three rows are stored, but _C is
        // outside it.
        QCOMPARE(customers.count(), qint64(2));
    }

    // Rows are made for both backends by hand, because each is combined with two kinds of damage.
    // The column must be called "backend" for NEW_TEST_FOLDER to find it.
    void reindexRefusesBadInputAndWritesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        for (const char* backend : {"sqlite", "postgres"}) {
            QTest::addRow("%s: missing table", backend) << backend << "table"
                                                        << "нет таблицы Invoice";
            QTest::addRow("%s: no TAGS.INF", backend) << backend << "tagsinf"
                                                      << "нет файла TAGS.INF";
        }
    }
    void reindexRefusesBadInputAndWritesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        const QString tagsFile = t.folder().filePath("TAGS.INF");
        // The first table's change would be fine: it must not happen without the rest.
        writeText(tagsFile, "[Customer]\r\nINN=Inn\r\n[Item]\r\nNAME=UPPER(name)\r\n[Invoice]\r\nDOCID=docid\r\n");
        // The damage comes after TAGS.INF is written and the database is open, so the rebuild
        // itself has to notice it.
        if (damage == "table")
            QVERIFY(db->run(QStringLiteral("DROP TABLE %1").arg(SqlBackend::quote("Invoice"))));
        else
            QVERIFY(QFile::remove(tagsFile));
        // Read after the damage and just before the rebuild, so any difference later is the
        // rebuild's doing.
        const QStringList customerTags = tagNames(*db, "Customer");
        QVERIFY(!t.folder().reindex(*db, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A refused rebuild must not leave a transaction open on the caller's connection.
        QCOMPARE(db->transactionLevel(), 0);
        // A new connection, made from the folder's own options and not through DataFolder::open,
        // shows what is really stored.
        db = Database::open(*t.folder().connectionOptions(&error), &error);
        QCOMPARE(tagNames(*db, "Customer"), customerTags);
        // A missing table also makes the folder unusable for `check`; for a missing TAGS.INF this
        // test asserts nothing about `check`.
        if (damage == "table") {
            const DataFolder::Findings findings = t.folder().check();
            QVERIFY(!findings.usable());
            QVERIFY2(anyContains(findings.problems, "В базе данных нет таблицы Invoice"),
                     qPrintable(findings.problems.join('\n')));
        }
    }

    // A line that cannot index is named, with its table, tag and reason, and the other
    // tags are built all the same; `check` warns of it and still accepts the folder.
    void reindexBuildsAroundABadLine_data() { TestServer::addBackendRows(); }
    void reindexBuildsAroundABadLine()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        writeText(t.folder().filePath("TAGS.INF"),
                  "[Customer]\r\nINN=Inn\r\nBIG=name;saldo > 99999999999999999999999999;;\r\nNAME=UPPER(name)\r\n"
                  "[Item]\r\nBAD=SUBSTR(name, 1, 3)\r\nGROUPID=groupid\r\n");
        // The check runs before the rebuild, so it has to find the bad line by reading TAGS.INF,
        // not by looking at the indexes.
        const DataFolder::Findings findings = t.folder().check();
        QVERIFY2(findings.usable(), qPrintable(findings.problems.join('\n')));
        QVERIFY2(anyContains(findings.warnings, "TAGS.INF, таблица Customer, индекс BIG"),
                 qPrintable(findings.warnings.join('\n')));
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        QStringList refused;
        // Success here means that the rebuild went through, not that every line was used. A caller
        // that wants to tell the user has to pass a list and look at it.
        QVERIFY2(t.folder().reindex(*db, &error, nullptr, &refused), qPrintable(error));
        // One refusal for each table, in the order the tables are rebuilt: Customer before Item.
        QCOMPARE(refused.size(), 2);
        QVERIFY2(refused.at(0).startsWith("TAGS.INF, таблица Customer, индекс BIG (name;saldo > "
                                          "99999999999999999999999999;;): Число"),
                 qPrintable(refused.at(0)));
        QVERIFY2(refused.at(1).startsWith("TAGS.INF, таблица Item, индекс BAD"), qPrintable(refused.at(1)));
        // BIG stands between INN and NAME in the file, so NAME being there shows that work went on
        // past the bad line within the same table.
        QCOMPARE(tagNames(*db, "Customer"), QStringList({"INN", "NAME"}));
        QCOMPARE(tagNames(*db, "Item"), QStringList({"GROUPID"}));
        Table customers(*db, "Customer");
        // The new tag works at once on the connection that did the rebuild, without opening the
        // folder again.
        QVERIFY(customers.setOrder("NAME"));
    }

    // A candidate tag whose rows already repeat a key is named and keeps its order; the
    // tags after it are built.
    void candidateOverRepeatedKeys_data() { TestServer::addBackendRows(); }
    void candidateOverRepeatedKeys()
    {
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        {
            // The inner block ends this Table before the rebuild, so the test does not hold
            // Customer open itself while its indexes are replaced.
            Table customers(*db, "Customer");
            QVERIFY(customers.append({{"custid", "_A"}, {"Inn", "77"}}));
            QVERIFY(customers.append({{"custid", "_B"}, {"Inn", "77"}}));
        }
        // Both lines ask for a candidate (option 2). Inn is "77" in both rows, so INN cannot be
        // one; custid differs, so CUSTID can.
        writeText(t.folder().filePath("TAGS.INF"), "[Customer]\r\nINN=Inn;;2;\r\nCUSTID=custid;;2;\r\n");
        QStringList refused;
        QVERIFY2(t.folder().reindex(*db, &error, nullptr, &refused), qPrintable(error));
        QCOMPARE(refused.size(), 1);
        QVERIFY2(
            refused.first().startsWith("TAGS.INF, таблица Customer, индекс INN (Inn;;2;): в таблице уже есть строки"),
            qPrintable(refused.first()));
        // INN was reported in `refused` and is still in the list: unlike a line that cannot be
        // parsed, this one gives an index, only without the ban on repeats.
        QCOMPARE(tagNames(*db, "Customer"), QStringList({"INN", "CUSTID"}));
        Table customers(*db, "Customer");
        QVERIFY(!customers.append({{"custid", "_A"}}));   // CUSTID is a candidate
        // A third row with Inn "77" goes in, which shows that INN does not enforce uniqueness,
        // while the repeated "_A" above was stopped by CUSTID.
        QVERIFY(customers.append({{"custid", "_C"}, {"Inn", "77"}}));
        QVERIFY(customers.setOrder("INN"));
        // All three rows are reached through INN, the repeated keys included.
        QCOMPARE(customers.count(), qint64(3));
    }

    // Tables go one by one in the catalogue's order (Customer, Item, ... Invoice): one that
    // another copy has open or locked stops the rebuild there, after those before it.
    void reindexStopsAtATableInUse_data()
    {
        // "open" means that the other connection merely uses the table in shared mode, "lock" that
        // it has locked it. Either must be enough to stop the rebuild.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("hold");
        for (const char* backend : {"sqlite", "postgres"}) {
            QTest::addRow("%s: open elsewhere", backend) << backend << "open";
            QTest::addRow("%s: locked elsewhere", backend) << backend << "lock";
        }
    }
    void reindexStopsAtATableInUse()
    {
        QFETCH(QString, hold);
        NEW_TEST_FOLDER(t);
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        writeText(t.folder().filePath("TAGS.INF"),
                  "[Customer]\r\nNEWINN=Inn\r\n[Item]\r\nNEWNAME=UPPER(name)\r\n[Invoice]\r\nNEWDOC=docid\r\n");
        const QStringList itemTags = tagNames(*db, "Item");
        const QStringList invoiceTags = tagNames(*db, "Invoice");
        // A second connection to the same folder plays the other user. It holds only Item, the
        // table in the middle, so there is one table before it and one after it to compare.
        std::unique_ptr<Database> other = t.folder().open(&error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(hold == "open" ? other->useTable("Item", LockSpace::Mode::Shared) : other->lockTable("Item"));

        QVERIFY(!t.folder().reindex(*db, &error));
        QVERIFY2(error.startsWith("Таблица Item (Товары) занята другим пользователем"), qPrintable(error));
        // The message has to say which tables are already done, because the folder is now partly
        // rebuilt.
        QVERIFY2(error.endsWith("Индексы таблиц Customer уже перестроены."), qPrintable(error));
        QCOMPARE(db->transactionLevel(), 0);
        // Customer keeps its new tag although the rebuild failed: each finished table stands by
        // itself. This differs from bad input, which is refused before the first table changes.
        QCOMPARE(tagNames(*db, "Customer"), QStringList {"NEWINN"});
        QCOMPARE(tagNames(*db, "Item"), itemTags);
        QCOMPARE(tagNames(*db, "Invoice"), invoiceTags);

        // Closing the other connection releases its hold. The same call then goes through to the
        // end, so a stopped rebuild can simply be run again.
        other.reset();
        QVERIFY2(t.folder().reindex(*db, &error), qPrintable(error));
        QCOMPARE(tagNames(*db, "Item"), QStringList {"NEWNAME"});
        QCOMPARE(tagNames(*db, "Invoice"), QStringList {"NEWDOC"});
    }

    // `damage` is either a keyword handled in the test or, for the rows starting with [Database],
    // the full new text of BASE.INF. `message` is a fragment that both `check` and `open` must
    // give.
    void checkExplainsABrokenFolderAndWritesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no BASE.INF") << "no baseinf"
                                     << "нет файла BASE.INF";
        QTest::newRow("BASE.INF is a folder") << "baseinf folder"
                                              << "не удаётся прочитать";
        QTest::newRow("server without host") << "[Database]\r\nDatabase=ambar\r\n"
                                             << "ключ Host";
        QTest::newRow("server without database") << "[Database]\r\nHost=localhost\r\n"
                                                 << "ключ Database";
        QTest::newRow("port not a number") << "[Database]\r\nHost=localhost\r\nDatabase=a\r\nPort=54x\r\n"
                                           << "неверный номер порта «54x»";
        // 70000 is a proper number but above 65535, the highest TCP port, so being numeric is not
        // enough.
        QTest::newRow("port out of range") << "[Database]\r\nHost=localhost\r\nDatabase=a\r\nPort=70000\r\n"
                                           << "неверный номер порта";
        QTest::newRow("no database file") << "no sqlite"
                                          << "нет файла базы данных BASE.sqlite";
        QTest::newRow("database file of another kind") << "garbage sqlite"
                                                       << "не является базой данных SQLite";
        QTest::newRow("database without tables") << "empty sqlite"
                                                 << "база не создана";
        QTest::newRow("no folder") << "no folder"
                                   << "не найдена";
        // The expected message quotes the first line of the marker file; the test writes a second
        // line there as well, which is not asked for here.
        QTest::newRow("marked unusable")
            << "unusable"
            << "помечена как непригодная для работы (файл BASE.unusable): данные не сошлись";
    }
    void checkExplainsABrokenFolderAndWritesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        TestFolder t(QStringLiteral("sqlite"));
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        const QString baseInf = t.folder().filePath("BASE.INF");
        const QString database = t.folder().filePath("BASE.sqlite");
        if (damage == "no baseinf") {
            QVERIFY(QFile::remove(baseInf));
        } else if (damage == "baseinf folder") {
            // A folder with that name exists but cannot be read as a file, so this must give a
            // reading error and not "no such file".
            QVERIFY(QFile::remove(baseInf) && QDir().mkdir(baseInf));
        } else if (damage == "no sqlite") {
            QVERIFY(QFile::remove(database));
        } else if (damage == "garbage sqlite") {
            // An SQLite file starts with a 16-byte signature. The text is longer than that, so it
            // is refused for its content and not for being too short.
            writeText(database, "это не база данных, а просто текст, длиннее шестнадцати байт");
        } else if (damage == "empty sqlite") {
            // SQLite takes a file of zero length as a valid empty database. The reason must
            // therefore be that the base was not created, not that the file is of another kind.
            writeText(database, QString());
        } else if (damage == "unusable") {
            writeText(t.folder().filePath(DataFolder::kUnusable), "данные не сошлись\nПартия 1: остаток 1, а не 2\n");
        } else if (damage == "no folder") {
            QVERIFY(QDir(t.path()).removeRecursively());
        } else {
            // Any other value is the text of BASE.INF itself. A new keyword needs its own branch
            // above, or it would be written into the file as text.
            writeText(baseInf, damage);
        }
        // Removes a lock file left by the creation, if there is one, so that a lock file made by
        // `check` or `open` would show up in the comparison. There may be none, so the result is
        // not tested.
        QFile::remove(t.folder().filePath("BASE.lck"));
        const auto before = snapshot(t.path());
        const DataFolder::Findings findings = t.folder().check();
        QVERIFY(!findings.usable());
        QVERIFY2(anyContains(findings.problems, message), qPrintable(findings.problems.join('\n')));
        // `open` must refuse for the same reason that `check` gives, so the user reads one
        // explanation whichever comes first.
        QVERIFY(!t.folder().open(&error));
        QVERIFY2(error.contains(message), qPrintable(error));
        if (damage != "empty sqlite")   // an empty file is opened, so SQLite's lock file appears
            QCOMPARE(snapshot(t.path()), before);
    }

    void readOnlyDatabaseIsWarnedAndNeverWritten()
    {
        TestFolder t(QStringLiteral("sqlite"));
        QString error;
        QVERIFY2(t.create(&error), qPrintable(error));
        const QString database = t.folder().filePath("BASE.sqlite");
        // Only the database file loses its write permission; the folder stays writable, so a lock
        // file can still be made beside it.
        QVERIFY(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto before = snapshot(t.path());
        const DataFolder::Findings findings = t.folder().check();
        // Read-only is a warning and not a problem: the folder can be opened for reading, and it
        // is the rebuild that must refuse.
        QVERIFY2(findings.usable(), qPrintable(findings.problems.join('\n')));
        QVERIFY2(anyContains(findings.warnings, "только для чтения"), qPrintable(findings.warnings.join('\n')));
        std::unique_ptr<Database> db = t.folder().open(&error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(!t.folder().reindex(*db, &error));
        QVERIFY2(error.contains("только для чтения"), qPrintable(error));
        // The connection is closed before the files are compared, so nothing it might do on
        // closing is missed.
        db.reset();
        QFile::remove(t.folder().filePath("BASE.lck"));
        auto after = snapshot(t.path());
        // Only the database file is compared, since opening the folder may leave other files in
        // it.
        QCOMPARE(after.value("BASE.sqlite"), before.value("BASE.sqlite"));
        // Gives the write permission back so that the temporary directory can be removed on
        // systems where a read-only file cannot be deleted, such as Windows.
        QVERIFY(QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner));
    }

    void passwordInBaseInfIsWarnedAndNotUsed()
    {
        QTemporaryDir dir;
        // The folder is written by hand and holds nothing but BASE.INF. Host is a path that does
        // not exist: libpq takes a host beginning with a slash as a socket directory, so the
        // connection fails at once and the test needs no server or network.
        writeText(dir.filePath("BASE.INF"),
                  "[Database]\r\nHost=" + dir.filePath("nosocket") + "\r\nDatabase=ambar\r\nPassword=secret\r\n");
        DataFolder folder(dir.path());
        QString error;
        // A password in the file does not stop the options from being read. Port is not given, so
        // it must come out as 5432.
        const std::optional<ConnectionOptions> options = folder.connectionOptions(&error);
        QVERIFY2(options, qPrintable(error));
        QCOMPARE(options->backend, ConnectionOptions::Backend::PostgreSQL);
        QCOMPARE(options->port, 5432);
        const DataFolder::Findings findings = folder.check();
        // The warning about the password must be there even though the connection fails too; one
        // finding does not hide the other.
        QVERIFY(anyContains(findings.warnings, "пароль"));
        QVERIFY2(anyContains(findings.problems, "Не удалось подключиться к серверу PostgreSQL"),
                 qPrintable(findings.problems.join('\n')));
    }

    // The numbers are the type values that Linux reports for a mounted file system. 9p and tmpfs
    // differ only in the last digit, 0x01021997 and 0x01021994, so the whole value has to be
    // compared.
    void networkFileSystems_data()
    {
        QTest::addColumn<quint64>("type");
        QTest::addColumn<bool>("network");
        QTest::newRow("nfs") << quint64(0x6969) << true;
        // This value and the next are above the range of a signed 32-bit number. The column is
        // unsigned 64-bit, so they are compared as they stand and not as negative numbers.
        QTest::newRow("cifs") << quint64(0xFF534D42) << true;
        QTest::newRow("smb2") << quint64(0xFE534D42) << true;
        // Every FUSE mount reports this same number, so a local one counts as a network file
        // system as well.
        QTest::newRow("fuse (sshfs)") << quint64(0x65735546) << true;
        QTest::newRow("9p") << quint64(0x01021997) << true;
        QTest::newRow("ext4") << quint64(0xEF53) << false;
        QTest::newRow("tmpfs") << quint64(0x01021994) << false;
        QTest::newRow("btrfs") << quint64(0x9123683E) << false;
    }
    void networkFileSystems()
    {
        QFETCH(quint64, type);
        QFETCH(bool, network);
        QCOMPARE(DataFolder::isNetworkFileSystemType(type), network);
    }
};

// The main function without a GUI makes a QCoreApplication only, so the tests run on a machine
// with no display.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
