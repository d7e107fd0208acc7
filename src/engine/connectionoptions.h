// ConnectionOptions: where the database is: a data folder holding BASE.sqlite, or a
// PostgreSQL server; a password is never kept here, only a callback that asks for it.
#pragma once

#include <QString>
#include <functional>

struct ConnectionOptions {
    enum class Backend { SQLite, PostgreSQL };

    Backend backend = Backend::SQLite;

    // SQLite: the data folder; BASE.sqlite and the lock file BASE.lck live in it.
    // Empty with `inMemory` set: a private database that lives as long as the connection.
    QString folder;
    bool inMemory = false;

    // PostgreSQL. libpq finds the password in ~/.pgpass; when the server still asks for
    // one, `askPassword` is called once and its answer is used for this connection only.
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // The schema the tables live in; empty means the server's default search path.
    QString schema;
    bool createSchema = false;
    std::function<QString()> askPassword;

    // How long a refused lock is tried again before it is refused (BASE.INF [Options]
    // LockWait, milliseconds), and who is told while it waits (the wait cursor).
    int lockWaitMs = 2000;
    std::function<void(bool)> lockWaiting;

    static ConnectionOptions sqlite(const QString& folder)
    {
        ConnectionOptions o;
        o.folder = folder;
        return o;
    }
    static ConnectionOptions memory()
    {
        ConnectionOptions o;
        o.inMemory = true;
        return o;
    }
};
