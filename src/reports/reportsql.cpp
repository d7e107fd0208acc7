/*
 * Composes SQL fragments for report statements and runs a finished statement into a private
 * cursor. The fragments are plain Sql values that a caller joins: chosen and period start with "
 * AND", so they must follow an existing condition. resultOf first gets an empty cursor, the
 * previous one if it fits, then fills it by the first route that applies: a direct insert, the
 * server copy, or row by row through the driver.
 */
#include "reports/reportsql.h"

#include "engine/database.h"
#include "engine/servercopy.h"
#include "engine/tempcursor.h"

#include <QSqlQuery>
#include <QSqlRecord>

Sql ReportSql::id(const char* name) { return Sql::id(QString::fromLatin1(name)); }

Sql ReportSql::id(const char* qualifier, const char* name)
{
    return Sql::id(QString::fromLatin1(qualifier), QString::fromLatin1(name));
}

Sql ReportSql::live(const char* qualifier)
{
    return Sql::format("%1 = 0 AND %2 = 0", {id(qualifier, "_deleted"), id(qualifier, "archive")});
}

Sql ReportSql::current(const char* qualifier) { return Sql::format("%1 = 0", {id(qualifier, "_deleted")}); }

Sql ReportSql::chosen(const Sql& column, const QString& key)
{
    const QString value = key.trimmed();
    return value.isEmpty() ? Sql() : Sql::format(" AND %1 = %2", {column, Sql::text(value)});
}

Sql ReportSql::period(const Sql& column, const QDate& from, const QDate& to)
{
    // An open end becomes 9999-12-31, so one form of the condition serves both cases. With a start
    // date, rows whose date is NULL drop out, because a comparison with NULL is not true; without
    // one they are let in explicitly.
    const QDate end = to.isValid() ? to : QDate(9999, 12, 31);
    if (from.isValid())
        return Sql::format(" AND %1 >= %2 AND %1 <= %3", {column, Sql::date(from), Sql::date(end)});
    return Sql::format(" AND (%1 IS NULL OR %1 <= %2)", {column, Sql::date(end)});
}

// Two texts A and B give CASE column WHEN 1 THEN 'A' WHEN 2 THEN 'B' ELSE '' END. The list needs
// at least one text, as SQL has no CASE without a WHEN.
Sql ReportSql::codeText(const Sql& column, const QStringList& texts)
{
    QList<Sql> cases;
    for (int i = 0; i < texts.size(); ++i)
        cases << Sql::format("WHEN %1 THEN %2", {Sql::raw(QString::number(i + 1)), Sql::text(texts.at(i).trimmed())});
    return Sql::format("CASE %1 %2 ELSE '' END", {column, Sql::join(cases, QStringLiteral(" "))});
}

// This yields two sort keys separated by a comma, so it belongs whole in an ORDER BY. The first
// key fixes the place of NULL dates, which databases otherwise order differently.
Sql ReportSql::dateOrder(const Sql& column)
{
    return Sql::format("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1", {column});
}

Sql ReportSql::sumOf(const Sql& expression)
{
    // SUM over no rows is NULL; COALESCE turns that into 0.
    return Sql::format("CAST(COALESCE(SUM(%1), 0) AS BIGINT)", {expression});
}

Sql ReportSql::runningSum(const Sql& expression, const Sql& order)
{
    // ROWS makes each row count separately. Under the default frame, rows equal in the order would
    // share one total: 5 and 3 on the same date would show 8 and 8 instead of 5 and 8.
    return Sql::format("CAST(SUM(%1) OVER (ORDER BY %2 ROWS UNBOUNDED PRECEDING) AS BIGINT)", {expression, order});
}

namespace {

bool sameFields(const QList<FieldSchema>& a, const QList<FieldSchema>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).name() != b.at(i).name() || a.at(i).type() != b.at(i).type() || a.at(i).width() != b.at(i).width())
            return false;
    }
    return true;
}

// The previous result when it can take the new rows (emptied), else a new cursor.
std::unique_ptr<TempCursor> emptyCursor(const QString& alias, const QList<FieldSchema>& fields,
                                        std::unique_ptr<TempCursor> previous)
{
    // zap() stands last so that a cursor is emptied only once its alias and fields, order
    // included, are known to match.
    if (previous && previous->alias() == alias && sameFields(previous->schema().fields(), fields) && previous->zap())
        return previous;
    previous.reset();
    return TempCursor::create(alias, fields);
}

}   // namespace

// The previous result is given up by the call: on failure the caller gets null and the old rows
// are gone too.
std::unique_ptr<TempCursor> ReportSql::resultOf(Database& db, const Sql& sql, const QString& alias,
                                                const QList<FieldSchema>& fields, std::unique_ptr<TempCursor> previous)
{
    std::unique_ptr<TempCursor> cursor = emptyCursor(alias, fields, std::move(previous));
    if (!cursor)
        return nullptr;
    // Where the private database reads the data file itself the rows go straight into the
    // cursor; from a server they come across one by one as they are read, straight from
    // the server's text where its columns allow, else through the driver.
    if (TempCursor::readsFrom(db))
        return cursor->insertSelect(sql) ? std::move(cursor) : nullptr;
    QString failure;
    switch (ServerCopy::into(*cursor, db, sql, &failure)) {
    case ServerCopy::Outcome::Copied: return cursor;
    case ServerCopy::Outcome::Failed: return nullptr;
    case ServerCopy::Outcome::Declined: break;
    }
    QSqlQuery* query = db.runPrepared(sql);
    if (!query)
        return nullptr;
    const QSqlRecord columns = query->record();
    // A field that the statement doesn't return has position -1 and is stored as an empty value in
    // each row.
    QList<int> positions;
    for (const FieldSchema& field : fields)
        positions << columns.indexOf(field.name());
    const SqlBackend& from = db.backend();
    const SqlBackend& to = cursor->database().backend();
    const bool copied = cursor->insertStored([&](QVariantList* stored) {
        if (!query->next())
            return false;
        for (int i = 0; i < fields.size(); ++i) {
            const int at = positions.at(i);
            *stored << to.encode(at >= 0 ? from.decode(query->value(at), fields.at(i)) : Value(), fields.at(i));
        }
        return true;
    });
    // Releases the result set but leaves the statement prepared for the next run; it is done after
    // a failed copy as well.
    query->finish();
    return copied ? std::move(cursor) : nullptr;
}
