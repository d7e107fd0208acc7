// RowStream: the visible rows of a work area in its current order, read forward through
// one statement of only the fields asked for, each value decoded as the work area does.
#pragma once

#include "engine/record.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class FieldSchema;
class Table;

class RowStream {
public:
    // Reads `fields` (names of the table's fields, any case; every field when empty). The
    // statement runs at once and the table's current row does not move. Other statements
    // may run on the connection while the rows are read (a computed column's lookups).
    RowStream(Table& table, const QStringList& fields = {});
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // False with error() when a field is unknown or the statement failed.
    bool isValid() const { return m_valid; }
    const QString& error() const { return m_error; }

    // The next row; false at the end, or on a failed read (error() then says why).
    bool next();

    qint64 recno() const { return m_recno; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldSchema& field(int index) const { return *m_fields.at(index); }
    // The position of a field among those read, any case; -1 when it is not read.
    int indexOf(const QString& name) const;
    // A field of the current row, as Table::field gives it.
    Value value(int index) const;
    // The fields read of the current row, keyed as Table::record keys them.
    Record record() const;

private:
    // Rows a server cursor hands out at a time.
    static constexpr int kPiece = 2000;

    bool fetchPiece();
    void closeCursor();
    bool advance();
    QString unfinished() const;
    bool finish(const QString& failure);   // the end of the rows; why, when a read failed
    // Column `index` of the current row as stored (-1: the record number).
    const QVariant& stored(int index) const;

    Table& m_table;
    QList<const FieldSchema*> m_fields;
    std::optional<QSqlQuery> m_query;
    QString m_error;
    qint64 m_recno = 0;
    QString m_cursor;          // the server cursor's name; empty on SQLite and once it is closed
    QList<QVariant> m_piece;   // the rows of the cursor's last piece, one after another
    int m_rowsInPiece = 0;
    int m_at = -1;
    mutable QVariant m_value;
    bool m_valid = false;
};
