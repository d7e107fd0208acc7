/*
 * Keeps a cursor over one database table: a current row held in memory, begin and end marks, and
 * an order made of key parts, a filter and a direction. Moves build a SELECT from these pieces,
 * read whole rows and make one of them current, so no database cursor stays open between calls.
 * The position is a record number, which afterCurrent() turns into the condition that finds
 * neighbouring rows. Appends and updates take their row back from RETURNING, so memory matches
 * what was stored. setOrder() changes the order but leaves the current row alone.
 */
#include "engine/table.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

constexpr int kScanPage = 256;

QString recnoColumn() { return SqlBackend::quote(TableSchema::kRecno); }

QString deletedColumn() { return SqlBackend::quote(TableSchema::kDeleted); }

}   // namespace

Table::Table(Database& db, const QString& table, const QString& alias) : m_db(db)
{
    // The schema is copied, so the table does not depend on the catalogue's object afterwards. For
    // an unknown table the schema stays empty, and m_valid is not set.
    if (const TableSchema* schema = db.schema(table)) {
        m_schema = *schema;
        m_valid = true;
    } else {
        fail(Catalogue::missingTable(table));
    }
    m_alias = alias.isEmpty() ? m_schema.name() : alias;
    m_row = blankRecord();
    // Every move selects these; they are put together once rather than on each move.
    QStringList columns {recnoColumn(), deletedColumn()};
    for (const FieldSchema& field : m_schema.fields())
        columns << SqlBackend::quote(field.name());
    // The order is a contract with readRow(): record number, deleted flag, then the fields in
    // schema order. seek() also counts on it to find its extra column.
    m_columns = columns.join(QStringLiteral(", "));
}

// ---- SQL pieces -----------------------------------------------------------------------

QString Table::visibleCondition() const
{
    // The result is a bare condition without WHERE, and empty when nothing is hidden. Callers add
    // no parameters for it, so a filter must not contain placeholders.
    QStringList parts;
    if (!m_showDeleted)
        parts << deletedColumn() + QStringLiteral(" = 0");
    if (!m_filter.isEmpty())
        parts << m_filter;
    if (!m_unique || m_key.isEmpty())
        return parts.join(QStringLiteral(" AND "));
    // A unique order shows the first of the rows that share a key value, of those that
    // would be seen; the table itself may hold more.
    QStringList key;
    for (const KeyExpression::Part& part : m_key)
        key << part.sql;
    // The inner query needs the same restrictions as the outer one. If rows 3 and 7 share a key
    // and row 3 is deleted and hidden, MIN must give 7; without them it would give 3, and the key
    // would vanish from the order.
    const QString seen = parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    parts << QStringLiteral("%1 IN (SELECT MIN(%1) FROM %2%3 GROUP BY %4)")
                 .arg(recnoColumn(), SqlBackend::quote(m_schema.name()), seen, key.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(" AND "));
}

QString Table::orderBy(Direction direction) const
{
    // Direction and descending order cancel out: forward in an ascending order and backward in a
    // descending one both give ASC. The record number closes the list so that rows with equal keys
    // have a fixed order, and it takes the same suffix because afterCurrent() compares the whole
    // list with a single operator.
    const bool ascending = (direction == Direction::Forward) != m_descending;
    const QString suffix = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QStringList terms;
    for (const KeyExpression::Part& part : m_key)
        terms << part.sql + suffix;
    terms << recnoColumn() + suffix;
    return terms.join(QStringLiteral(", "));
}

QString Table::afterCurrent(Direction direction) const
{
    // Comparing with the current row's own key, read by record number, means no key
    // value ever travels back into SQL as text.
    const bool ascending = (direction == Direction::Forward) != m_descending;
    QStringList columns;
    for (const KeyExpression::Part& part : m_key)
        columns << part.sql;
    columns << recnoColumn();
    const QString list = columns.join(QStringLiteral(", "));
    const QString op = ascending ? QStringLiteral(">") : QStringLiteral("<");
    const QString table = SqlBackend::quote(m_schema.name());
    // Rows are compared as a tuple of key parts and record number. From key "B" in row 5, moving
    // forward in ascending order accepts "B" in row 8 and "C" in row 2, but not "B" in row 4. The
    // list must match orderBy() part for part, or moves would skip or repeat rows.
    const QString after =
        QStringLiteral("(%1) %2 (SELECT %1 FROM %3 WHERE %4 = ?)").arg(list, op, table, recnoColumn());
    if (m_key.isEmpty())
        return after;
    // SQLite starts no index range at a row value that comes from a subquery and would
    // walk the index from its first entry on every move; a bound on the leading
    // component alone gives it the range's start. The row value still decides.
    return QStringLiteral("%1 %2= (SELECT %1 FROM %3 WHERE %4 = ?) AND ")
               .arg(m_key.first().sql, op, table, recnoColumn())
        + after;
}

QVariantList Table::afterCurrentParams() const
{
    // One record number for each "?" in afterCurrent(): one without a key, two when the leading
    // bound is added. Both methods must change together.
    return m_key.isEmpty() ? QVariantList {m_recno} : QVariantList {m_recno, m_recno};
}

QString Table::selectSql(const QStringList& conditions, Direction direction, int limit, qint64 offset, bool onlyVisible,
                         const QString& extraColumn) const
{
    // The parameters a caller passes must follow the order of its own conditions; the visible
    // condition goes in front of them and takes none. The extra column goes after m_columns so
    // that the positions readRow() uses do not shift.
    QStringList where = conditions;
    const QString visible = onlyVisible ? visibleCondition() : QString();
    if (!visible.isEmpty())
        where.prepend(visible);
    const QString columns = extraColumn.isEmpty() ? m_columns : m_columns + QStringLiteral(", ") + extraColumn;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, SqlBackend::quote(m_schema.name()));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy(direction);
    sql += QStringLiteral(" LIMIT %1").arg(limit);
    if (offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    return sql;
}

QList<Table::Row> Table::fetch(const QStringList& conditions, const QVariantList& params, Direction direction,
                               int limit, qint64 offset)
{
    // Rows are read completely and the query is finished before returning, so a caller may run
    // other statements while it walks the list. An empty list means either no match or a failure,
    // and the failure is passed to fail().
    QList<Row> rows;
    QSqlQuery* query = m_db.runPrepared(selectSql(conditions, direction, limit, offset), params);
    if (!query) {
        fail(m_db.lastError());
        return rows;
    }
    while (query->next())
        rows.append(readRow(*query));
    query->finish();
    return rows;
}

QList<Table::LinkedRow> Table::rowsWhere(const QString& field, const Value& value)
{
    // Works apart from the cursor: the current row, the order, its filter and the show-deleted
    // setting play no part. Deleted rows are left out, and the rest come in record-number order.
    QList<LinkedRow> rows;
    const FieldSchema* column = m_schema.field(field);
    if (!column) {
        fail(QStringLiteral("Поле %1 не найдено в таблице %2").arg(field, m_schema.name()));
        return rows;
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = 0 ORDER BY %6")
                            .arg(m_columns, SqlBackend::quote(m_schema.name()), SqlBackend::quote(column->name()),
                                 m_db.backend().placeholder(column->type()), SqlBackend::quote(TableSchema::kDeleted),
                                 SqlBackend::quote(TableSchema::kRecno));
    QSqlQuery* query = m_db.runPrepared(sql, {m_db.backend().encode(value, *column)});
    if (!query) {
        fail(m_db.lastError());
        return rows;
    }
    while (query->next()) {
        const Row row = readRow(*query);
        rows.append({row.recno, row.values});
    }
    query->finish();
    return rows;
}

QList<Table::LinkedRow> Table::allRows()
{
    // Like rowsWhere() without the field condition, so the order and its filter are ignored here
    // too.
    QList<LinkedRow> rows;
    QSqlQuery* query =
        m_db.runPrepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0 ORDER BY %4")
                             .arg(m_columns, SqlBackend::quote(m_schema.name()),
                                  SqlBackend::quote(TableSchema::kDeleted), SqlBackend::quote(TableSchema::kRecno)),
                         {});
    if (!query) {
        fail(m_db.lastError());
        return rows;
    }
    while (query->next()) {
        const Row row = readRow(*query);
        rows.append({row.recno, row.values});
    }
    query->finish();
    return rows;
}

QList<Table::LinkedRow> Table::nextRows(int count)
{
    // Looks ahead in the current order without moving. The current row is not in the result, and
    // with no current row, at the end or for a count below 1 the list is empty.
    QList<LinkedRow> rows;
    if (m_recno <= 0 || m_eof || count < 1)
        return rows;
    for (const Row& row : fetch({afterCurrent(Direction::Forward)}, afterCurrentParams(), Direction::Forward, count))
        rows.append({row.recno, row.values});
    return rows;
}

Table::Row Table::readRow(const QSqlQuery& query) const
{
    Row row;
    row.recno = query.value(0).toLongLong();
    row.deleted = query.value(1).toLongLong() != 0;
    const QList<FieldSchema>& fields = m_schema.fields();
    // Values are filed under the schema's spelling of each field name, which is why field() looks
    // a name up in the schema first. The offset of 2 skips the record number and the deleted flag.
    for (int i = 0; i < fields.size(); ++i)
        row.values.insert(fields.at(i).name(), m_db.backend().decode(query.value(i + 2), fields.at(i)));
    return row;
}

std::optional<Table::Row> Table::first(const QStringList& conditions, const QVariantList& params, Direction direction,
                                       qint64 offset)
{
    // A positive offset steps over that many matching rows inside the database, so a long skip
    // still reads a single row.
    const QList<Row> rows = fetch(conditions, params, direction, 1, offset);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

Record Table::blankRecord() const
{
    Record blank;
    // Decoding a null for every field gives a blank row the same kinds of values as a row read
    // from the table.
    for (const FieldSchema& field : m_schema.fields())
        blank.insert(field.name(), m_db.backend().decode(QVariant(), field));
    return blank;
}

void Table::setRow(const Row& row)
{
    m_recno = row.recno;
    m_deleted = row.deleted;
    m_row = row.values;
    m_eof = m_bof = false;
}

void Table::setEnd(bool atEnd)
{
    // Record number 0 means "no current row", and the methods that need one test for it. Exactly
    // one of the two marks is set here; goTop() and goBottom() add the other for an empty table.
    m_recno = 0;
    m_deleted = false;
    m_row = blankRecord();
    m_eof = atEnd;
    m_bof = !atEnd;
}

bool Table::moveTo(const std::optional<Row>& row)
{
    // No row puts the cursor at the end. A failed query arrives here the same way, so false alone
    // does not tell a miss from an error.
    if (!row) {
        setEnd(true);
        return false;
    }
    setRow(*row);
    return true;
}

QVariant Table::keyValue(const Value& value, FieldSchema::Type type) const
{
    if ((type == FieldSchema::Type::Date || type == FieldSchema::Type::DateTime) && !value.toDate().isValid())
        return m_db.kind() == SqlBackend::Kind::SQLite ? QStringLiteral("") : QStringLiteral("-infinity");
    return m_db.backend().encode(value, FieldSchema(QString(), type));
}

// ---- order and movement ---------------------------------------------------------------

bool Table::setOrder(const QString& tag, bool descending)
{
    // A blank tag returns to plain record-number order, and the filter and uniqueness of the
    // previous tag go with it. The descending flag still applies.
    if (tag.trimmed().isEmpty()) {
        m_tag.clear();
        m_key.clear();
        m_filter.clear();
        m_unique = false;
        m_descending = descending;
        return true;
    }
    // Nothing is assigned until the tag has been resolved, so an unknown tag leaves the previous
    // order working.
    const std::optional<Database::TagSql> sql = m_db.tagSql(m_schema.name(), tag.trimmed());
    if (!sql) {
        fail(m_db.lastError());
        return false;
    }
    m_tag = tag.trimmed().toUpper();
    m_key = sql->key;
    m_filter = sql->filter;
    m_unique = sql->unique;
    m_descending = descending;
    return true;
}

bool Table::goTop()
{
    // When no row is visible, moveTo() sets the end mark and clears the other, so the begin mark
    // has to be set afterwards. Both marks together mean an empty view.
    const bool found = moveTo(first({}, {}, Direction::Forward));
    if (!found)
        m_bof = true;
    return found;
}

bool Table::goBottom()
{
    // The last row is the first one of the reversed order, so this costs no more than goTop().
    const bool found = moveTo(first({}, {}, Direction::Backward));
    if (!found)
        m_bof = true;
    return found;
}

bool Table::goTo(qint64 recno)
{
    // The visible condition is switched off, so a record number can reach a row that is deleted or
    // outside the filter. If the query fails the cursor stays put; if the row does not exist it
    // goes to the end.
    QSqlQuery* query =
        m_db.runPrepared(selectSql({recnoColumn() + QStringLiteral(" = ?")}, Direction::Forward, 1, 0, false), {recno});
    if (!query) {
        fail(m_db.lastError());
        return false;
    }
    const bool found = query->next();
    const Row row = found ? readRow(*query) : Row();
    query->finish();
    if (!found) {
        setEnd(true);
        return false;
    }
    setRow(row);
    return true;
}

bool Table::takeRow(const Table& other)
{
    // Copies the row from another cursor on the same table without a query. The values are as
    // fresh as that cursor's, and this table's filter is not applied to them. A different table or
    // no current row there sends this one to the end.
    if (other.name() != name() || other.recNo() <= 0 || other.eof()) {
        setEnd(true);
        return false;
    }
    m_recno = other.m_recno;
    m_deleted = other.m_deleted;
    m_row = other.m_row;
    m_eof = m_bof = false;
    return true;
}

// Moves by visible rows in the current order. Going past the last row leaves the cursor at the
// end, while going back past the first leaves it on the first row with the begin mark.
bool Table::skip(qint64 count)
{
    if (count == 0)
        return refresh();
    if (count > 0) {
        if (m_eof)
            return false;
        // Without a current row, reaching the top counts as the first step: skip(3) does goTop()
        // and then skip(2).
        if (m_recno == 0)
            return goTop() && (count == 1 || skip(count - 1));
        // The condition already excludes the current row, so skip(5) takes the row at offset 4.
        return moveTo(first({afterCurrent(Direction::Forward)}, afterCurrentParams(), Direction::Forward, count - 1));
    }
    // At the end there is no key to compare with, so counting starts from the last row: skip(-1)
    // lands on it at offset 0, and skip(-3) takes offset 2.
    std::optional<Row> row = m_eof
        ? first({}, {}, Direction::Backward, -count - 1)
        : first({afterCurrent(Direction::Backward)}, afterCurrentParams(), Direction::Backward, -count - 1);
    if (row) {
        setRow(*row);
        return true;
    }
    // Past the first row: on the first row with the beginning-of-table mark, as the
    // language leaves it.
    goTop();
    // Must come after goTop(), which clears the mark when it finds a row.
    m_bof = true;
    return false;
}

qint64 Table::count()
{
    // Counts what the cursor can reach under the filter, uniqueness and deleted setting.
    // recCount() ignores all three. Both return 0 if the query fails.
    const QString visible = visibleCondition();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlBackend::quote(m_schema.name()));
    if (!visible.isEmpty())
        sql += QStringLiteral(" WHERE ") + visible;
    auto query = m_db.run(sql);
    return query && query->next() ? query->value(0).toLongLong() : 0;
}

qint64 Table::highestRecno()
{
    // Deleted rows count too. The result is an upper bound for record numbers, not a number of
    // rows, as there may be gaps.
    return m_db.scalar(Sql::format("SELECT MAX(%1) FROM %2", {Sql::id(TableSchema::kRecno), Sql::id(m_schema.name())}))
        .value_or(0);
}

bool Table::zap()
{
    // Removes the rows themselves instead of marking them, so recall() cannot bring them back.
    // goTop() then drops the old current row; on the emptied table it sets both marks.
    const bool done = m_db.run(Sql::format("DELETE FROM %1", {Sql::id(m_schema.name())})).has_value();
    goTop();
    return done;
}

qint64 Table::recCount()
{
    auto query = m_db.run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlBackend::quote(m_schema.name())));
    return query && query->next() ? query->value(0).toLongLong() : 0;
}

bool Table::seek(const ValueList& key, SeekMode mode)
{
    // The key may give fewer parts than the order has, but they must be its leading ones. With an
    // order on A, B and C, a key of two values matches A and B, and the first row in order wins.
    if (m_key.isEmpty() || key.isEmpty() || key.size() > m_key.size()) {
        fail(QStringLiteral("Поиск невозможен: не задан индекс"));
        setEnd(true);
        return false;
    }
    QStringList conditions;
    QVariantList params;
    const qsizetype last = key.size() - 1;
    // Prefix matching is limited to the last given part, and to text; the parts before it must be
    // equal. For other types the mode falls back to an exact search.
    const bool prefix = mode == SeekMode::Prefix && m_key.at(last).isText;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const KeyExpression::Part& part = m_key.at(i);
        const QString op = (prefix && i == last) ? QStringLiteral(">=") : QStringLiteral("=");
        conditions << QStringLiteral("%1 %2 %3").arg(part.sql, op, m_db.backend().placeholder(part.type));
        params << keyValue(key.at(i), part.type);
    }
    if (!prefix)
        return moveTo(first(conditions, params, Direction::Forward));
    // The first key at or after the prefix is the only candidate in key order.
    // It is read whole together with its key, so that a search costs one query.
    const QString wanted = params.at(last).toString();
    // orderBy() reads this flag while the SQL is built. In descending order the first key at or
    // after the prefix would be the largest in the table instead of the nearest, so ascending
    // order is forced for this one statement.
    const bool saved = m_descending;
    m_descending = false;
    const QString sql = selectSql(conditions, Direction::Forward, 1, 0, true, m_key.at(last).sql);
    m_descending = saved;
    QSqlQuery* query = m_db.runPrepared(sql, params);
    if (!query)
        fail(m_db.lastError());
    const int keyColumn = int(m_schema.fields().size()) + 2;
    // Searching for "Ab" finds the nearest key from there on. "Abel" is accepted, while "Ac" means
    // that no key has the prefix. The comparison is exact, without the collation.
    const bool found = query && query->next() && query->value(keyColumn).toString().startsWith(wanted);
    const Row row = found ? readRow(*query) : Row();
    if (query)
        query->finish();
    if (!found) {
        setEnd(true);
        return false;
    }
    setRow(row);
    return true;
}

bool Table::locate(const Record& equals, bool next)
{
    QStringList conditions;
    QVariantList params;
    // All the fields must match, and no fields at all match every visible row. An unknown field
    // moves the cursor to the end, as a miss does.
    for (auto it = equals.cbegin(); it != equals.cend(); ++it) {
        const FieldSchema* field = m_schema.field(it.key());
        if (!field) {
            fail(m_schema.missingField(it.key()));
            setEnd(true);
            return false;
        }
        const QString column = field->isDateLike()
            ? QStringLiteral("COALESCE(%1, %2)")
                  .arg(SqlBackend::quote(field->name()), m_db.backend().emptyDateKey(field->type()))
            : SqlBackend::quote(field->name());
        conditions << column + QStringLiteral(" = ") + m_db.backend().placeholder(field->type());
        params << keyValue(it.value(), field->type());
    }
    // Continues behind the current row. Its parameters go last because its condition does. Without
    // a current row the search starts from the top.
    if (next && m_recno > 0) {
        conditions << afterCurrent(Direction::Forward);
        params << afterCurrentParams();
    }
    return moveTo(first(conditions, params, Direction::Forward));
}

bool Table::locateText(const QString& field, const QString& text, bool anywhere)
{
    const FieldSchema* schema = m_schema.field(field);
    if (!schema) {
        fail(m_schema.missingField(field));
        return false;
    }
    // LIKE with an escape character, so that "%" and "_" typed by the user are plain.
    QString pattern = text.toUpper();
    // The backslash has to be doubled first, or the ones added for "%" and "_" would be doubled as
    // well. Typing 50% gives the pattern 50\%%, where just the last sign is a wildcard.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    pattern = (anywhere ? QStringLiteral("%") : QString()) + pattern + QStringLiteral("%");
    const QString condition =
        QStringLiteral("UPPER(COALESCE(%1, '')) LIKE ? ESCAPE '\\'").arg(SqlBackend::quote(schema->name()));
    const std::optional<Row> row = first({condition}, {pattern}, Direction::Forward);
    // Unlike seek() and locate(), a miss leaves the cursor on its row.
    if (!row)
        return false;
    setRow(*row);
    return true;
}

qint64 Table::rowsBefore()
{
    // The answer is a zero-based position: 0 for the first visible row, and -1 without a current
    // row or after a failure. The database counts the preceding rows, so the cost grows with the
    // position; shareBefore() gives an estimate for less.
    if (m_recno <= 0 || m_eof)
        return -1;
    QStringList where {afterCurrent(Direction::Backward)};
    const QString visible = visibleCondition();
    if (!visible.isEmpty())
        where.prepend(visible);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                            .arg(SqlBackend::quote(m_schema.name()), where.join(QStringLiteral(" AND ")));
    QSqlQuery* query = m_db.runPrepared(sql, afterCurrentParams());
    if (!query) {
        fail(m_db.lastError());
        return -1;
    }
    const qint64 before = query->next() ? query->value(0).toLongLong() : -1;
    query->finish();
    return before;
}

double Table::shareBefore(int samples)
{
    if (m_recno <= 0 || m_eof || samples < 1)
        return -1;
    // The overload below takes the highest record number from the caller, which saves this query
    // when the place is asked for repeatedly.
    return shareBefore(samples, highestRecno());
}

double Table::shareBefore(int samples, qint64 largest)
{
    if (m_recno <= 0 || m_eof || samples < 1)
        return -1;
    // Record numbers at even steps stand for the table: how many of those rows come
    // before the current one in the current order tells its place without reading the
    // rows in between.
    const qint64 step = qMax<qint64>(1, largest / samples);
    // Samples start half a step in, so they sit in the middle of their stretches. With a largest
    // number of 1000 and 10 samples the step is 100 and the samples are 50, 150 and so on up to
    // 950. The division rounds down, so there can be nearly twice as many samples as asked for:
    // 199 with 100 samples gives a step of 1.
    const qint64 firstSample = qMax<qint64>(1, step / 2);
    // Without a key or filter the share comes from arithmetic on record numbers, with no query.
    if (m_key.isEmpty() && m_filter.isEmpty()) {
        if (largest < firstSample)
            return 0.0;
        const qint64 sampled = (largest - firstSample) / step + 1;
        // Continuing the example, row 420 has (419 - 50) / 100 + 1 = 4 samples before it, namely
        // 50, 150, 250 and 350, so the share is 4 / 10 = 0.4. The minimum keeps the share within 1
        // if the row is newer than the given largest number.
        const qint64 before = m_recno > firstSample ? qMin(sampled, (m_recno - 1 - firstSample) / step + 1) : 0;
        return double(before) / double(sampled);
    }
    const QString table = SqlBackend::quote(m_schema.name());
    const QString number = m_db.backend().placeholder(FieldSchema::Type::Integer);
    QStringList where {table + QChar('.') + recnoColumn() + QStringLiteral(" = sample.n")};
    const QString visible = visibleCondition();
    if (!visible.isEmpty())
        where << visible;
    // The recursive part generates the sample numbers and the join drops those with no visible
    // row. One pass then counts the samples that remain and those that come before the current
    // row.
    const QString sql =
        QStringLiteral("WITH RECURSIVE sample(n) AS (SELECT %1 UNION ALL SELECT n + %1 FROM sample WHERE n + %1 <= %1) "
                       "SELECT COUNT(*), COALESCE(SUM(CASE WHEN %2 THEN 1 ELSE 0 END), 0) "
                       "FROM sample JOIN %3 ON %4")
            .arg(number, afterCurrent(Direction::Backward), table, where.join(QStringLiteral(" AND ")));
    // Bound in the order the placeholders appear in the text: start, step, step again in the limit
    // test, and the largest number. The parameters of afterCurrent() follow because its condition
    // stands in the SELECT after the WITH part.
    const QVariantList range {firstSample, step, step, largest};
    QSqlQuery* query = m_db.runPrepared(sql, range + afterCurrentParams());
    if (!query) {
        fail(m_db.lastError());
        return -1;
    }
    const bool found = query->next();
    const qint64 sampled = found ? query->value(0).toLongLong() : 0;
    const qint64 before = found ? query->value(1).toLongLong() : 0;
    query->finish();
    // If no sample hit a visible row there is nothing to divide by, and the row is taken to be at
    // the start.
    return sampled > 0 ? double(before) / double(sampled) : 0.0;
}

void Table::scan(const std::function<bool(const Table&)>& visit)
{
    // Reads the view in pages of 256 rows, each starting behind the last row of the page before.
    // No query is open while visit() runs, so it may use the database.
    QList<Row> page = fetch({}, {}, Direction::Forward, kScanPage);
    if (page.isEmpty()) {
        setEnd(true);
        return;
    }
    while (!page.isEmpty()) {
        for (const Row& row : page) {
            // The row becomes current before the visit, so visit() sees it through the table. A
            // false result stops the scan with the cursor still on that row; a completed scan ends
            // at the end mark.
            setRow(row);
            if (!visit(*this))
                return;
        }
        // A short page is the last one. A view of exactly 256 rows costs one more query, which
        // comes back empty.
        if (page.size() < kScanPage)
            break;
        // The last row of the page is current at this point, and afterCurrent() starts from it.
        // Its key is read from the database again, so a visit that changes that row's key also
        // changes where the next page begins.
        page = fetch({afterCurrent(Direction::Forward)}, afterCurrentParams(), Direction::Forward, kScanPage);
    }
    setEnd(true);
}

Sql Table::streamSelect(const QList<const FieldSchema*>& fields) const
{
    // Builds the statement without running it, for the same rows in the same order as a scan. The
    // columns are the record number and then the given fields, without the deleted flag, so
    // readRow() cannot be used on the result.
    QList<Sql> columns {Sql::id(TableSchema::kRecno)};
    for (const FieldSchema* field : fields)
        columns << Sql::id(field->name());
    const QString visible = visibleCondition();
    const Sql where = visible.isEmpty() ? Sql() : Sql::format(" WHERE %1", {Sql::raw(visible)});
    return Sql::format("SELECT %1 FROM %2%3 ORDER BY %4",
                       {Sql::join(columns), Sql::id(m_schema.name()), where, Sql::raw(orderBy(Direction::Forward))});
}

// ---- fields and writes ----------------------------------------------------------------

Value Table::field(const QString& name) const
{
    // An unknown name gives an empty value and reports nothing.
    const FieldSchema* schema = m_schema.field(name);
    return schema ? m_row.value(schema->name()) : Value();
}

Value Table::max(const QString& field, bool includeDeleted)
{
    // Looks at the whole table whatever the order's filter says. An unknown field or a failed
    // query gives an empty value without a call to fail().
    const FieldSchema* schema = m_schema.field(field);
    if (!schema)
        return Value();
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2")
                      .arg(SqlBackend::quote(schema->name()), SqlBackend::quote(m_schema.name()));
    if (!includeDeleted)
        sql += QStringLiteral(" WHERE ") + deletedColumn() + QStringLiteral(" = 0");
    QSqlQuery* query = m_db.runPrepared(sql, {});
    if (!query)
        return Value();
    const QVariant largest = query->next() ? query->value(0) : QVariant();
    query->finish();
    return largest.isValid() ? m_db.backend().decode(largest, *schema) : Value();
}

bool Table::appendBlank() { return append(Record()); }

bool Table::append(const Record& values)
{
    QStringList columns;
    QStringList placeholders;
    QVariantList params;
    // Names, placeholders and values are collected in one pass so that they stay in step. Columns
    // left out take their defaults. The new row becomes current even if the filter or a unique
    // order would hide it.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldSchema* field = m_schema.field(it.key());
        if (!field) {
            fail(m_schema.missingField(it.key()));
            return false;
        }
        columns << SqlBackend::quote(field->name());
        placeholders << m_db.backend().placeholder(field->type());
        params << m_db.backend().encode(it.value(), *field);
    }
    const QString target = SqlBackend::quote(m_schema.name());
    // The new row comes back whole from the insert itself: no second query reads it.
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(target, m_columns)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(target, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")), m_columns);
    // Lines are appended one after another with the same text: keep it prepared.
    return takeReturnedRow(m_db.runPrepared(sql, params));
}

// The row a statement's RETURNING clause gave becomes the current one.
bool Table::takeReturnedRow(QSqlQuery* query)
{
    // Without a query the old row stays current. A statement that ran but returned no row, such as
    // an update of a row that is gone, moves the cursor to the end.
    if (!query) {
        fail(m_db.lastError());
        return false;
    }
    if (!query->next()) {
        query->finish();
        fail(m_db.lastError());
        setEnd(true);
        return false;
    }
    const Row row = readRow(*query);
    query->finish();
    setRow(row);
    return true;
}

bool Table::writeCurrent(const QString& assignments, const QVariantList& params)
{
    if (m_recno <= 0) {
        fail(QStringLiteral("Нет текущей записи в таблице %1").arg(m_alias));
        return false;
    }
    QVariantList all = params;
    // The record number goes last because the WHERE clause follows the assignments in the text.
    all << m_recno;
    return takeReturnedRow(
        m_db.runPrepared(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? RETURNING %4")
                             .arg(SqlBackend::quote(m_schema.name()), assignments, recnoColumn(), m_columns),
                         all));
}

bool Table::replace(const QString& field, const Value& value) { return replace(Record {{field, value}}); }

bool Table::replace(const Record& values)
{
    QStringList assignments;
    QVariantList params;
    if (!assignmentsOf(values, &assignments, &params))
        return false;
    // With nothing to assign no statement is sent, as an empty SET would be a syntax error. The
    // result then tells whether there was a row to write to.
    if (assignments.isEmpty())
        return m_recno > 0;
    return writeCurrent(assignments.join(QStringLiteral(", ")), params);
}

bool Table::markDeleted(const Record& values)
{
    QStringList assignments;
    QVariantList params;
    if (!assignmentsOf(values, &assignments, &params))
        return false;
    // The flag is a literal and adds no parameter. Writing it in the same UPDATE as the values
    // means that neither can be stored without the other.
    assignments << deletedColumn() + QStringLiteral(" = 1");
    return writeCurrent(assignments.join(QStringLiteral(", ")), params);
}

// "field = ?" for every field of the values, with their stored forms in that order.
bool Table::assignmentsOf(const Record& values, QStringList* assignments, QVariantList* params)
{
    // On an unknown field both lists are left partly filled; the callers drop them and write
    // nothing.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldSchema* field = m_schema.field(it.key());
        if (!field) {
            fail(m_schema.missingField(it.key()));
            return false;
        }
        *assignments << SqlBackend::quote(field->name()) + QStringLiteral(" = ")
                + m_db.backend().placeholder(field->type());
        *params << m_db.backend().encode(it.value(), *field);
    }
    return true;
}

bool Table::markDeleted() { return writeCurrent(deletedColumn() + QStringLiteral(" = 1"), {}); }

bool Table::recall() { return writeCurrent(deletedColumn() + QStringLiteral(" = 0"), {}); }

// Locks go by the table's own name, not the alias, so two cursors on one table under different
// aliases ask for the same lock.
bool Table::lock() { return m_db.lockTable(m_schema.name()); }

void Table::unlock() { m_db.unlockTable(m_schema.name()); }

bool Table::lockRow() { return m_recno > 0 && m_db.lockRow(m_schema.name(), m_recno); }

void Table::unlockRow()
{
    // The lock is found by the current record number, so it has to be released before the cursor
    // moves; afterwards this would name another row.
    if (m_recno > 0)
        m_db.unlockRow(m_schema.name(), m_recno);
}

namespace {

bool sqliteReadOnly(Database& db)
{
    const QSqlDatabase connection = db.connection();
    if (connection.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return true;
    auto query = db.run(QStringLiteral("PRAGMA query_only"));
    if (query && query->next() && query->value(0).toInt() != 0)
        return true;
    const QString file = connection.databaseName();
    // A database without a file has no permissions to check.
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return false;
    const QFileInfo info(file);
    return info.exists() && !info.isWritable();
}

bool postgresReadOnly(Database& db, const QString& table)
{
    // Asked on every save: the statement stays prepared.
    const std::optional<QVariantList> row =
        db.firstRow(QStringLiteral("SELECT current_setting('transaction_read_only') = 'on' "
                                   "OR NOT has_table_privilege(?, 'INSERT, UPDATE')"),
                    {SqlBackend::quote(table)});
    // A question the server cannot answer is no proof of a right to write.
    return !row || row->isEmpty() || row->first().toBool();
}

}   // namespace

bool Table::isReadOnly()
{
    // The answer holds for this moment: it is worked out again on each call, since settings,
    // permissions and rights can change while the table is open.
    if (m_db.kind() == SqlBackend::Kind::SQLite)
        return sqliteReadOnly(m_db);
    return postgresReadOnly(m_db, name());
}
