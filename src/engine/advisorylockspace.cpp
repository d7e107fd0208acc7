#include "engine/advisorylockspace.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

bool AdvisoryLockSpace::call(const char* function, quint64 key)
{
    // The key is our own number, so it goes into the text: a prepared statement would
    // cost the server two more round trips on every lock and unlock.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT %1(CAST(%2 AS bigint))")
                        .arg(QLatin1String(function))
                        .arg(static_cast<qint64>(key)))) {
        m_fault = query.lastError().text();
        return false;
    }
    m_fault.clear();
    return query.next() && query.value(0).toBool();
}

bool AdvisoryLockSpace::acquire(quint64 key, Mode mode)
{
    return call(mode == Mode::Exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared", key);
}

void AdvisoryLockSpace::release(quint64 key, Mode mode)
{
    call(mode == Mode::Exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", key);
}
