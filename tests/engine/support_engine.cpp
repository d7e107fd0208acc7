/*
 * Gives each engine test a database of its own on either backend: a folder for SQLite, a separate
 * schema on a shared server for PostgreSQL. The constructor builds the options, opens the database
 * and creates the tables if asked; on failure no database is held and the reason is kept in
 * m_error. The same options serve a second connection or a helper process, which thus reach the
 * same data. The destructor drops the schema.
 */
#include "support_engine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

void TestDatabase::addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

QString TestDatabase::postgresUnavailable()
{
    if (qEnvironmentVariableIsEmpty("AMBAR_PG_HOST"))
        return QStringLiteral("AMBAR_PG_HOST is not set: no PostgreSQL test server "
                              "(start one with scripts/pg-test-cluster.sh start DIR)");
    return QString();
}

TestDatabase::TestDatabase(const QString& backend, bool create)
{
    if (backend == QLatin1String("postgres")) {
        static int counter = 0;
        m_options.backend = ConnectionOptions::Backend::PostgreSQL;
        m_options.host = qEnvironmentVariable("AMBAR_PG_HOST");
        m_options.port = qEnvironmentVariableIntValue("AMBAR_PG_PORT");
        // An unset or unreadable port reads as 0 and falls back to PostgreSQL's standard one.
        if (m_options.port == 0)
            m_options.port = 5432;
        m_options.user = qEnvironmentVariable("AMBAR_PG_USER");
        m_options.database = qEnvironmentVariable("AMBAR_PG_DB", QStringLiteral("ambar_test"));
        // The process id keeps parallel test programs apart, and the counter keeps apart databases
        // opened within the same millisecond.
        m_options.schema = QStringLiteral("t_%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter)
                               .arg(QDateTime::currentMSecsSinceEpoch());
        m_options.createSchema = true;
    } else {
        m_options.folder = m_dir.path();
    }
    m_db = Database::open(m_options, &m_error);
    if (m_db && create && !m_db->createTables()) {
        m_error = m_db->lastError();
        m_db.reset();
    }
}

TestDatabase::~TestDatabase()
{
    if (m_db && m_options.backend == ConnectionOptions::Backend::PostgreSQL) {
        // Levels left open by a failed test go first: PostgreSQL refuses commands in a failed
        // transaction, and an uncommitted drop would be undone.
        while (m_db->transactionLevel() > 0)
            m_db->rollback_transaction();
        m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
    }
}

std::unique_ptr<Database> TestDatabase::openAnother(QString* error) const
{
    ConnectionOptions options = m_options;
    // The schema exists already, so the second connection must join it, not create it.
    options.createSchema = false;
    return Database::open(options, error);
}

QStringList TestDatabase::helperArguments() const
{
    if (m_options.backend == ConnectionOptions::Backend::PostgreSQL)
        return {QStringLiteral("postgres"), m_options.host, QString::number(m_options.port),
                m_options.database, m_options.user, m_options.schema};
    return {QStringLiteral("sqlite"), m_options.folder};
}
