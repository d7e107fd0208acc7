/*
 * A guard is nothing but the closure that undoes its lock, and an empty closure means nothing is
 * held. Table and row closures keep a reference to the Database, which must outlive the guard.
 */
#include "engine/lockguard.h"

#include "engine/database.h"

#include <utility>

LockGuard LockGuard::table(Database& db, const QString& table)
{
    if (!db.lockTable(table))
        return LockGuard();
    return LockGuard([&db, table] { db.unlockTable(table); });
}

LockGuard LockGuard::row(Database& db, const QString& table, qint64 recno)
{
    if (recno <= 0 || !db.lockRow(table, recno))
        return LockGuard();
    return heldRow(db, table, recno);
}

LockGuard LockGuard::heldRow(Database& db, const QString& table, qint64 recno)
{
    return LockGuard([&db, table, recno] { db.unlockRow(table, recno); });
}

LockGuard LockGuard::held(std::function<void()> unlock) { return LockGuard(std::move(unlock)); }

// The exchange leaves the source empty for certain; a plain move of a std::function does not
// promise that, and the lock could be released twice.
LockGuard::LockGuard(LockGuard&& other) noexcept : m_unlock(std::exchange(other.m_unlock, nullptr)) {}

LockGuard& LockGuard::operator=(LockGuard&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is let go before the new one is taken over.
        release();
        m_unlock = std::exchange(other.m_unlock, nullptr);
    }
    return *this;
}

void LockGuard::release()
{
    // Emptied before the call, so that a release the unlock itself causes finds nothing.
    if (std::function<void()> unlock = std::exchange(m_unlock, nullptr))
        unlock();
}
