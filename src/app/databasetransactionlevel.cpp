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
        db->rollback_transaction();
}
