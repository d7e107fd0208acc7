/*
 * Holds the process's one open database and keeps the work areas pointed at it. A new database is
 * attached only after the old one and its tables are closed.
 */
#include "app/dataconnection.h"

#include "app/errorlog.h"
#include "app/workareas.h"
#include "engine/database.h"

DataConnection& DataConnection::instance()
{
    static DataConnection connection;
    return connection;
}

DataConnection::~DataConnection() { close(); }

void DataConnection::attach(std::unique_ptr<Database> database, const QString& folder, const QString& location,
                            bool readOnly)
{
    close();
    m_database = std::move(database);
    if (m_database)
        m_database->setFailureLog(&ErrorLog::logEngineFailure);
    m_folder = folder;
    m_location = location;
    m_readOnly = readOnly;
    // The work areas get a plain pointer while ownership stays here; a null database leaves them
    // with none.
    WorkAreas::instance().setDatabase(m_database.get());
}

void DataConnection::close()
{
    // The work areas point into the database, so they go first.
    WorkAreas::instance().setDatabase(nullptr);
    m_database.reset();
    m_folder.clear();
    m_location.clear();
    m_readOnly = false;
}
