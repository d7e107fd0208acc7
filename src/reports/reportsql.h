// ReportSql: the pieces the report builders compose their statements from (live rows,
// the chosen filters, the period, the shown texts of coded fields) and their result cursor.
#pragma once

#include "engine/sql.h"

#include <QDate>
#include <QStringList>
#include <memory>

class Database;
class TempCursor;

class ReportSql {
public:
    static Sql id(const char* name);
    static Sql id(const char* qualifier, const char* name);
    // Neither deleted nor archived (the archive test only where the table has it).
    static Sql live(const char* qualifier);
    static Sql current(const char* qualifier);
    // " AND column = value" when a key is chosen; nothing when the filter covers all keys,
    // so that blank keys count as well.
    static Sql chosen(const Sql& column, const QString& key);
    // " AND" the column lies in the period; without a start every earlier date counts,
    // the empty date included, as the balances before a start date count it.
    static Sql period(const Sql& column, const QDate& from, const QDate& to);
    // The shown text of a 1-based code of a fixed list; empty outside the list.
    static Sql codeText(const Sql& column, const QStringList& texts);
    // Rows without a date first, then by date: both backends alike.
    static Sql dateOrder(const Sql& column);
    // A sum as a whole number of ten-thousandths (the server's sum of integers is wider).
    static Sql sumOf(const Sql& expression);
    // The running sum of the expression in the order given, as a whole number.
    static Sql runningSum(const Sql& expression, const Sql& order);
    // The statement's rows in a private cursor with these fields (matched by name): the
    // previous result emptied when it has the same fields, else a new cursor. The
    // statement stays prepared on the connection, so a report built again is not parsed
    // again. The cursor is left where the rows put it: the report goes to the top.
    static std::unique_ptr<TempCursor> resultOf(Database& db, const Sql& sql, const QString& alias,
                                                const QList<FieldSchema>& fields,
                                                std::unique_ptr<TempCursor> previous = nullptr);
};
