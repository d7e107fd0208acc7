// Table: a work area over one table of a Database: alias, current row, order by a tag,
// seek, scan and locate, writes of the current row, deleted marks and locks. It moves
// by keyset queries in the current order and never loads the whole table.
#pragma once

#include "engine/database.h"
#include "engine/record.h"
#include "engine/tableschema.h"

#include <QString>
#include <functional>

class Table {
public:
    enum class SeekMode { Exact, Prefix };

    Table(Database& db, const QString& table, const QString& alias = {});
    virtual ~Table() = default;

    bool isValid() const { return m_valid; }
    const QString& alias() const { return m_alias; }
    const QString& name() const { return m_schema.name(); }
    const TableSchema& schema() const { return m_schema; }
    Database& database() const { return m_db; }
    const QString& lastError() const { return m_error; }

    // Order: a tag of the table, or empty for record-number order. The current row stays.
    bool setOrder(const QString& tag, bool descending = false);
    const QString& order() const { return m_tag; }
    bool isDescending() const { return m_descending; }

    // Deleted rows are hidden unless switched off; `max` can look past it for one query.
    void setDeletedVisible(bool visible) { m_showDeleted = visible; }
    bool deletedVisible() const { return m_showDeleted; }

    bool goTop();
    bool goBottom();
    bool skip(qint64 count = 1);
    [[nodiscard]] bool goTo(qint64 recno);   // any row, hidden or not
    [[nodiscard]] bool refresh() { return m_recno > 0 ? goTo(m_recno) : false; }
    // Stands on the row another work area of the same table stands on, with the values
    // that one has just read: a row found through an index of its own is not read twice.
    [[nodiscard]] bool takeRow(const Table& other);
    // goTo for a move whose failure the caller can do nothing about: back to the row a
    // look elsewhere started from, or after the row a grid shows. A row gone, or a failed
    // read, leaves the table at its end as goTo does, with lastError saying why.
    void standOn(qint64 recno) { (void)goTo(recno); }

    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    qint64 recNo() const { return m_recno; }   // 0 when there is no current row
    qint64 count();                            // rows visible in the current order
    qint64 recCount();                         // every row, deleted ones included
    // The largest record number, deleted rows included: one index step, however large
    // the table, so it bounds the row count where a COUNT would take too long.
    qint64 highestRecno();
    // Removes every row at once (a working cursor emptied for new lines).
    [[nodiscard]] bool zap();

    // The first row in the current order whose key starts with the given components
    // (the last one, a text, as a prefix in Prefix mode). Not found: end of table.
    bool seek(const ValueList& key, SeekMode mode = SeekMode::Exact);
    bool seek(const Value& key, SeekMode mode = SeekMode::Exact) { return seek(ValueList {key}, mode); }
    // The first row (after the current one when `next`) whose fields equal the values.
    bool locate(const Record& equals, bool next = false);
    // The first row in the current order whose text field, case ignored, begins with
    // (or, with `anywhere`, contains) the text. Not found: the current row stays.
    bool locateText(const QString& field, const QString& text, bool anywhere);
    // How many visible rows come before the current one in the current order; -1 when
    // there is no current row. Lets a grid place the row without reading the rows above.
    qint64 rowsBefore();
    // The share of the visible rows that come before the current one, estimated from
    // about `samples` rows at even steps of the record numbers; -1 when there is no
    // current row. Costs the lookups of the samples, not a count of the rows before.
    double shareBefore(int samples);
    // The same with the largest record number known to the caller (a list keeps it). In
    // record order the samples are record numbers, and those before the current row are
    // counted without a query; deleted rows among them are not told apart there.
    double shareBefore(int samples, qint64 largest);
    // The visible rows whose field equals the value, in record-number order, read in one
    // query (a document's lines); the current row does not move.
    struct LinkedRow {
        qint64 recno = 0;
        Record values;
    };
    QList<LinkedRow> rowsWhere(const QString& field, const Value& value);
    // Every visible row in record order, read in one query.
    QList<LinkedRow> allRows();
    // Up to `count` visible rows that follow the current one in the current order, read
    // in one query (a page of a list); the current row does not move.
    QList<LinkedRow> nextRows(int count);
    // Visits every visible row in the current order from the top until `visit` says
    // false; reads pages of rows, so a long scan costs few queries. The last visited
    // row stays current.
    void scan(const std::function<bool(const Table&)>& visit);
    // The statement that reads every visible row in the current order from the top in one
    // go: the record number, then the given fields of this table. A reader that streams a
    // whole list (RowStream) runs it once instead of paging; the current row does not move.
    Sql streamSelect(const QList<const FieldSchema*>& fields) const;

    Value field(const QString& name) const;
    Record record() const { return m_row; }
    bool isDeleted() const { return m_deleted; }
    // The largest value of a field over the table, deleted rows included when asked.
    Value max(const QString& field, bool includeDeleted);

    [[nodiscard]] bool appendBlank();
    [[nodiscard]] bool append(const Record& values);
    [[nodiscard]] bool replace(const QString& field, const Value& value);
    [[nodiscard]] bool replace(const Record& values);
    [[nodiscard]] bool markDeleted();
    // Writes the fields and the deletion mark of the current row in one statement.
    [[nodiscard]] bool markDeleted(const Record& values);
    [[nodiscard]] bool recall();

    [[nodiscard]] bool lock();
    void unlock();
    [[nodiscard]] bool lockRow();
    void unlockRow();

    // This connection may not write the table: a database opened read-only, a read-only
    // session or missing write rights. Asked each time: they can change while we run.
    bool isReadOnly();

protected:
    // Reads the keys of the current order and compares them as the order's moves do.
    friend class OrderSample;

    struct Row {
        qint64 recno = 0;
        bool deleted = false;
        Record values;
    };

    void fail(const QString& error) const { m_error = error; }

private:
    enum class Direction { Forward, Backward };

    QString visibleCondition() const;
    QString orderBy(Direction direction) const;
    QString afterCurrent(Direction direction) const;   // bound by afterCurrentParams()
    QVariantList afterCurrentParams() const;
    QString selectSql(const QStringList& conditions, Direction direction, int limit, qint64 offset,
                      bool onlyVisible = true, const QString& extraColumn = {}) const;
    Row readRow(const QSqlQuery& query) const;
    bool takeReturnedRow(QSqlQuery* query);
    QList<Row> fetch(const QStringList& conditions, const QVariantList& params, Direction direction, int limit,
                     qint64 offset = 0);
    bool moveTo(const std::optional<Row>& row);
    void setRow(const Row& row);
    void setEnd(bool atEnd);
    Record blankRecord() const;
    std::optional<Row> first(const QStringList& conditions, const QVariantList& params, Direction direction,
                             qint64 offset = 0);
    bool writeCurrent(const QString& assignments, const QVariantList& params);
    bool assignmentsOf(const Record& values, QStringList* assignments, QVariantList* params);
    QVariant keyValue(const Value& value, FieldSchema::Type type) const;

    Database& m_db;
    TableSchema m_schema;
    QString m_alias;
    bool m_valid = false;
    mutable QString m_error;
    QString m_columns;   // the select list of a row: record number, deleted mark, fields

    QString m_tag;
    bool m_descending = false;
    QList<KeyExpression::Part> m_key;
    QString m_filter;
    bool m_unique = false;   // the order holds the first row of each key value only
    bool m_showDeleted = false;

    qint64 m_recno = 0;
    bool m_deleted = false;
    bool m_eof = true;
    bool m_bof = true;
    Record m_row;
};
