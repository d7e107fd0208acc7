// DataConnection: the database of the connected data folder, kept for the whole process
// so that a restart of the main loop finds it and rolls back what was left open.
#pragma once

#include <QString>
#include <memory>

class Database;

// It owns the database and nothing else; the tables open over it are WorkAreas', and
// connecting the data folder (finding it, opening it, its tables) is UseTables'.
class DataConnection {
public:
    static DataConnection& instance();
    ~DataConnection();

    Database* database() const { return m_database.get(); }
    // The absolute data folder the database belongs to; empty when none is connected.
    const QString& folder() const { return m_folder; }
    // Where the tables are, for messages: the SQLite file or the server and database.
    const QString& location() const { return m_location; }
    bool isReadOnly() const { return m_readOnly; }

    // Takes the database over; every table open before is closed.
    void attach(std::unique_ptr<Database> database, const QString& folder, const QString& location, bool readOnly);
    // Closes every table and the database.
    void close();

private:
    DataConnection() = default;

    std::unique_ptr<Database> m_database;
    QString m_folder;
    QString m_location;
    bool m_readOnly = false;
};
