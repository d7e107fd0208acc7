#include "engine/lockguard.h"

#include "engine/database.h"

#include <utility>

LockGuard LockGuard::table(Database& db, const QString& table)
{
    return LockGuard(db.lockTable(table) ? &db : nullptr, table, 0);
}

LockGuard LockGuard::row(Database& db, const QString& table, qint64 recno)
{
    return LockGuard(recno > 0 && db.lockRow(table, recno) ? &db : nullptr, table, recno);
}

LockGuard::LockGuard(LockGuard&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_table(std::move(other.m_table)), m_recno(other.m_recno)
{
}

LockGuard& LockGuard::operator=(LockGuard&& other) noexcept
{
    if (this != &other) {
        release();
        m_db = std::exchange(other.m_db, nullptr);
        m_table = std::move(other.m_table);
        m_recno = other.m_recno;
    }
    return *this;
}

void LockGuard::release()
{
    if (!m_db)
        return;
    if (m_recno > 0)
        m_db->unlockRow(m_table, m_recno);
    else
        m_db->unlockTable(m_table);
    m_db = nullptr;
}
