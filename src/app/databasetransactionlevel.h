// DatabaseTransactionLevel: the main loop's view of the connected database's transaction
// level; with no database connected nothing can be open.
#pragma once

#include "app/transactionlevel.h"

class DatabaseTransactionLevel : public TransactionLevel {
public:
    int level() const override;
    void rollback() override;
};
