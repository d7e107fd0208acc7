#include "engine/advisorylockspace.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

bool AdvisoryLockSpace::call(const char* function, quint64 key)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral("SELECT %1(CAST(? AS bigint))").arg(QLatin1String(function)));
    query.addBindValue(static_cast<qint64>(key));
    return query.exec() && query.next() && query.value(0).toBool();
}

bool AdvisoryLockSpace::acquire(quint64 key, Mode mode)
{
    return call(mode == Mode::Exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared", key);
}

void AdvisoryLockSpace::release(quint64 key, Mode mode)
{
    call(mode == Mode::Exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared", key);
}
