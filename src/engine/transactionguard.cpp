/*
 * The open flag is cleared before the database is called, so the destructor does not roll back
 * again after a failed commit.
 */
#include "engine/transactionguard.h"

#include "engine/database.h"

TransactionGuard::TransactionGuard(Database& db) : m_db(db), m_open(db.begin_transaction()), m_begun(m_open) {}

bool TransactionGuard::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    return m_db.commit_transaction();
}

void TransactionGuard::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.rollbackKeepingError();
}
