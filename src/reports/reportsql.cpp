#include "reports/reportsql.h"

#include "engine/database.h"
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
    const QDate end = to.isValid() ? to : QDate(9999, 12, 31);
    if (from.isValid())
        return Sql::format(" AND %1 >= %2 AND %1 <= %3", {column, Sql::date(from), Sql::date(end)});
    return Sql::format(" AND (%1 IS NULL OR %1 <= %2)", {column, Sql::date(end)});
}

Sql ReportSql::codeText(const Sql& column, const QStringList& texts)
{
    QList<Sql> cases;
    for (int i = 0; i < texts.size(); ++i)
        cases << Sql::format("WHEN %1 THEN %2", {Sql::raw(QString::number(i + 1)), Sql::text(texts.at(i).trimmed())});
    return Sql::format("CASE %1 %2 ELSE '' END", {column, Sql::join(cases, QStringLiteral(" "))});
}

Sql ReportSql::dateOrder(const Sql& column)
{
    return Sql::format("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1", {column});
}

Sql ReportSql::bigint(qint64 value) { return Sql::raw(QStringLiteral("CAST(%1 AS BIGINT)").arg(value)); }

Sql ReportSql::sumOf(const Sql& expression)
{
    return Sql::format("CAST(COALESCE(SUM(%1), 0) AS BIGINT)", {expression});
}

Sql ReportSql::runningSum(const Sql& expression, const Sql& order)
{
    return Sql::format("CAST(SUM(%1) OVER (ORDER BY %2 ROWS UNBOUNDED PRECEDING) AS BIGINT)", {expression, order});
}

std::unique_ptr<TempCursor> ReportSql::resultOf(Database& db, const Sql& sql, const QString& alias,
                                                const QList<FieldSchema>& fields)
{
    std::unique_ptr<TempCursor> cursor = TempCursor::create(alias, fields);
    QSqlQuery* query = cursor ? db.runPrepared(sql) : nullptr;
    if (!query)
        return nullptr;
    const QSqlRecord columns = query->record();
    QList<int> positions;
    for (const FieldSchema& field : fields)
        positions << columns.indexOf(field.name());
    QList<Record> rows;
    while (query->next()) {
        Record row;
        for (int i = 0; i < fields.size(); ++i) {
            if (positions.at(i) >= 0)
                row.insert(fields.at(i).name(), db.backend().decode(query->value(positions.at(i)), fields.at(i)));
        }
        rows.append(row);
    }
    query->finish();
    if (!cursor->insertRows(rows))
        return nullptr;
    cursor->goTop();
    return cursor;
}
