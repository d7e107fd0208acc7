/*
 * Turns the environment's description of a PostgreSQL server into connection options, command
 * arguments and unique schema names. Options and arguments both come from folderServer, so a test
 * and the tool it starts address the same server.
 */
#include "support/testserver.h"

#include "engine/database.h"
#include "engine/sqlbackend.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

void TestServer::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

QString TestServer::missing()
{
    // The host alone decides, and an empty value counts as not set.
    if (!qEnvironmentVariableIsEmpty("AMBAR_PG_HOST"))
        return QString();
    return QStringLiteral("no PostgreSQL test server: AMBAR_PG_HOST is not set "
                          "(make test starts one; by hand: scripts/pg-test-cluster.sh start DIR)");
}

bool TestServer::required() { return qEnvironmentVariableIntValue("AMBAR_REQUIRE_PG") != 0; }

QString TestServer::uniqueSchema(const QString& prefix)
{
    // The counter separates calls within one process, the process id separates parallel runs, and
    // the time separates runs that get the same id again. The first call with "t" in process 4242
    // gives "t_4242_1_" followed by the milliseconds.
    static int counter = 0;
    const int case_ = ++counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(case_)
        .arg(QDateTime::currentMSecsSinceEpoch());
}

ConnectionOptions TestServer::options(const QString& schema) { return folderServer(schema).options(); }

DataFolder::Server TestServer::folderServer(const QString& schema)
{
    DataFolder::Server server;
    server.host = qEnvironmentVariable("AMBAR_PG_HOST");
    const int port = qEnvironmentVariableIntValue("AMBAR_PG_PORT");
    // An unset or non-numeric port reads as 0 and falls back to 5432.
    server.port = port ? port : 5432;
    server.database = qEnvironmentVariable("AMBAR_PG_DB", QStringLiteral("ambar_test"));
    server.user = qEnvironmentVariable("AMBAR_PG_USER");
    server.schema = schema;
    return server;
}

QStringList TestServer::initArguments(const QString& schema)
{
    const DataFolder::Server server = folderServer(schema);
    QStringList arguments {QStringLiteral("--server"),   server.host,
                           QStringLiteral("--port"),     QString::number(server.port),
                           QStringLiteral("--database"), server.database};
    // Without a named user the option is left out altogether, rather than passed with an empty
    // value.
    if (!server.user.isEmpty())
        arguments << QStringLiteral("--user") << server.user;
    arguments << QStringLiteral("--schema") << schema;
    return arguments;
}

void TestServer::dropSchema(const QString& schema)
{
    QString error;
    // Connects without naming a schema, so the connection does not depend on the one being
    // dropped. If it cannot open, nothing is dropped and the error is discarded.
    if (std::unique_ptr<Database> db = Database::open(options(), &error))
        (void)db->run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(SqlBackend::quote(schema)));   // teardown
}
