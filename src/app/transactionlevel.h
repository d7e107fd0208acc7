// TransactionLevel: the database's transaction nesting level as the main loop sees it, so
// that a transaction left open by a failed save is rolled back before the next start.
#pragma once

class TransactionLevel {
public:
    virtual ~TransactionLevel() = default;
    virtual int level() const = 0;   // 0 when no transaction is open
    virtual void rollback() = 0;     // undoes the innermost open transaction
};
