// DocumentTables: the framework's one way to the open work areas and their database,
// so that documents, contents and trade rules find the shared tables alike.
#pragma once

#include <QString>

class Database;
class Table;

class DocumentTables {
public:
    // The open work area of an alias; null when it is not open (or the alias is empty).
    static Table* table(const QString& alias);
    static bool isOpen(const QString& alias) { return table(alias) != nullptr; }
    static void select(const QString& alias);
    static QString selected();
    static Table* selectedTable();
    static void close(const QString& alias);
    // The table's Russian description, for messages.
    static QString description(const QString& alias);
    static bool isReadOnly(const QString& alias);
    // Locks with the engine's retry; the caller shows any refusal.
    static bool lockTable(const QString& alias);
    static void unlockTable(const QString& alias);
};
