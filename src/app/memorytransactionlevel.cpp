/*
 * Counts a rollback even when the level is stuck or 0.
 */
#include "app/memorytransactionlevel.h"

void MemoryTransactionLevel::rollback()
{
    ++m_rollbacks;
    if (!m_stuck && m_level > 0)
        --m_level;
}
