/*
 * Sends each lock request to PostgreSQL as a plain SELECT over the named Qt connection. The single
 * forms go through call(), the batch forms through callEach(). Both leave text in m_fault when the
 * statement failed and clear it when the server ran it, so a false answer with an empty fault is a
 * refusal, not a breakdown.
 */
#include "engine/advisorylockspace.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The try forms answer false at once instead of waiting for the holder.
const char* lockFunction(LockSpace::Mode mode)
{
    return mode == LockSpace::Mode::Exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared";
}

// The mode must be the one the key was taken with: the server counts exclusive and shared holds
// apart.
const char* unlockFunction(LockSpace::Mode mode)
{
    return mode == LockSpace::Mode::Exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared";
}

QString callOf(const char* function, quint64 key)
{
    // The unsigned key becomes the signed bigint with the same bits, so a key of all ones is sent
    // as -1.
    return QStringLiteral("%1(CAST(%2 AS bigint))").arg(QLatin1String(function)).arg(static_cast<qint64>(key));
}

}   // namespace

bool AdvisoryLockSpace::call(const char* function, quint64 key)
{
    // The key is our own number, so it goes into the text: a prepared statement would
    // cost the server two more round trips on every lock and unlock.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT ") + callOf(function, key))) {
        m_fault = query.lastError().text();
        return false;
    }
    m_fault.clear();
    return query.next() && query.value(0).toBool();
}

std::optional<QList<bool>> AdvisoryLockSpace::callEach(const QStringList& calls)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")))) {
        m_fault = query.lastError().text();
        return std::nullopt;
    }
    m_fault.clear();
    QList<bool> answers;
    const bool found = query.next();
    for (qsizetype i = 0; i < calls.size(); ++i)
        answers << (found && query.value(int(i)).toBool());
    return answers;
}

// Every lock of one operation in one round trip to the server.
QList<bool> AdvisoryLockSpace::acquireEach(const QList<quint64>& keys, Mode mode)
{
    QStringList calls;
    for (quint64 key : keys)
        calls << callOf(lockFunction(mode), key);
    // One key may be granted while another is refused; the granted ones stay held until released.
    // A failed statement answers false for all.
    return callEach(calls).value_or(QList<bool>(keys.size(), false));
}

void AdvisoryLockSpace::releaseEach(const QList<std::pair<quint64, Mode>>& holds)
{
    if (holds.isEmpty())
        return;
    QStringList calls;
    for (const auto& [key, mode] : holds)
        calls << callOf(unlockFunction(mode), key);
    (void)callEach(calls);
}

bool AdvisoryLockSpace::acquire(quint64 key, Mode mode) { return call(lockFunction(mode), key); }

void AdvisoryLockSpace::release(quint64 key, Mode mode) { call(unlockFunction(mode), key); }
