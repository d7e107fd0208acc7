/*
 * Keeps one entry per table and record number, stamped with the epoch of its latest add(), so
 * newEpoch() makes holds() false for all earlier entries while their counts stay.
 */
#include "engine/serverrowlocks.h"

bool ServerRowLocks::holds(const QString& table, qint64 recno) const
{
    const auto found = m_rows.constFind({table, recno});
    return found != m_rows.cend() && found->epoch == m_epoch;
}

void ServerRowLocks::add(const QString& table, qint64 recno)
{
    Hold& hold = m_rows[{table, recno}];
    ++hold.count;
    hold.epoch = m_epoch;
}

bool ServerRowLocks::remove(const QString& table, qint64 recno)
{
    const auto found = m_rows.find({table, recno});
    if (found == m_rows.end())
        return false;
    // From a count of 2, the first call returns false.
    if (--found->count > 0)
        return false;
    m_rows.erase(found);
    return true;
}

void ServerRowLocks::forgetTable(const QString& table)
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key().first == table)
            it = m_rows.erase(it);
        else
            ++it;
    }
}
