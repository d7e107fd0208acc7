/*
 * Estimates where a table's current row stands in its order without counting the whole table.
 * take() reads the keys of rows at even steps of the record number and keeps them as text written
 * by the server; shareBefore() sends that text back and has the server count the kept keys that
 * precede the current row's. Both build a key as its components followed by the record number, and
 * the two sequences must stay alike for the comparison to hold.
 */
#include "engine/ordersample.h"

#include "engine/sql.h"
#include "engine/table.h"

namespace {

bool onServer(const Database& db) { return db.kind() == SqlBackend::Kind::PostgreSQL; }

// The type of a key component's array on PostgreSQL: the type its SQL gives.
QString arrayType(const KeyExpression::Part& part)
{
    if (part.isText)
        return QStringLiteral("text[]");
    switch (part.type) {
    case FieldSchema::Type::Date: return QStringLiteral("date[]");
    case FieldSchema::Type::DateTime: return QStringLiteral("timestamp[]");
    case FieldSchema::Type::Logical: return QStringLiteral("smallint[]");
    default: return QStringLiteral("bigint[]");
    }
}

// The kept key components one by one, as the count statement reads them: on PostgreSQL
// the columns of the unnested arrays, on SQLite the members of each JSON row. Texts take
// the order's collation, as the key itself does.
QList<Sql> keptComponents(const QList<KeyExpression::Part>& key, const SqlBackend& backend, bool server)
{
    QList<Sql> components;
    // Runs one past the key: the last component is the record number, which breaks ties between
    // equal keys and takes no collation.
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const QString column =
            server ? QStringLiteral("_k%1").arg(i) : QStringLiteral("json_extract(_sample.value, '$[%1]')").arg(i);
        const bool text = i < key.size() && key.at(i).isText;
        components << Sql::raw(text ? column + backend.collate() : column);
    }
    return components;
}

}   // namespace

std::optional<OrderSample> OrderSample::take(Table& table, int samples, qint64 largest)
{
    // A sample count of zero would divide by zero below. Leaving here sets no error on the table,
    // unlike a failed query.
    if (table.m_key.isEmpty() || samples < 1)
        return std::nullopt;
    Database& db = table.m_db;
    const bool server = onServer(db);
    const Sql recno =
        Sql::raw(SqlBackend::quote(table.m_schema.name()) + QChar('.') + SqlBackend::quote(TableSchema::kRecno));
    QList<Sql> gathered;
    QList<Sql> components;
    for (const KeyExpression::Part& part : table.m_key)
        components << Sql::raw(part.sql);
    components << recno;
    if (server) {
        // The server writes each array's text itself: quoting, dates and collations stay
        // its own, and the text goes back unchanged to be compared.
        for (const Sql& component : std::as_const(components))
            gathered << Sql::format("CAST(array_agg(%1) AS text)", {component});
    } else {
        gathered << Sql::format("json_group_array(json_array(%1))", {Sql::join(components)});
    }
    // With largest 1000 and 100 samples the step is 10 and the numbers are 5, 15 and so on to 995.
    // With largest 50 the division gives 0, so the step is raised to 1 and the numbers run from 1
    // to 50.
    const qint64 step = qMax<qint64>(1, largest / samples);
    const qint64 firstSample = qMax<qint64>(1, step / 2);
    Sql joined = Sql::format("%1 = sample.n", {recno});
    const QString visible = table.visibleCondition();
    if (!visible.isEmpty())
        joined += Sql::raw(QStringLiteral(" AND ") + visible);
    const Sql sql =
        Sql::format("WITH RECURSIVE sample(n) AS (SELECT %1 UNION ALL SELECT n + %2 FROM sample WHERE n + %2 <= %3) "
                    "SELECT COUNT(*), %4 FROM sample JOIN %5 ON %6",
                    {Sql::integer(firstSample), Sql::integer(step), Sql::integer(largest), Sql::join(gathered),
                     Sql::id(table.m_schema.name()), joined});
    const std::optional<QVariantList> row = db.firstRow(sql);
    // The aggregates return one row even when no record matched, so a missing row means failure.
    // Its width is the count plus the gathered texts.
    if (!row || row->size() != gathered.size() + 1) {
        table.fail(db.lastError());
        return std::nullopt;
    }
    OrderSample sample;
    sample.m_tag = table.m_tag;
    // Counts rows found, not numbers tried: gaps in the numbering and rows left out by the visible
    // condition make it smaller.
    sample.m_sampled = row->first().toLongLong();
    for (qsizetype i = 1; i < row->size(); ++i)
        sample.m_keys << row->at(i).toString();
    return sample;
}

double OrderSample::shareBefore(Table& table) const
{
    if (table.m_recno <= 0 || table.m_eof || table.m_tag != m_tag || table.m_key.isEmpty())
        return -1;
    // An empty sample has no keys to send and would be a zero divisor.
    if (m_sampled <= 0)
        return 0.0;
    Database& db = table.m_db;
    const bool server = onServer(db);
    QList<Sql> own;
    for (const KeyExpression::Part& part : table.m_key)
        own << Sql::raw(part.sql);
    own << Sql::id(TableSchema::kRecno);
    Sql source;
    if (server) {
        QList<Sql> arrays;
        QStringList names;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            // The array after the key's own components holds the record numbers.
            const QString type = i < table.m_key.size() ? arrayType(table.m_key.at(i)) : QStringLiteral("bigint[]");
            arrays << Sql::format("CAST(%1 AS %2)", {Sql::text(m_keys.at(i)), Sql::raw(type)});
            names << QStringLiteral("_k%1").arg(i);
        }
        source = Sql::format("unnest(%1) AS _sample(%2)", {Sql::join(arrays), Sql::raw(names.join(", "))});
    } else {
        source = Sql::format("json_each(%1) AS _sample", {Sql::text(m_keys.value(0))});
    }
    // The rows before the current one in a descending order are those with greater keys.
    const Sql before = Sql::raw(table.m_descending ? QStringLiteral(">") : QStringLiteral("<"));
    const Sql sql =
        Sql::format("SELECT COUNT(*) FROM %1 WHERE (%2) %3 (SELECT %4 FROM %5 WHERE %6 = %7)",
                    {source, Sql::join(keptComponents(table.m_key, db.backend(), server)), before, Sql::join(own),
                     Sql::id(table.m_schema.name()), Sql::id(TableSchema::kRecno), Sql::integer(table.m_recno)});
    const std::optional<qint64> counted = db.scalar(sql);
    if (!counted) {
        table.fail(db.lastError());
        return -1;
    }
    // With kept keys 10, 20, 30, 40 and a current key of 30 whose row is itself in the sample,
    // ascending order counts 10 and 20 and gives 0.5; descending counts 40 alone and gives 0.25.
    return double(*counted) / double(m_sampled);
}
