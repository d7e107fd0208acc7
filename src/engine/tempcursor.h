// TempCursor: a private working table of this running copy (document lines being
// edited, report results) in an in-memory SQLite database, whatever the main backend;
// it has the navigation of a Table and is dropped with the object.
#pragma once

#include "engine/table.h"

#include <QStringList>
#include <functional>
#include <memory>

class TempCursor : public Table {
public:
    // The private database of this process, opened on first use.
    static Database& privateDatabase();

    // An empty cursor with the given fields and tags.
    static std::unique_ptr<TempCursor> create(const QString& alias, const QList<FieldSchema>& fields,
                                              const QList<IndexDefinition>& tags = {});
    // A read-write copy of a query result of any database: result columns are matched to
    // the fields by name (case ignored); fields the result lacks stay blank.
    static std::unique_ptr<TempCursor> copyOf(Database& source, const QString& sql, const QVariantList& params,
                                              const QString& alias, const QList<FieldSchema>& fields);
    static std::unique_ptr<TempCursor> copyOf(Database& source, const Sql& sql, const QString& alias,
                                              const QList<FieldSchema>& fields);
    // A copy of the visible rows of a table whose fields equal `equals` (all rows when it
    // is empty), with the table's fields followed by `extraFields`.
    static std::unique_ptr<TempCursor> copyOf(Table& source, const Record& equals, const QString& alias,
                                              const QList<FieldSchema>& extraFields = {});

    ~TempCursor() override;

    // Appends the rows in one transaction through one prepared statement, numbered one
    // after another; fields a row lacks stay blank.
    [[nodiscard]] bool insertRows(const QList<Record>& rows);
    // Appends the rows `next` gives, each as stored values in the cursor's field order, in
    // one transaction; `next` answers false after the last.
    [[nodiscard]] bool insertStored(const std::function<bool(QVariantList*)>& next);
    // The same for the named fields only; the others keep their empty values.
    [[nodiscard]] bool insertStored(const QStringList& fields, const std::function<bool(QVariantList*)>& next);

    // Whether a statement over the tables of `source` can run in the private database
    // itself: a SQLite data file, attached on first use (no private table bears the name
    // of a data table, so the statement names them as on `source`), while neither side
    // holds a transaction: rows `source` has not committed no other connection sees.
    static bool readsFrom(Database& source);
    // Appends the rows of such a statement in one statement of the private database, the
    // result's columns matched to the cursor's fields by name.
    [[nodiscard]] bool insertSelect(const Sql& select);

private:
    TempCursor(const QString& table, const QString& alias) : Table(privateDatabase(), table, alias) {}
    static QString createTable(const QString& alias, const QList<FieldSchema>& fields,
                               const QList<IndexDefinition>& tags);
};
