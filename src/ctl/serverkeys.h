// ServerKeys: the keys that name a PostgreSQL server on the tool's command line (--server,
// --port, --database, --user, --schema), read into a data folder's server and checked
// together once the arguments are read.
#pragma once

#include "engine/datafolder.h"

#include <QString>
#include <QStringList>
#include <optional>

class ServerKeys {
public:
    enum class Taken { No, Yes, Refused };
    // Whether args[*i] is one of the keys; one is read with its value and *i moves past
    // them. Refused, with the reason in `*error`, when the value is missing or wrong.
    Taken take(const QStringList& args, int* i, QString* error);
    // The server named, nullopt for none; false and the reason when keys came without
    // --server or a server without --database.
    bool finish(std::optional<DataFolder::Server>* server, QString* error) const;

private:
    DataFolder::Server m_server;
    bool m_host = false;
    bool m_others = false;
};
