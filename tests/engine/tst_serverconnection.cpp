// Connections to a PostgreSQL server that cannot be had: the user is told which server
// and port and what failed, and is asked for a password only where the server wants one.
// A session the server ended is reopened by the next statement, which runs again only
// outside a transaction and when no lock of the dead session is missing.
#include "engine/database.h"
#include "engine/postgresbackend.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

// Ends the session of `db` from a second connection and waits until the server let it go.
bool terminateSession(TestDatabase& test, QString* error)
{
    const std::optional<qint64> pid = test.db().scalar(Sql::raw(QStringLiteral("SELECT pg_backend_pid()")));
    std::unique_ptr<Database> admin = test.openAnother(error);
    if (!pid || !admin)
        return false;
    const Sql session = Sql::integer(*pid);
    if (!admin->run(Sql::format("SELECT pg_terminate_backend(CAST(%1 AS integer))", {session}))) {
        *error = admin->lastError();
        return false;
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::optional<qint64> alive =
            admin->scalar(Sql::format("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1", {session}));
        if (alive && *alive == 0)
            return true;
        QTest::qWait(25);
    }
    *error = QStringLiteral("the session outlived its termination");
    return false;
}

#define OPEN_SERVER_DATABASE(var)                                                                                      \
    SKIP_OR_FAIL_WITHOUT_SERVER(QStringLiteral("postgres"));                                                           \
    TestDatabase var(QStringLiteral("postgres"));                                                                      \
    QVERIFY2(var.isOpen(), qPrintable(var.error()))

const Sql kOne = Sql::raw(QStringLiteral("SELECT 1"));

}   // namespace

class TestServerConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statementRunsAgainOnNewSession()
    {
        OPEN_SERVER_DATABASE(test);
        Database& db = test.db();
        QString error;
        // Once outside a transaction, prepared and unprepared, and a transaction after it.
        QVERIFY2(terminateSession(test, &error), qPrintable(error));
        QCOMPARE(db.scalar(kOne), std::optional<qint64>(1));
        QVERIFY2(terminateSession(test, &error), qPrintable(error));
        QVERIFY2(db.run(QStringLiteral("SELECT COUNT(*) FROM \"Customer\"")), qPrintable(db.lastError()));
        QVERIFY2(terminateSession(test, &error), qPrintable(error));
        QVERIFY2(db.begin_transaction(), qPrintable(db.lastError()));
        QVERIFY(db.run(QStringLiteral("INSERT INTO \"Customer\" (custid) VALUES ('A')")));
        QVERIFY(db.commit_transaction());
        QVERIFY(!db.isOffline());
    }

    void cutTransactionRolledBackFirst()
    {
        OPEN_SERVER_DATABASE(test);
        Database& db = test.db();
        QVERIFY(db.begin_transaction());
        QVERIFY(db.begin_transaction());
        QVERIFY(db.run(QStringLiteral("INSERT INTO \"Customer\" (custid) VALUES ('A')")));
        QString error;
        QVERIFY2(terminateSession(test, &error), qPrintable(error));
        // Nothing runs on a new session as if it were still the transaction.
        QVERIFY(!db.run(QStringLiteral("INSERT INTO \"Customer\" (custid) VALUES ('B')")));
        QVERIFY2(db.lastError().contains(QStringLiteral("прервано: транзакция отменена")), qPrintable(db.lastError()));
        QVERIFY(db.isOffline());
        QVERIFY(!db.scalar(kOne));
        QVERIFY(!db.commit_transaction());
        QCOMPARE(db.transactionLevel(), 1);
        QVERIFY(db.rollback_transaction());
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(db.scalar(Sql::raw(QStringLiteral("SELECT COUNT(*) FROM \"Customer\""))), std::optional<qint64>(0));
        QVERIFY(!db.isOffline());
    }

    void lostSessionLocksForgotten()
    {
        OPEN_SERVER_DATABASE(test);
        Database& db = test.db();
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(db.lockTable(QStringLiteral("Customer")));
        QVERIFY2(terminateSession(test, &error), qPrintable(error));

        // The statement may have counted on the lock, so it does not run unasked.
        QVERIFY(!db.scalar(kOne));
        QVERIFY2(db.lastError().contains(QStringLiteral("блокировки сняты")), qPrintable(db.lastError()));
        QVERIFY(!db.locks().isTableLocked(QStringLiteral("Customer")));
        QCOMPARE(db.scalar(kOne), std::optional<qint64>(1));
        QVERIFY2(other->lockTable(QStringLiteral("Customer")), "the server let the dead session's lock go");
        QVERIFY(!db.lockTable(QStringLiteral("Customer")));
        other->unlockTable(QStringLiteral("Customer"));
        QVERIFY(db.lockTable(QStringLiteral("Customer")));
        db.unlockTable(QStringLiteral("Customer"));

        // A lock is the first thing asked for after the loss: it is taken on a new session.
        QVERIFY2(terminateSession(test, &error), qPrintable(error));
        QVERIFY(db.lockTable(QStringLiteral("Customer")));
        QVERIFY(!other->lockTable(QStringLiteral("Customer")));
        db.unlockTable(QStringLiteral("Customer"));
    }

    void unreachableServerIsNamed_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("cause");
        // Nothing listens on port 1, and a socket folder that does not exist has no server.
        QTest::newRow("refused") << "127.0.0.1" << 1 << "не принимает соединений";
        QTest::newRow("no socket") << "/nonexistent/ambar-socket" << 55999 << "не принимает соединений";
        QTest::newRow("unknown host") << "nonexistent.invalid" << 5432 << "имя сервера не найдено";
    }
    void unreachableServerIsNamed()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, cause);
        ConnectionOptions options;
        options.backend = ConnectionOptions::Backend::PostgreSQL;
        options.host = host;
        options.port = port;
        options.database = QStringLiteral("ambar");
        options.user = QStringLiteral("clerk");
        int asked = 0;
        options.askPassword = [&asked] {
            ++asked;
            return QStringLiteral("secret");
        };
        QString error;
        QVERIFY(!Database::open(options, &error));
        QCOMPARE(asked, 0);
        QVERIFY2(
            error.startsWith(QStringLiteral("Нет соединения с сервером базы данных %1, порт %2: ").arg(host).arg(port)),
            qPrintable(error));
        QVERIFY2(error.contains(cause), qPrintable(error));
    }

    // libpq's texts as a failed open leaves them, in English and with the Russian
    // translations of libpq and of the server.
    void failureTexts_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no password") << "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: "
                                        "fe_sendauth: no password supplied\n"
                                     << true << "сервер требует пароль, а он не введён";
        QTest::newRow("wrong password") << "connection to server at \"db\" (10.0.0.5), port 5432 failed: FATAL:  "
                                           "password authentication failed for user \"clerk\"\n"
                                        << true << "пароль не подошёл";
        QTest::newRow("wrong password, Russian server")
            << "подключиться к серверу \"db\" (10.0.0.5), порту 5432 не удалось: ВАЖНО:  пользователь \"clerk\" "
               "не прошёл проверку подлинности (по паролю)\n"
            << true << "пароль не подошёл";
        QTest::newRow("timeout") << "connection to server at \"db\" (10.0.0.5), port 5432 failed: timeout expired\n"
                                 << false << "сервер не ответил вовремя";
        QTest::newRow("refused, Russian libpq")
            << "подключиться к серверу \"db\" (10.0.0.5), порту 5432 не удалось: В соединении отказано\n"
               "\tСервер действительно работает по данному адресу и принимает TCP-соединения?\n"
            << false << "сервер не принимает соединений";
        QTest::newRow("starting up") << "connection to server at \"db\" (10.0.0.5), port 5432 failed: FATAL:  "
                                        "the database system is starting up\n"
                                     << false << "сервер запускается или останавливается";
        QTest::newRow("other") << "connection to server at \"db\" (10.0.0.5), port 5432 failed: FATAL:  "
                                  "database \"ambar\" does not exist\n"
                               << false << "FATAL: database \"ambar\" does not exist";
    }
    void failureTexts()
    {
        QFETCH(QString, failure);
        QFETCH(bool, password);
        QFETCH(QString, cause);
        QCOMPARE(PostgresBackend::wantsPassword(failure), password);
        ConnectionOptions options;
        options.host = QStringLiteral("db");
        options.port = 5432;
        const QString message = PostgresBackend::noConnection(options, failure);
        QVERIFY2(message.startsWith(QStringLiteral("Нет соединения с сервером базы данных db, порт 5432: ")),
                 qPrintable(message));
        QVERIFY2(message.contains(cause), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
