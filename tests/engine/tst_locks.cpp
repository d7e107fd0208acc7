// Whole-table and row locks between connections and between real processes, several
// tables in one go, and what a process killed while holding locks and an open
// transaction leaves behind.
#include "engine/lockguard.h"
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <QTest>
#include <csignal>

class TestLocks : public QObject {
    Q_OBJECT

private:
    // Starts the helper with the commands and returns its report lines up to READY.
    static QStringList startHolder(QProcess& process, const TestDatabase& target, const QStringList& commands)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(AMBAR_LOCKHOLDER), target.helperArguments() + commands);
        QStringList lines;
        while (process.waitForReadyRead(10000) || process.canReadLine()) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line == QLatin1String("READY"))
                    return lines;
                lines << line;
            }
        }
        return lines << QStringLiteral("NO READY");
    }

    static void killHolder(QProcess& process)
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(10000);
    }

    static qint64 countNamed(Database& db, const QString& name)
    {
        auto query = db.run(QStringLiteral("SELECT COUNT(*) FROM \"Customer\" WHERE \"name\" = ?"), {name});
        return query && query->next() ? query->value(0).toLongLong() : -1;
    }

private Q_SLOTS:
    void tableLockAcrossProcesses_data() { TestServer::addBackendRows(); }
    void tableLockAcrossProcesses()
    {
        OPEN_TEST_DATABASE(test);
        QProcess holder;
        QCOMPARE(startHolder(holder, test, {"lock-table", "Customer"}), QStringList {"LOCKED"});

        Database& db = test.db();
        QVERIFY(!db.lockTable(QStringLiteral("Customer")));
        QVERIFY2(!db.lockRow(QStringLiteral("Customer"), 1), "a row lock must wait for a table lock");
        QVERIFY(db.lockTable(QStringLiteral("Item")));
        db.unlockTable(QStringLiteral("Item"));

        killHolder(holder);
        QTRY_VERIFY_WITH_TIMEOUT(db.lockTable(QStringLiteral("Customer")), 10000);
        db.unlockTable(QStringLiteral("Customer"));
    }

    void rowLockAcrossProcesses_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("inTransaction");
        QTest::addRow("sqlite") << QStringLiteral("sqlite") << false;
        QTest::addRow("postgres") << QStringLiteral("postgres") << false;
        // SQLite has one writer at a time: a holder inside a transaction excludes everyone.
        QTest::addRow("postgres_in_transactions") << QStringLiteral("postgres") << true;
    }
    // A row lock excludes the same row and the whole table elsewhere, whether either side
    // holds it inside a transaction or not; other rows stay free.
    void rowLockAcrossProcesses()
    {
        QFETCH(bool, inTransaction);
        OPEN_TEST_DATABASE(test);
        Table customers(test.db(), QStringLiteral("Customer"));
        QVERIFY(customers.append({{"custid", "A"}}));
        QVERIFY(customers.append({{"custid", "B"}}));

        QProcess holder;
        const QStringList commands = inTransaction ? QStringList {"begin", "lock-row", "Customer", "1"}
                                                   : QStringList {"lock-row", "Customer", "1"};
        QCOMPARE(startHolder(holder, test, commands).last(), QStringLiteral("LOCKED"));
        Database& db = test.db();
        QVERIFY(!db.lockRow(QStringLiteral("Customer"), 1));
        QVERIFY(!db.lockTable(QStringLiteral("Customer")));
        QVERIFY2(db.begin_transaction(), qPrintable(db.lastError()));
        QVERIFY(!db.lockRow(QStringLiteral("Customer"), 1));
        QVERIFY2(db.lockRow(QStringLiteral("Customer"), 2), qPrintable(db.lastError()));
        QVERIFY(customers.goTo(2));
        QCOMPARE(customers.field(QStringLiteral("custid")).toText().trimmed(), QStringLiteral("B"));
        // The locking update: refused on the held row; on a free one it changes the row only
        // when its condition holds, and keeps the lock either way.
        const auto setName = [](const char* name) {
            return Sql::format("%1 = %2", {Sql::id("name"), Sql::text(name)});
        };
        const auto custIs = [](const char* key) { return Sql::format("%1 = %2", {Sql::id("custid"), Sql::text(key)}); };
        QVERIFY(!db.lockRowUpdating(QStringLiteral("Customer"), 1, setName("X"), custIs("A")));
        QCOMPARE(db.lockRowUpdating(QStringLiteral("Customer"), 2, setName("not B"), custIs("A")),
                 std::optional<bool>(false));
        QCOMPARE(db.lockRowUpdating(QStringLiteral("Customer"), 2, setName("is B"), custIs("B")),
                 std::optional<bool>(true));
        QVERIFY(db.commit_transaction());
        db.unlockRow(QStringLiteral("Customer"), 2);
        db.unlockRow(QStringLiteral("Customer"), 2);
        db.unlockRow(QStringLiteral("Customer"), 2);
        QCOMPARE(countNamed(db, QStringLiteral("is B")), qint64(1));
        QCOMPARE(countNamed(db, QStringLiteral("not B")), qint64(0));

        killHolder(holder);
        QTRY_VERIFY_WITH_TIMEOUT(db.lockTable(QStringLiteral("Customer")), 10000);
        db.unlockTable(QStringLiteral("Customer"));
    }

    void nestedHoldsAndGuards_data() { TestServer::addBackendRows(); }
    void nestedHoldsAndGuards()
    {
        OPEN_TEST_DATABASE(test);
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        Database& db = test.db();
        const QString table = QStringLiteral("Supply");

        QVERIFY(db.lockTable(table));
        QVERIFY(db.lockTable(table));
        db.unlockTable(table);
        QVERIFY2(!other->lockTable(table), "one of two nested holds is still there");
        db.unlockTable(table);
        QVERIFY(other->lockTable(table));
        other->unlockTable(table);

        {
            LockGuard guard = LockGuard::table(db, table);
            QVERIFY(guard.acquired());
            QVERIFY(!LockGuard::table(*other, table).acquired());
            // Our own row lock under our own table lock, released with its guard.
            LockGuard row = LockGuard::row(db, table, 5);
            QVERIFY(row.acquired());
        }
        QVERIFY(LockGuard::table(*other, table).acquired());

        {
            // A lock taken another way is released once, by whichever guard holds it last.
            QVERIFY(db.lockTable(table));
            int releases = 0;
            LockGuard held = LockGuard::held([&] {
                ++releases;
                db.unlockTable(table);
            });
            LockGuard moved = std::move(held);
            QVERIFY(!held.acquired() && moved.acquired());
            held.release();
            QCOMPARE(releases, 0);
            moved.release();
            moved.release();
            QCOMPARE(releases, 1);
            QVERIFY(LockGuard::table(*other, table).acquired());
        }

        {
            LockGuard row = LockGuard::row(db, table, 7);
            QVERIFY(row.acquired());
            QVERIFY(!other->lockTable(table));
            QVERIFY(other->lockRow(table, 8));
            other->unlockRow(table, 8);
        }
        QVERIFY(other->lockTable(table));
        other->unlockTable(table);
    }

    // The tables of one operation taken in one go: all or none, counted with the holds
    // taken one by one; releases made together at the end of a release pair, and a lock
    // given up inside the pair and taken again is still ours.
    void severalTablesInOneGo_data() { TestServer::addBackendRows(); }
    void severalTablesInOneGo()
    {
        OPEN_TEST_DATABASE(test);
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        Database& db = test.db();
        const QString supply = QStringLiteral("Supply");
        const QString item = QStringLiteral("Item");
        const QStringList both {supply, item};

        QVERIFY(db.lockTables(both));
        QVERIFY(!other->lockTable(supply));
        QVERIFY(!other->lockTable(item));
        db.unlockTables(both);
        QVERIFY(other->lockTable(item));
        QVERIFY2(!db.lockTables(both), "one of the tables is held elsewhere");
        QVERIFY2(other->lockTable(supply), "a refused set leaves none of its tables held");
        other->unlockTable(supply);
        other->unlockTable(item);

        QVERIFY(db.lockTable(supply));
        QVERIFY(db.lockTables(both));
        db.unlockTables(both);
        QVERIFY2(!other->lockTable(supply), "the hold taken one by one is still there");
        QVERIFY(other->lockTable(item));
        other->unlockTable(item);

        QVERIFY(db.lockTable(item));
        db.beginLockRelease();
        db.unlockTable(supply);
        db.unlockTable(item);
        QVERIFY2(!other->lockTable(supply), "released only at the end of the pair");
        QVERIFY(db.lockTable(supply));
        db.endLockRelease();
        QVERIFY(other->lockTable(item));
        QVERIFY2(!other->lockTable(supply), "taken again inside the pair");
        db.unlockTable(supply);
        QVERIFY(other->lockTable(supply));
        other->unlockTable(supply);
        other->unlockTable(item);
    }

    // Having a table open: any number share it, one alone has it for a rebuild; neither
    // stands in the way of the table's own lock or its rows.
    void openHoldsBetweenConnections_data() { TestServer::addBackendRows(); }
    void openHoldsBetweenConnections()
    {
        OPEN_TEST_DATABASE(test);
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        Database& db = test.db();
        const QString table = QStringLiteral("Item");
        const auto shared = LockSpace::Mode::Shared;
        const auto exclusive = LockSpace::Mode::Exclusive;

        QVERIFY(db.useTable(table, shared));
        QVERIFY(other->useTable(table, shared));
        QVERIFY2(!other->useTable(table, exclusive), "another connection has the table open");
        QVERIFY(other->lockTable(table));
        other->unlockTable(table);
        QVERIFY(other->lockRow(table, 3));
        other->unlockRow(table, 3);
        QVERIFY(other->useTable(QStringLiteral("Part"), exclusive));
        other->unuseTable(QStringLiteral("Part"), exclusive);

        // Our own shared hold does not keep us from having the table alone.
        other->unuseTable(table, shared);
        QVERIFY(db.useTable(table, exclusive));
        QVERIFY2(!other->useTable(table, shared), "the table is had exclusively");
        db.unuseTable(table, exclusive);
        QVERIFY2(!other->useTable(table, exclusive), "our shared hold outlives the exclusive one");
        db.unuseTable(table, shared);
        QVERIFY(other->useTable(table, exclusive));
        other->unuseTable(table, exclusive);
        // Releasing every lock of a table leaves the table open.
        QVERIFY(db.useTable(table, shared));
        db.releaseTableLocks(table);
        QVERIFY(!other->useTable(table, exclusive));
        db.unuseTable(table, shared);
    }

    void killedWriterLeavesNothing_data() { TestServer::addBackendRows(); }
    void killedWriterLeavesNothing()
    {
        OPEN_TEST_DATABASE(test);
        QProcess holder;
        QCOMPARE(
            startHolder(holder, test, {"lock-table", "Customer", "begin", "append", "Customer", "name", "partial"}),
            (QStringList {"LOCKED", "BEGUN", "APPENDED"}));
        Database& db = test.db();
        QVERIFY(!db.lockTable(QStringLiteral("Customer")));

        killHolder(holder);
        QTRY_VERIFY_WITH_TIMEOUT(db.lockTable(QStringLiteral("Customer")), 10000);
        QCOMPARE(countNamed(db, QStringLiteral("partial")), qint64(0));
        // The dead writer's transaction holds nothing: a new one writes and commits.
        QVERIFY2(db.begin_transaction(), qPrintable(db.lastError()));
        Table customers(db, QStringLiteral("Customer"));
        QVERIFY(customers.append({{"name", "complete"}}));
        QVERIFY2(db.commit_transaction(), qPrintable(db.lastError()));
        db.unlockTable(QStringLiteral("Customer"));
        QCOMPARE(countNamed(db, QStringLiteral("complete")), qint64(1));
        QCOMPARE(db.transactionLevel(), 0);
    }

    void tableKeysDoNotClash()
    {
        // Two tables on one lock byte would lock each other out without any sign.
        LockRegistry registry(nullptr, QString());
        QSet<quint64> keys;
        const Catalogue catalogue = Catalogue::standard();
        const QStringList names = catalogue.names();
        for (const QString& name : names)
            keys.insert(registry.tableKey(name));
        QCOMPARE(keys.size(), names.size());
        // Nor may a table's open hold share a byte with any table or row lock.
        for (const QString& name : names) {
            keys.insert(registry.useKey(name));
            for (const QString& rowsOf : names)
                keys.insert(registry.rowKey(rowsOf, 1));
        }
        QCOMPARE(keys.size(), 3 * names.size());
    }
};

QTEST_GUILESS_MAIN(TestLocks)
#include "tst_locks.moc"
