#include "app/databasetransactionlevel.h"

#include "app/dataconnection.h"
#include "engine/database.h"

int DatabaseTransactionLevel::level() const
{
    const Database* db = DataConnection::instance().database();
    return db ? db->transactionLevel() : 0;
}

void DatabaseTransactionLevel::rollback()
{
    if (Database* db = DataConnection::instance().database())
        (void)db->rollbackKeepingError();   // the main loop has no one to tell; the next start finds the level closed
                                            // or failed
}
