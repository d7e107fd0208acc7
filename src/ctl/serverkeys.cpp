/*
 * Collects server settings one argument at a time and judges the combination at the end. A caller
 * offers each argument to take, which stores the value and notes whether the host or some other
 * key was seen; finish then uses those two marks to tell no server at all from an incomplete one.
 */
#include "ctl/serverkeys.h"

ServerKeys::Taken ServerKeys::take(const QStringList& args, int* i, QString* error)
{
    const QString& key = args.at(*i);
    QString* target = key == QLatin1String("--server") ? &m_server.host
        : key == QLatin1String("--database")           ? &m_server.database
        : key == QLatin1String("--user")               ? &m_server.user
        : key == QLatin1String("--schema")             ? &m_server.schema
                                                       : nullptr;
    // The port is handled apart from the text keys because its target is a number.
    const bool port = key == QLatin1String("--port");
    if (!target && !port)
        return Taken::No;
    if (*i + 1 >= args.size() || args.at(*i + 1).isEmpty()) {
        *error = QStringLiteral("после %1 нужно значение").arg(key);
        return Taken::Refused;
    }
    // The index is left on the value, so a caller's loop still has to step past it.
    const QString value = args.at(++*i);
    (key == QLatin1String("--server") ? m_host : m_others) = true;
    if (target) {
        *target = value;
        return Taken::Yes;
    }
    bool ok = false;
    m_server.port = value.toInt(&ok);
    if (ok && m_server.port >= 1 && m_server.port <= 65535)
        return Taken::Yes;
    *error = QStringLiteral("--port: нужен номер порта от 1 до 65535");
    return Taken::Refused;
}

bool ServerKeys::finish(std::optional<DataFolder::Server>* server, QString* error) const
{
    if (m_others && !m_host) {
        *error = QStringLiteral("параметры сервера указаны без --server");
        return false;
    }
    if (m_host && m_server.database.isEmpty()) {
        *error = QStringLiteral("для сервера нужно имя базы данных (--database)");
        return false;
    }
    // With no server keys the caller's value is left untouched.
    if (m_host)
        *server = m_server;
    return true;
}
