/*
 * Opens a fresh database for one test and removes it afterwards. The constructor fills the options
 * that the second connection and the helper arguments are later derived from, so all of them reach
 * the same schema or folder. A failed open or table creation leaves no database and a text in the
 * error.
 */
#include "support/testdatabase.h"

TestDatabase::TestDatabase(const QString& backend, bool create)
{
    if (backend == QLatin1String("postgres")) {
        m_options = TestServer::options(TestServer::uniqueSchema(QStringLiteral("t")));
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
    // Rolls back level by level and stops at the first failure, so a broken connection cannot loop
    // forever.
    if (m_db && m_options.backend == ConnectionOptions::Backend::PostgreSQL) {
        // Teardown has no one to tell: a schema left behind is dropped with the cluster.
        while (m_db->transactionLevel() > 0 && m_db->rollback_transaction()) {}
        (void)m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
    }
}

std::unique_ptr<Database> TestDatabase::openAnother(QString* error) const
{
    ConnectionOptions options = m_options;
    // The constructor's connection has already made the schema.
    options.createSchema = false;
    return Database::open(options, error);
}

QStringList TestDatabase::helperArguments() const
{
    if (m_options.backend == ConnectionOptions::Backend::PostgreSQL)
        return {QStringLiteral("postgres"), m_options.host, QString::number(m_options.port),
                m_options.database,         m_options.user, m_options.schema};
    return {QStringLiteral("sqlite"), m_options.folder};
}
