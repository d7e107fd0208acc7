// Faults of the disk and of the lock file told apart from another user's lock: real full
// databases, read-only connections, a lock file that cannot be had, and a writer that
// stops while it holds the database.
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {

struct Logged {
    int number = 0;
    QString message;
    QString detail;
};

// The engine's own words must stay out of what the user reads.
void verifyUserText(const Database& db)
{
    const QString& text = db.lastError();
    QVERIFY2(!text.isEmpty(), "no message");
    for (const char* english : {"database", "disk", "unable", "locked", "readonly", "attempt"})
        QVERIFY2(!text.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(text));
}

qint64 customers(Database& db)
{
    return db.scalar(Sql::format("SELECT COUNT(*) FROM %1", {Sql::id("Customer")})).value_or(-1);
}

QString lockFile(const TestDatabase& test) { return QDir(test.options().folder).filePath(QStringLiteral("BASE.lck")); }

}   // namespace

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each fault made real on SQLite, classified, worded in Russian, logged with the
    // engine's detail, and leaving the database as it was.
    void writeFaults_data()
    {
        QTest::addColumn<QString>("pragma");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("number");
        // max_page_count gives SQLite's own SQLITE_FULL once the file would have to grow.
        QTest::newRow("full disk") << "PRAGMA max_page_count = %1" << int(Database::Failure::Full)
                                   << "Нет места на диске" << 56;
        QTest::newRow("read-only") << "PRAGMA query_only = 1" << int(Database::Failure::ReadOnly) << "только для чтения"
                                   << 111;
    }
    void writeFaults()
    {
        QFETCH(QString, pragma);
        QFETCH(int, kind);
        QFETCH(QString, words);
        QFETCH(int, number);
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        Database& db = test.db();
        QList<Logged> log;
        db.setFailureLog([&log](int n, const QString& message, const QString& detail, const QString&) {
            log.append({n, message, detail});
        });
        const qint64 pages = db.scalar(Sql::format("PRAGMA page_count", {})).value_or(0);
        QVERIFY(pages > 0);
        QVERIFY(db.run(pragma.contains(QLatin1String("%1")) ? pragma.arg(pages) : pragma));

        Table t(db, QStringLiteral("Customer"));
        // A memo far larger than a page needs pages of its own.
        QVERIFY(!t.append({{"custid", Value("F1")}, {"note", Value::memo(QString(200000, QChar('x')))}}));
        QCOMPARE(int(db.failure()), kind);
        QVERIFY2(db.lastError().contains(words), qPrintable(db.lastError()));
        QVERIFY2(db.lastError().contains(QStringLiteral("BASE.sqlite")), qPrintable(db.lastError()));
        verifyUserText(db);
        QVERIFY(!db.lastErrorDetail().isEmpty());
        QCOMPARE(t.lastError(), db.lastError());
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.first().number, number);
        QCOMPARE(log.first().detail, db.lastErrorDetail());
        QCOMPARE(customers(db), qint64(0));
    }

    // A lock file that cannot be opened is no other user's lock: the message names the
    // file, and once it is put right the locks work again without a restart.
    void brokenLockFile()
    {
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        QString error;
        QFile::remove(lockFile(test));
        QVERIFY(QDir().mkdir(lockFile(test)));   // a folder in its place refuses even root
        std::unique_ptr<Database> db = test.openAnother(&error);
        QVERIFY2(db, qPrintable(error));
        QList<Logged> log;
        db->setFailureLog([&log](int n, const QString& message, const QString& detail, const QString&) {
            log.append({n, message, detail});
        });

        QVERIFY(!db->lockTable(QStringLiteral("Customer")));
        QCOMPARE(db->failure(), Database::Failure::LockFile);
        QVERIFY2(db->lastError().contains(QStringLiteral("Файл блокировок")), qPrintable(db->lastError()));
        QVERIFY2(db->lastError().contains(QDir::toNativeSeparators(lockFile(test))), qPrintable(db->lastError()));
        verifyUserText(*db);
        QVERIFY(!db->lockRow(QStringLiteral("Customer"), 1));
        QCOMPARE(db->failure(), Database::Failure::LockFile);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.first().number, 1102);

        QVERIFY(QDir().rmdir(lockFile(test)));
        QVERIFY2(db->lockTable(QStringLiteral("Customer")), qPrintable(db->lastError()));
        db->unlockTable(QStringLiteral("Customer"));
    }

    void unwritableLockFile()
    {
        if (::geteuid() == 0)
            QSKIP("running as root: file permissions do not stop root's writes");
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        QFile lck(lockFile(test));
        QVERIFY(lck.open(QIODevice::WriteOnly));
        lck.close();
        QVERIFY(lck.setPermissions(QFile::ReadOwner));
        QString error;
        std::unique_ptr<Database> db = test.openAnother(&error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(!db->lockTable(QStringLiteral("Customer")));
        QCOMPARE(db->failure(), Database::Failure::LockFile);
        lck.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // Another user's lock keeps its own text and kind on both backends.
    void contentionStaysContention_data() { TestServer::addBackendRows(); }
    void contentionStaysContention()
    {
        OPEN_TEST_DATABASE(test);
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->lockTable(QStringLiteral("Customer")));
        Database& db = test.db();
        QVERIFY(!db.lockTable(QStringLiteral("Customer")));
        QCOMPARE(db.failure(), Database::Failure::Busy);
        QVERIFY2(db.lastError().contains(QStringLiteral("занята другим пользователем")), qPrintable(db.lastError()));
        QVERIFY(!db.lockRow(QStringLiteral("Customer"), 1));
        QCOMPARE(db.failure(), Database::Failure::Busy);
        other->unlockTable(QStringLiteral("Customer"));
    }

    // A writer stopped while it holds the database (SIGSTOP in the middle of a save)
    // costs the others one busy wait per action, not one per statement.
    void stoppedWriterCostsOneWait()
    {
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QStringLiteral(AMBAR_LOCKHOLDER),
                     test.helperArguments() << "begin"
                                            << "append"
                                            << "Customer"
                                            << "name"
                                            << "Половина записи");
        QVERIFY(holder.waitForStarted(10000));
        QStringList said;
        while (!said.contains(QStringLiteral("READY")) && holder.waitForReadyRead(10000)) {
            while (holder.canReadLine())
                said << QString::fromUtf8(holder.readLine()).trimmed();
        }
        QCOMPARE(said, (QStringList {"BEGUN", "APPENDED", "READY"}));
        ::kill(static_cast<pid_t>(holder.processId()), SIGSTOP);

        Database& db = test.db();
        QElapsedTimer timer;
        timer.start();
        constexpr int kOperations = 10;
        for (int i = 0; i < kOperations; ++i) {
            QVERIFY(!db.begin_transaction());
            QCOMPARE(db.failure(), Database::Failure::Busy);
            QVERIFY2(db.lastError().contains(QStringLiteral("занята другим пользователем")),
                     qPrintable(db.lastError()));
            verifyUserText(db);
        }
        // Ten full waits would take 50 s; one wait and nine quick refusals take about 5 s.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));

        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        holder.waitForFinished(10000);
        // The writer is gone, its half-made row with it; the next action writes again.
        QTest::qWait(1200);
        QVERIFY2(db.begin_transaction(), qPrintable(db.lastError()));
        QVERIFY(db.commit_transaction());
        QCOMPARE(customers(db), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
