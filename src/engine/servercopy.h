// ServerCopy: the rows of a statement on a PostgreSQL server written straight into a
// private cursor, each cell taken from libpq's text into the form SQLite keeps it in.
#pragma once

#include "engine/sql.h"

class Database;
class TempCursor;

class ServerCopy {
public:
    enum class Outcome {
        Copied,     // every row is in the cursor
        Failed,     // the private database refused a row; nothing was kept
        Declined,   // nothing was written: the general copy must do it
    };
    // Appends the rows of `select` on `source` to the cursor, the result's columns matched
    // to the cursor's fields by name (case ignored; fields the result lacks stay blank), as
    // TempCursor::copyOf stores them. Declined when `source` is not a server connection,
    // another statement of the connection is still being read, a column is of a kind read
    // only through the driver, or the server failed: the driver's path runs the statement
    // again and tells its failure as every statement's is told.
    static Outcome into(TempCursor& cursor, Database& source, const Sql& select, QString* error);
};
