// MemoryTransactionLevel: an in-process transaction level for runs and tests without a
// database; it can be made to refuse to fall, as a broken connection would.
#pragma once

#include "app/transactionlevel.h"

class MemoryTransactionLevel : public TransactionLevel {
public:
    explicit MemoryTransactionLevel(int level = 0) : m_level(level) {}

    int level() const override { return m_level; }
    void rollback() override;

    void begin() { ++m_level; }
    void setLevel(int level) { m_level = level; }
    // A stuck level stays where it is however often it is rolled back.
    void setStuck(bool stuck) { m_stuck = stuck; }
    int rollbacks() const { return m_rollbacks; }

private:
    int m_level = 0;
    int m_rollbacks = 0;
    bool m_stuck = false;
};
