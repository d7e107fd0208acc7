// `ambarctl init`, `init --demo`, `check`, `reindex` and `eval --data` as an
// administrator runs them, and the demo firm checked with SQL against the trade rules.
#include "app/dataconnection.h"
#include "app/setup.h"
#include "app/workareas.h"
#include "core/decimal.h"
#include "core/inifile.h"
#include "engine/datafolder.h"
#include "support/testserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result {
    int code = -1;
    QString out;
    QString err;
};

Result ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    Result result;
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = tool.exitCode();
    result.out = QString::fromUtf8(tool.readAllStandardOutput());
    result.err = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

// The server arguments of `init` for a schema of this test's own, dropped at the end.
class ServerSchema {
public:
    ServerSchema() : m_schema(TestServer::uniqueSchema(QStringLiteral("ctl"))) {}
    ~ServerSchema() { TestServer::dropSchema(m_schema); }
    QStringList arguments() const { return TestServer::initArguments(m_schema); }

private:
    QString m_schema;
};

#define SERVER_ARGUMENTS(var)                                                                                          \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    std::optional<ServerSchema> schema_;                                                                               \
    if (backend == QLatin1String("postgres"))                                                                          \
        schema_.emplace();                                                                                             \
    const QStringList var = schema_ ? schema_->arguments() : QStringList()

qint64 scalar(Database& db, const QString& sql)
{
    auto query = db.run(sql);
    if (!query || !query->next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError()));
        return -1;
    }
    return query->value(0).toLongLong();
}

// A digest of every row of every table, in record order.
QByteArray contentDigest(Database& db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : db.catalogue().names()) {
        auto query = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY \"_recno\"").arg(SqlBackend::quote(table)));
        while (query && query->next())
            for (int i = 0; i < query->record().count(); ++i)
                hash.addData(query->value(i).toString().toUtf8() + '\x1f');
    }
    return hash.result().toHex();
}

}   // namespace

class TestAmbarctlData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Result made = ambarctl({"init", "--demo", demoFolder()});
        QVERIFY2(made.code == 0, qPrintable(made.err));
    }

    void initMakesAFolderThatCheckAccepts_data() { TestServer::addBackendRows(); }
    void initMakesAFolderThatCheckAccepts()
    {
        SERVER_ARGUMENTS(server);
        QTemporaryDir dir;
        const QString folder = dir.filePath("data");
        Result r = ambarctl(QStringList {"init", folder, "--title", "Склад на Садовой"} + server);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = ambarctl({"check", folder});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("пригодна для работы"), qPrintable(r.out));
        QFile baseInf(folder + "/BASE.INF");
        QVERIFY(baseInf.open(QIODevice::ReadOnly));
        const QByteArray before = baseInf.readAll();
        QVERIFY(QString::fromUtf8(before).contains("Title=Склад на Садовой"));
        baseInf.close();

        r = ambarctl(QStringList {"init", "--demo", folder} + server);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("уже есть"), qPrintable(r.err));
        QVERIFY(baseInf.open(QIODevice::ReadOnly));
        QCOMPARE(baseInf.readAll(), before);
        r = ambarctl({"reindex", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // A TAGS.INF line that cannot index is named by check and reindex, and the rest of
    // the tags are rebuilt; reindex says so with its exit code.
    void badTagsLineIsNamed()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("data");
        Result r = ambarctl({"init", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile tags(folder + "/TAGS.INF");
        QVERIFY(tags.open(QIODevice::Append));
        tags.write("\r\n[Customer]\r\nBIG=name;saldo > 99999999999999999999999999\r\n");
        tags.close();
        const QString named = "TAGS.INF, таблица Customer, индекс BIG (name;saldo > 99999999999999999999999999): Число";
        r = ambarctl({"check", folder});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("Предупреждение: " + named), qPrintable(r.err));
        r = ambarctl({"reindex", folder});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Ошибка: " + named), qPrintable(r.err));
        QVERIFY2(r.out.contains("Остальные индексы перестроены"), qPrintable(r.out));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("init without a folder") << QStringList {"init", "--demo"} << 2 << "не указана папка";
        QTest::newRow("seed without demo") << QStringList {"init", "@", "--seed", "3"} << 2 << "--seed";
        QTest::newRow("seed not a number") << QStringList {"init", "--demo", "@", "--seed", "x"} << 2 << "--seed";
        QTest::newRow("server without database")
            << QStringList {"init", "@", "--server", "localhost"} << 2 << "--database";
        QTest::newRow("server keys without server")
            << QStringList {"init", "@", "--database", "a"} << 2 << "без --server";
        QTest::newRow("bad port") << QStringList {"init", "@", "--server", "h", "--database", "a", "--port", "0"} << 2
                                  << "--port";
        QTest::newRow("unknown option") << QStringList {"init", "@", "--frobnicate"} << 2 << "неизвестный параметр";
        QTest::newRow("check without a folder") << QStringList {"check"} << 2 << "укажите";
        QTest::newRow("check of no folder") << QStringList {"check", "@"} << 1 << "не найдена";
        QTest::newRow("reindex of no folder") << QStringList {"reindex", "@"} << 1 << "не найдена";
        QTest::newRow("eval of no folder") << QStringList {"eval", "--data", "@", "1"} << 1 << "не найдена";
        QTest::newRow("alias without data") << QStringList {"eval", "--alias", "Item", "1"} << 2 << "--data";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing");
        arguments.replaceInStrings(QStringLiteral("@"), missing);
        const Result r = ambarctl(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void demoFollowsTheTradeRules_data() { TestServer::addBackendRows(); }
    void demoFollowsTheTradeRules()
    {
        SERVER_ARGUMENTS(server);
        QTemporaryDir dir;
        const QString folder = dir.filePath("demo");
        Result r = ambarctl(QStringList {"init", "--demo", folder} + server);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = ambarctl({"check", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        QString error;
        std::unique_ptr<Database> db = DataFolder(folder).open(&error);
        QVERIFY2(db, qPrintable(error));
        Database& d = *db;
        const bool pg = d.kind() == SqlBackend::Kind::PostgreSQL;
        const QString year = pg ? QStringLiteral("EXTRACT(YEAR FROM %1)") : QStringLiteral("substr(%1, 1, 4)");

        // The catalogues.
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"Customer\" WHERE \"bits\" = 1073741824"), qint64(2));
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Customer\"") >= 50);
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"Customer\" WHERE \"custid\" = '_CUSTKEY01' AND \"name\" <> ''"),
                 qint64(1));
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"Part\""), qint64(8));
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"Item\""), qint64(300));
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"Item\" WHERE \"Price1\" <= 0 OR \"Price2\" <= 0 OR \"Price3\" <= 0 "
                        "OR \"Price4\" <= 0 OR \"Price5\" <= 0 OR \"Minprice\" <= 0 OR \"Nds\" <= 0 "
                        "OR \"Minprice\" > \"Price5\""),
                 qint64(0));
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"Item\" i WHERE NOT EXISTS "
                        "(SELECT 1 FROM \"Part\" p WHERE p.\"groupid\" = i.\"groupid\")"),
                 qint64(0));
        QCOMPARE(scalar(d, "SELECT COUNT(DISTINCT \"custid\") FROM \"Customer\""),
                 scalar(d, "SELECT COUNT(*) FROM \"Customer\""));

        // Batches: unique, never below zero, remainder = quantity less non-archived sales.
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"SupData\"") > 500);
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"SupData\" WHERE \"batch\" <> 0"),
                 scalar(d, "SELECT COUNT(DISTINCT \"batch\") FROM \"SupData\" WHERE \"batch\" <> 0"));
        QCOMPARE(scalar(d, "SELECT COUNT(*) FROM \"SupData\" WHERE \"remainder\" < 0"), qint64(0));
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"SupData\" s WHERE s.\"remainder\" <> s.\"amount\" - COALESCE("
                        "(SELECT SUM(l.\"amount\") FROM \"InvData\" l JOIN \"Invoice\" i ON i.\"docid\" = l.\"docid\" "
                        "WHERE l.\"batch\" = s.\"batch\" AND i.\"archive\" = 0), 0)"),
                 qint64(0));
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"SupData\" WHERE \"remainder\" = 0") > 0);
        // Goods leave only after they came, from batches that exist and are not reserved.
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"InvData\" l JOIN \"Invoice\" i ON i.\"docid\" = l.\"docid\" "
                        "WHERE l.\"batch\" <> 0 AND NOT EXISTS (SELECT 1 FROM \"SupData\" s JOIN \"Supply\" h "
                        "ON h.\"docid\" = s.\"docid\" WHERE s.\"batch\" = l.\"batch\" AND s.\"itemid\" = l.\"itemid\" "
                        "AND h.\"date\" <= i.\"date\" AND h.\"doctype\" <> 4)"),
                 qint64(0));
        // Goods not kept in stock have no batch.
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"InvData\" l JOIN \"Item\" t ON t.\"itemid\" = l.\"itemid\" "
                        "WHERE (t.\"unlimited\" = 1) <> (l.\"batch\" = 0)"),
                 qint64(0));
        QCOMPARE(scalar(d,
                        "SELECT COUNT(*) FROM \"SupData\" s JOIN \"Item\" t ON t.\"itemid\" = s.\"itemid\" "
                        "WHERE t.\"unlimited\" = 1"),
                 qint64(0));

        // A few archived and reserve documents.
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Invoice\" WHERE \"archive\" = 1") > 0);
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Invoice\" WHERE \"doctype\" = 5") > 0);
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Supply\" WHERE \"archive\" = 1") > 0);
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Supply\" WHERE \"doctype\" = 4") > 0);
        QVERIFY(scalar(d, "SELECT COUNT(*) FROM \"Supply\" WHERE \"doctype\" = 1") > 0);

        // Numbers per owner, table and year: unique, running from 1 without gaps.
        for (const char* table : {"Supply", "Invoice", "Order", "Payment"}) {
            const QString t = SqlBackend::quote(QString::fromLatin1(table));
            QVERIFY(scalar(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)) > 10);
            QCOMPARE(scalar(d,
                            QStringLiteral("SELECT COUNT(*) FROM (SELECT \"ownerid\" FROM %1 GROUP BY \"ownerid\", %2, "
                                           "\"number\" HAVING COUNT(*) > 1) x")
                                .arg(t, year.arg("\"date\""))),
                     qint64(0));
            QCOMPARE(scalar(d,
                            QStringLiteral("SELECT COUNT(*) FROM (SELECT \"ownerid\" FROM %1 GROUP BY \"ownerid\", %2 "
                                           "HAVING MAX(\"number\") <> COUNT(*) OR MIN(\"number\") <> 1) x")
                                .arg(t, year.arg("\"date\""))),
                     qint64(0));
            QCOMPARE(
                scalar(d,
                       QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM \"Customer\" c "
                                      "WHERE c.\"custid\" = d.\"ownerid\" AND c.\"bits\" = 1073741824) "
                                      "OR NOT EXISTS (SELECT 1 FROM \"Customer\" c WHERE c.\"custid\" = d.\"custid\")")
                           .arg(t)),
                qint64(0));
        }

        // Headers carry the sums of their lines; taxes are contained in the amounts.
        for (const char* pair : {"Invoice|InvData", "Supply|SupData"}) {
            const QStringList names = QString::fromLatin1(pair).split('|');
            QCOMPARE(scalar(d,
                            QStringLiteral("SELECT COUNT(*) FROM %1 h WHERE h.\"total\" <> (SELECT SUM(l.\"summa\") "
                                           "FROM %2 l WHERE l.\"docid\" = h.\"docid\") OR h.\"ndssum\" <> "
                                           "(SELECT SUM(l.\"ndssum\") FROM %2 l WHERE l.\"docid\" = h.\"docid\")")
                                .arg(SqlBackend::quote(names[0]), SqlBackend::quote(names[1]))),
                     qint64(0));
        }
        auto lines = d.run("SELECT l.\"summa\", l.\"ndssum\", t.\"Nds\" FROM \"InvData\" l JOIN \"Item\" t "
                           "ON t.\"itemid\" = l.\"itemid\"");
        QVERIFY(lines);
        int checked = 0;
        const Decimal scale = Decimal::fromInt(10000);
        while (lines->next()) {
            const Decimal summa = Decimal::fromInt(lines->value(0).toLongLong()) / scale;
            const Decimal rate = Decimal::fromInt(lines->value(2).toLongLong()) / scale;
            const Decimal expected = (summa * rate / (Decimal::fromInt(100) + rate)).rounded(2);
            QCOMPARE(Decimal::fromInt(lines->value(1).toLongLong()) / scale, expected);
            ++checked;
        }
        QVERIFY(checked > 1000);
    }

    void demoDependsOnTheSeedOnly()
    {
        QTemporaryDir dir;
        QVERIFY(ambarctl({"init", "--demo", dir.filePath("b"), "--seed", "1998"}).code == 0);
        QVERIFY(ambarctl({"init", "--demo", dir.filePath("c"), "--seed", "7"}).code == 0);
        QString error;
        auto digestOf = [&error](const QString& folder) {
            std::unique_ptr<Database> db = DataFolder(folder).open(&error);
            return db ? contentDigest(*db) : QByteArray();
        };
        const QByteArray first = digestOf(demoFolder());
        QVERIFY2(!first.isEmpty(), qPrintable(error));
        QCOMPARE(digestOf(dir.filePath("b")), first);   // 1998 is the default seed
        QVERIFY(digestOf(dir.filePath("c")) != first);
    }

    void evalSeesTheTablesByAlias_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::newRow("alias.field") << QStringList() << "Customer.custid" << 0 << "_OWNER0001\n";
        QTest::newRow("alias->field, any case") << QStringList() << "customer->NAME" << 0 << "ООО «Приречный Торг»\n";
        QTest::newRow("plain name of the current table")
            << QStringList {"--alias", "Item"} << "itemid + '/' + Part.groupid" << 0 << "_ITEM00001/_GROUP0001\n";
        QTest::newRow("record number") << QStringList() << "RECNO('Invoice')" << 0 << "1\n";
        QTest::newRow("record count") << QStringList() << "RECCOUNT('Part')" << 0 << "8\n";
        QTest::newRow("money stays exact") << QStringList {"--alias", "Item"} << "Price1 * 3" << 0 << "";
        QTest::newRow("unknown field") << QStringList() << "Customer.nosuch" << 2 << "";
        QTest::newRow("plain name without a current table") << QStringList() << "custid" << 2 << "";
        QTest::newRow("unknown alias") << QStringList {"--alias", "Nosuch"} << "1" << 2 << "";
    }
    void evalSeesTheTablesByAlias()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expression);
        QFETCH(int, code);
        QFETCH(QString, output);
        const Result r = ambarctl(QStringList {"eval", "--data", demoFolder()} + options + QStringList {expression});
        QCOMPARE(r.code, code);
        if (code != 0) {
            QVERIFY(!r.err.isEmpty());
            return;
        }
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        if (output.isEmpty()) {   // three times the first item's retail price, to the kopeck
            const Result price = ambarctl({"eval", "--data", demoFolder(), "Item.Price1"});
            const Decimal one = *Decimal::parse(price.out.trimmed(), QChar(','));
            const Decimal three = *Decimal::parse(r.out.trimmed(), QChar(','));
            QCOMPARE(three, one * Decimal::fromInt(3));
            return;
        }
        QCOMPARE(r.out, output);
    }

    // eval --data connects the folder as the program does, so the library's table and
    // preference functions see the tables open under their aliases.
    void evalOpensTheFolderAsTheProgramDoes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("output");   // "next batch": one above the largest batch
        QTest::newRow("NewID of a table") << QStringList() << "NewID('batch', 'SupData')"
                                          << "next batch";
        QTest::newRow("NewID of the selected table") << QStringList {"--alias", "SupData"} << "NewID('batch')"
                                                     << "next batch";
        QTest::newRow("TableName") << QStringList() << "TableName('Customer')"
                                   << "Клиенты";
        QTest::newRow("TableName of no table") << QStringList() << "TableName('Nosuch')"
                                               << "Nosuch";
        QTest::newRow("MyLock of two tables") << QStringList() << "MyLock('Customer', 'Item')"
                                              << "ON";
        QTest::newRow("MyLock of the selected table") << QStringList {"--alias", "Item"} << "MyLock()"
                                                      << "ON";
        QTest::newRow("LocalGet of nothing stored") << QStringList() << "LocalGet('Курс', 7)"
                                                    << "7";
        QTest::newRow("LocalSet of an empty name") << QStringList() << "LocalSet('', 3)"
                                                   << "OFF";
        QTest::newRow("a third with the run's decimals") << QStringList() << "TRANSFORM(1/3)"
                                                         << "0,33";
    }
    void evalOpensTheFolderAsTheProgramDoes()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expression);
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString folder = dir.filePath("demo");
        QVERIFY(ambarctl({"init", "--demo", folder}).code == 0);
        if (output == QLatin1String("next batch")) {
            QString error;
            std::unique_ptr<Database> db = DataFolder(folder).open(&error);
            QVERIFY2(db, qPrintable(error));
            const qint64 largest = scalar(*db, "SELECT MAX(\"batch\") FROM \"SupData\"");
            QVERIFY(largest > 1);
            output = QString::number(largest + 1);
        }
        const Result r = ambarctl(QStringList {"eval", "--data", folder} + options + QStringList {expression});
        QVERIFY2(r.code == 0 && r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(r.out, output + '\n');
    }

    // A variable stored by one run is read by the next, under the user's login name.
    void evalKeepsPreferencesBetweenRuns()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("demo");
        QVERIFY(ambarctl({"init", "--demo", folder}).code == 0);
        Result r = ambarctl({"eval", "--data", folder, "LocalSet('Курс', 2.5)"});
        QCOMPARE(r.out, QString("ON\n"));
        r = ambarctl({"eval", "--data", folder, "LocalGet('Курс', 0)"});
        QCOMPARE(r.out, QString("2,500\n"));
        const QString user = ambarctl({"eval", "GetUserName()"}).out.trimmed();
        QVERIFY(!user.isEmpty());
        QString error;
        std::unique_ptr<Database> db = DataFolder(folder).open(&error);
        QVERIFY2(db, qPrintable(error));
        auto rows = db->run("SELECT \"userid\", \"type\" FROM \"CONFIG\" WHERE \"clsid\" = 'Курс'");
        QVERIFY(rows && rows->next());
        QCOMPARE(rows->value(0).toString().trimmed(), user);
        QCOMPARE(rows->value(1).toString().trimmed(), QString("N"));
        QVERIFY(!rows->next());
    }

    // A copy of the program with one table open: the rebuild stops at that table, after
    // those before it in the catalogue (Customer before Item, Part after), and names it.
    void reindexStopsAtATableInUse_data() { TestServer::addBackendRows(); }
    void reindexStopsAtATableInUse()
    {
        SERVER_ARGUMENTS(server);
        QTemporaryDir dir;
        const QString folder = dir.filePath("data");
        Result r = ambarctl(QStringList {"init", folder} + server);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto tagsOf = [&folder](const QString& table) {
            QString error;
            std::unique_ptr<Database> db = DataFolder(folder).open(&error);
            QStringList names;
            for (const IndexDefinition& d : db ? db->tags(table) : QList<IndexDefinition>())
                names << d.tag;
            return names;
        };

        QVERIFY(Setup::openDataFolder(folder, nullptr));
        WorkAreas& areas = WorkAreas::instance();
        for (const QString& alias : areas.aliases()) {
            if (alias != QLatin1String("Item"))
                areas.close(alias);
        }
        // Changed after the copy opened its tables, which brings stale indexes up to date.
        IniFile tags(folder + "/TAGS.INF");
        QVERIFY(tags.setValue("Customer", "NEWINN", "Inn;;;"));
        QVERIFY(tags.setValue("Part", "NEWNAME", "UPPER(name);;;"));
        QVERIFY(tags.save());
        r = ambarctl({"reindex", folder});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Таблица Item (Товары) занята другим пользователем"), qPrintable(r.err));
        QVERIFY2(r.err.contains("уже перестроены"), qPrintable(r.err));
        QVERIFY(tagsOf("Customer").contains("NEWINN"));
        QVERIFY(!tagsOf("Part").contains("NEWNAME"));

        DataConnection::instance().close();
        r = ambarctl({"reindex", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(tagsOf("Part").contains("NEWNAME"));
    }

    void cleanup() { DataConnection::instance().close(); }

private:
    QString demoFolder() const { return m_dir.filePath("demo"); }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestAmbarctlData)
#include "tst_ambarctl_data.moc"
