// TableAccess: whether this connection may write a table at all: a database opened
// read-only, a read-only session or missing write rights leave it read-only.
#pragma once

class Table;

class TableAccess {
public:
    // Asks the database each time: rights and session settings can change while we run.
    static bool isReadOnly(Table& table);
};
