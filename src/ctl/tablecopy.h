// TableCopy: one table of an old data folder written into the new database: the catalogue's
// table (extra columns added for the fields it lacks) or a table of its own, every row
// with its record number and deleted mark.
#pragma once

#include "core/dbftable.h"
#include "engine/database.h"

#include <QStringList>
#include <QTextStream>

class TableCopy {
public:
    // Rows between two progress lines of a long table.
    static constexpr qint64 kProgressStep = 200000;

    TableCopy(Database& db, QTextStream& progress) : m_db(db), m_progress(progress) {}

    // False with `error` when the table cannot be made or a row cannot be read or written.
    bool copy(const QString& name, const QString& description, const DbfTable& dbf, QString* error);
    // What was left out of the tables copied so far, one line per field.
    const QStringList& notes() const { return m_notes; }

private:
    bool prepareTable(const QString& name, const QString& description, const QList<FieldSchema>& extras,
                      QString* target, QString* error);

    Database& m_db;
    QTextStream& m_progress;
    QStringList m_notes;
};
