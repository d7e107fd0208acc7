// The PostgreSQL server the storage tests use, named by AMBAR_PG_HOST, AMBAR_PG_PORT,
// AMBAR_PG_USER and AMBAR_PG_DB, and the "backend" rows that run on it and on SQLite.
#pragma once

#include "engine/connectionoptions.h"
#include "engine/datafolder.h"
#include "support/skiporfail.h"

#include <QString>
#include <QStringList>

class TestServer {
public:
    // Adds the "backend" column with the rows "sqlite" and "postgres".
    static void addBackendRows();

    // Why the PostgreSQL rows cannot run here, in one line; empty when a server is named.
    static QString missing();
    // Set by AMBAR_REQUIRE_PG: a run without a server fails instead of skipping.
    static bool required();

    // A schema name no other test, process or earlier case uses, starting with `prefix`.
    static QString uniqueSchema(const QString& prefix);
    // Options that connect to the server, in `schema` (empty: the default search path).
    static ConnectionOptions options(const QString& schema = QString());
    // The server as a data folder names it.
    static DataFolder::Server folderServer(const QString& schema);
    // The arguments of `ambarctl init` that put a data folder's tables in `schema`.
    static QStringList initArguments(const QString& schema);
    // Drops `schema` and everything in it, through a connection of its own.
    static void dropSchema(const QString& schema);
};

// In a test of a "backend" row: a "postgres" row without a named server skips, or fails
// under AMBAR_REQUIRE_PG.
#define SKIP_OR_FAIL_WITHOUT_SERVER(backend)                                                                           \
    SKIP_OR_FAIL((backend) == QLatin1String("postgres") ? TestServer::missing() : QString(), TestServer::required())
