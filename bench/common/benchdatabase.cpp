/*
 * Fills in connection options for one backend, then opens the database and creates its tables, all
 * in the constructor. A caller asks isOpen() before db(), because db() dereferences the pointer
 * unchecked; without a temporary folder or without tables there is no database and error() tells
 * why. The destructor drops the PostgreSQL schema and leaves SQLite to its temporary folder.
 */
#include "benchdatabase.h"

#include <QCoreApplication>
#include <QDateTime>

QString BenchDatabase::postgresUnavailable()
{
    if (qEnvironmentVariableIsEmpty("AMBAR_PG_HOST"))
        return QStringLiteral("AMBAR_PG_HOST is not set (start a server with scripts/pg-test-cluster.sh start DIR)");
    return QString();
}

BenchDatabase::BenchDatabase(Backend backend)
{
    if (backend == Backend::PostgreSQL) {
        m_options.backend = ConnectionOptions::Backend::PostgreSQL;
        m_options.host = qEnvironmentVariable("AMBAR_PG_HOST");
        m_options.port = qEnvironmentVariableIntValue("AMBAR_PG_PORT");
        // A port that is unset or not a number reads as 0 and becomes 5432.
        if (m_options.port == 0)
            m_options.port = 5432;
        m_options.user = qEnvironmentVariable("AMBAR_PG_USER");
        m_options.database = qEnvironmentVariable("AMBAR_PG_DB", QStringLiteral("ambar_test"));
        // A schema per run, so that a run never meets the tables of another one.
        m_options.schema = QStringLiteral("bench_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QDateTime::currentMSecsSinceEpoch());
        m_options.createSchema = true;
    } else if (m_dir.isValid()) {
        m_options.folder = m_dir.path();
    } else {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return;
    }
    m_db = Database::open(m_options, &m_error);
    if (m_db && !m_db->createTables()) {
        // The text is copied before the reset destroys the Database that reports it.
        m_error = m_db->lastError();
        m_db.reset();
    }
}

// Members go in reverse order of declaration, so m_db is closed before m_dir removes the folder
// under it.
BenchDatabase::~BenchDatabase()
{
    if (!m_db || m_options.backend != ConnectionOptions::Backend::PostgreSQL)
        return;
    // Teardown has no one to tell: a schema left behind is dropped with the cluster.
    while (m_db->transactionLevel() > 0 && m_db->rollback_transaction()) {}
    (void)m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
}
