// Catalogue: every table of the system with its fields, description and default tags,
// in the order the data store opens them; also holds the tables added at run time.
#pragma once

#include "engine/tableschema.h"

#include <QList>
#include <QString>

class Catalogue {
public:
    // Raised whenever the stored structure changes, so that an older database can be
    // brought forward by the migrations of a later release.
    static constexpr int kSchemaVersion = 2;

    // The tables of the system's database.
    static Catalogue standard();

    void add(const TableSchema& table);   // replaces a table of the same name
    bool remove(const QString& name);
    // Lookup ignores letter case; null when the table is unknown.
    const TableSchema* table(const QString& name) const;
    TableSchema* table(const QString& name);
    const QList<TableSchema>& tables() const { return m_tables; }
    QStringList names() const;
    // The stable position of a table, used as its lock slot; -1 when unknown.
    int slotOf(const QString& name) const;
    // The refusal of a table the catalogue does not have.
    static QString missingTable(const QString& name);

private:
    QList<TableSchema> m_tables;
};
