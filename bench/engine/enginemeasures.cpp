/*
 * Times single operations of the table engine (searches, an index walk, finding the next number, a
 * locked one-row write) against prepared SQL for the same work. runAll() goes through the measures
 * in turn. Each one sets up its work area and statements outside the timed part, then passes two
 * closures to measure(), which runs them through Measurement and prints the line. A closure
 * returns a sum or a count as its result, and -1 when a step it checks has failed. The first
 * failure ends the chain and leaves its text, with the prefix in front, in the error field.
 */
#include "enginemeasures.h"

#include "engine/table.h"
#include "rawlock.h"

#include <QSqlError>
#include <QTextStream>

namespace {

constexpr int kSeeks = 1000;
constexpr int kSearchedNames = 100;
// Letters typed per name at most: 100 names of six or more letters give 600 searches in one run.
constexpr int kTypedLetters = 6;
// An upper limit only; skipIndex() lowers it when the table has fewer visible rows.
constexpr qint64 kSkippedRows = 10000;
constexpr int kMaxQueries = 200;
constexpr int kRoundTrips = 50;

QString quoted(const char* name) { return SqlBackend::quote(QString::fromLatin1(name)); }

}   // namespace

EngineMeasures::EngineMeasures(BenchDatabase& bench, const DataGenerator& data, const QString& prefix, int repeat)
    : m_bench(bench), m_db(bench.db()), m_data(data), m_prefix(prefix), m_repeat(repeat)
{
}

// Returns false so that a measure can store its error and leave in one statement.
bool EngineMeasures::fail(const QString& error)
{
    m_error = m_prefix + QStringLiteral(": ") + error;
    return false;
}

bool EngineMeasures::runAll()
{
    // The && chain stops at the first failing measure, so no later one can overwrite the stored
    // error.
    return seekKey() && seekPrefix() && skipIndex() && newNumber(QStringLiteral("new_id"), QStringLiteral("InvData"))
        && newNumber(QStringLiteral("new_batch"), QStringLiteral("SupData")) && lockRoundTrip();
}

bool EngineMeasures::measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw)
{
    Measurement measurement(m_prefix + QChar('.') + name, m_repeat);
    if (!measurement.run(ours, raw))
        return fail(measurement.error());
    QTextStream(stdout) << measurement.line() << Qt::endl;
    return true;
}

// ---- plain SQL ------------------------------------------------------------------------

std::shared_ptr<QSqlQuery> EngineMeasures::prepare(const QString& sql)
{
    auto query = std::make_shared<QSqlQuery>(m_db.connection());
    // Has to be set before the statement runs; rows are then read once in order and Qt need not
    // cache them for moving back.
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        // The result of fail() is dropped here: the null pointer tells the caller, which returns
        // false with the error already stored.
        fail(QStringLiteral("cannot prepare %1: %2").arg(sql, query->lastError().text()));
        return nullptr;
    }
    return query;
}

// The 2 stands for _recno and _deleted, which columns() puts before the schema's fields: ten
// fields give a width of 12, at positions 0 to 11. Change both functions together.
int EngineMeasures::columnCount(const QString& table) const { return int(m_db.schema(table)->fields().size()) + 2; }

QString EngineMeasures::columns(const QString& table) const
{
    // _recno must stay first, because readRow() takes the record number from position 0, and
    // skipIndex() counts on exactly two columns before the fields.
    QStringList list {quoted("_recno"), quoted("_deleted")};
    for (const FieldSchema& field : m_db.schema(table)->fields())
        list << SqlBackend::quote(field.name());
    return list.join(QStringLiteral(", "));
}

QString EngineMeasures::collate() const
{
    // RU is not a collation built into SQLite, so it must be registered on the connection before a
    // statement naming it is prepared.
    return m_db.kind() == SqlBackend::Kind::SQLite ? QStringLiteral("COLLATE RU")
                                                   : QStringLiteral("COLLATE \"ru-x-icu\"");
}

// Fetches all the columns although only the record number is returned, so the plain side also pays
// for turning a whole row into values.
qint64 EngineMeasures::readRow(QSqlQuery& query, int columns)
{
    QVariantList row;
    for (int i = 0; i < columns; ++i)
        row << query.value(i);
    return row.value(0).toLongLong();
}

qint64 EngineMeasures::visibleRows(const QString& table)
{
    auto query =
        m_db.run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"_deleted\" = 0").arg(SqlBackend::quote(table)));
    // A failed query counts as 0 rows, which skipIndex() then reports as an error.
    return query && query->next() ? query->value(0).toLongLong() : 0;
}

// ---- measures -------------------------------------------------------------------------

bool EngineMeasures::seekKey()
{
    const QStringList& keys = m_data.customerKeys();
    auto table = std::make_shared<Table>(m_db, QStringLiteral("Customer"));
    // The test for empty keys also protects the closures below, which take an index modulo
    // keys.size().
    if (keys.isEmpty() || !table->setOrder(QStringLiteral("CUSTID")))
        return fail(QStringLiteral("seek_key: no keys or no tag: %1").arg(table->lastError()));
    auto raw = prepare(QStringLiteral("SELECT %1 FROM \"Customer\" WHERE \"_deleted\" = 0 AND \"custid\" = ? "
                                      "ORDER BY \"custid\", \"_recno\" LIMIT 1")
                           .arg(columns(QStringLiteral("Customer"))));
    if (!raw)
        return false;
    // The closures capture the shared pointer and the list by value, so they hold what they use
    // for as long as they exist.
    const auto ours = [table, keys] {
        qint64 sum = 0;
        for (int i = 0; i < kSeeks; ++i) {
            // The keys are used in rotation: with 300 of them, round 300 starts again at the
            // first, and its record number is added to the sum once more.
            table->seek(Value(keys.at(i % keys.size())));
            sum += table->recNo();
        }
        return sum;
    };
    const int width = columnCount(QStringLiteral("Customer"));
    const auto plain = [raw, keys, width] {
        qint64 sum = 0;
        for (int i = 0; i < kSeeks; ++i) {
            raw->addBindValue(keys.at(i % keys.size()));
            if (!raw->exec())
                return qint64(-1);
            if (raw->next())
                sum += readRow(*raw, width);
            raw->finish();   // a statement left open keeps the database's read lock
        }
        return sum;
    };
    return measure(QStringLiteral("seek_key"), ours, plain);
}

bool EngineMeasures::seekPrefix()
{
    // Each name is typed letter by letter; every letter seeks again, as a list's search does.
    QStringList prefixes;
    const QStringList& names = m_data.customerNames();
    for (int i = 0; i < kSearchedNames && i < names.size(); ++i) {
        // The index expression is upper("name"), so the typed text must be in upper case too. A
        // short name stops at its own length: "Anna" gives A, AN, ANN and ANNA.
        const QString upper = names.at(i).toUpper();
        for (int letters = 1; letters <= kTypedLetters && letters <= upper.size(); ++letters)
            prefixes << upper.left(letters);
    }
    auto table = std::make_shared<Table>(m_db, QStringLiteral("Customer"));
    if (prefixes.isEmpty() || !table->setOrder(QStringLiteral("NAME")))
        return fail(QStringLiteral("seek_prefix: no names or no tag: %1").arg(table->lastError()));
    const QString key = QStringLiteral("upper(\"name\") ") + collate();
    // The key expression is selected as an extra last column, so it sits at position width, just
    // after those of columns(). The same expression must serve the comparison and the ordering, or
    // the first row would not be the nearest key.
    auto raw = prepare(QStringLiteral("SELECT %1, %2 FROM \"Customer\" WHERE \"_deleted\" = 0 AND %2 >= ? "
                                      "ORDER BY %2, \"_recno\" LIMIT 1")
                           .arg(columns(QStringLiteral("Customer")), key));
    if (!raw)
        return false;
    const auto ours = [table, prefixes] {
        qint64 sum = 0;
        for (const QString& prefix : prefixes) {
            table->seek(Value(prefix), Table::SeekMode::Prefix);
            sum += table->recNo();
        }
        return sum;
    };
    const int width = columnCount(QStringLiteral("Customer"));
    const auto plain = [raw, prefixes, width] {
        qint64 sum = 0;
        for (const QString& prefix : prefixes) {
            raw->addBindValue(prefix);
            if (!raw->exec())
                return qint64(-1);
            // The query finds the first key not below the prefix, which need not begin with it: if
            // IVA is searched and the nearest key is IVB, nothing is added.
            if (raw->next() && raw->value(width).toString().startsWith(prefix))
                sum += readRow(*raw, width);
            raw->finish();
        }
        return sum;
    };
    return measure(QStringLiteral("seek_prefix"), ours, plain);
}

bool EngineMeasures::skipIndex()
{
    // The first row is reached by goTop() and not by a skip, hence the 1 taken off: 5000 visible
    // rows allow 4999 steps, 20000 are cut to 10000. One row or none leaves no step and fails
    // below.
    const qint64 steps = qMin(kSkippedRows, visibleRows(QStringLiteral("InvData")) - 1);
    auto table = std::make_shared<Table>(m_db, QStringLiteral("InvData"));
    if (steps <= 0 || !table->setOrder(QStringLiteral("DOCID")))
        return fail(QStringLiteral("skip_index: no rows or no tag: %1").arg(table->lastError()));
    const QString select =
        QStringLiteral("SELECT %1 FROM \"InvData\" WHERE \"_deleted\" = 0").arg(columns(QStringLiteral("InvData")));
    const QString order = QStringLiteral(" ORDER BY \"docid\", \"_recno\" LIMIT 1");
    auto top = prepare(select + order);
    // Comparing the pair moves on inside a group of equal docid values: after (7, 12) comes (7,
    // 15), and only then docid 8. With docid alone, the remaining rows of a group would be
    // skipped.
    auto next = prepare(select + QStringLiteral(" AND (\"docid\", \"_recno\") > (?, ?)") + order);
    if (!top || !next)
        return false;
    const auto ours = [table, steps] {
        qint64 sum = 0;
        // Goes back to the first row, since an earlier run leaves the work area further down. That
        // row's number is not added to the sum on either side.
        if (!table->goTop())
            return qint64(-1);
        for (qint64 i = 0; i < steps; ++i) {
            if (!table->skip(1))
                return qint64(-1);
            sum += table->recNo();
        }
        return sum;
    };
    // Position in the select list, not in the schema: a field with index 3 is read from column 5.
    const int docid = 2 + m_db.schema(QStringLiteral("InvData"))->indexOf(QStringLiteral("docid"));
    const int width = columnCount(QStringLiteral("InvData"));
    const auto plain = [top, next, steps, docid, width] {
        qint64 sum = 0;
        if (!top->exec() || !top->next())
            return qint64(-1);
        QVariant key = top->value(docid);
        qint64 recno = readRow(*top, width);
        top->finish();
        for (qint64 i = 0; i < steps; ++i) {
            next->addBindValue(key);
            next->addBindValue(recno);
            if (!next->exec() || !next->next())
                return qint64(-1);
            // Key and record number are copied out before finish() closes the row, as they are the
            // bound values of the next step.
            key = next->value(docid);
            recno = readRow(*next, width);
            next->finish();
            sum += recno;
        }
        return sum;
    };
    return measure(QStringLiteral("skip_index"), ours, plain);
}

bool EngineMeasures::newNumber(const QString& name, const QString& table)
{
    auto work = std::make_shared<Table>(m_db, table);
    // There is no condition on _deleted, so the batch of a row marked deleted still counts towards
    // the highest number.
    auto raw = prepare(QStringLiteral("SELECT MAX(\"batch\") FROM %1").arg(SqlBackend::quote(table)));
    if (!raw)
        return false;
    const auto ours = [work] {
        qint64 sum = 0;
        for (int i = 0; i < kMaxQueries; ++i)
            sum += work->max(QStringLiteral("batch"), true).toInt() + 1;
        return sum;
    };
    const auto plain = [raw] {
        qint64 sum = 0;
        for (int i = 0; i < kMaxQueries; ++i) {
            if (!raw->exec() || !raw->next())
                return qint64(-1);
            // With a highest batch of 41 each round adds 42. On an empty table MAX gives one row
            // holding NULL, which reads as 0 and makes the first number 1.
            sum += raw->value(0).toLongLong() + 1;
            raw->finish();
        }
        return sum;
    };
    return measure(name, ours, plain);
}

bool EngineMeasures::lockRoundTrip()
{
    // The save of a document: its table locked, a transaction, the row written through
    // the work area, commit, unlock.
    const QString table = QStringLiteral("Customer");
    auto work = std::make_shared<Table>(m_db, table);
    if (!work->goTop())
        return fail(QStringLiteral("lock_txn: no customer: %1").arg(work->lastError()));
    // The plain update addresses this record by number, while the work area simply stays on it, so
    // the two sides write to the same row.
    const qint64 recno = work->recNo();
    const bool sqlite = m_db.kind() == SqlBackend::Kind::SQLite;
    // The key comes from the engine's own lock manager, so the plain lock is taken under the name
    // the engine uses for this table.
    auto rawLock = std::make_shared<RawLock>(m_db.connection(), m_bench.folder(), m_db.locks().tableKey(table));
    auto rawUpdate = prepare(QStringLiteral("UPDATE \"Customer\" SET \"saldo\" = ? WHERE \"_recno\" = ?"));
    // The work area shows the row as written, so plain code reads it back as well.
    auto rawRead = prepare(QStringLiteral("SELECT %1 FROM \"Customer\" WHERE \"_recno\" = ?").arg(columns(table)));
    const int width = columnCount(table);
    // PostgreSQL prepares no transaction control; SQLite keeps even that prepared.
    auto begin = sqlite ? prepare(QStringLiteral("BEGIN IMMEDIATE")) : std::make_shared<QSqlQuery>(m_db.connection());
    auto commit = sqlite ? prepare(QStringLiteral("COMMIT")) : std::make_shared<QSqlQuery>(m_db.connection());
    if (!rawUpdate || !rawRead || !begin || !commit)
        return false;
    const auto control = [sqlite](QSqlQuery& query, const QString& text) {
        // On SQLite the text is ignored and the prepared statement runs; elsewhere the text is
        // sent each time.
        return sqlite ? query.exec() : query.exec(text);
    };
    Database* db = &m_db;
    const auto ours = [db, work, table] {
        qint64 done = 0;
        for (int i = 0; i < kRoundTrips; ++i) {
            if (!db->lockTable(table))
                return qint64(-1);
            const bool ok = db->begin_transaction()
                && work->replace(QStringLiteral("saldo"), Value(Currency::fromRaw(i * 100)))
                && db->commit_transaction();
            db->unlockTable(table);
            // Counts the passes that went through, so a complete run returns 50.
            done += ok ? 1 : 0;
        }
        return done;
    };
    const auto reread = [rawRead, recno, width] {
        rawRead->addBindValue(recno);
        const bool ok = rawRead->exec() && rawRead->next() && readRow(*rawRead, width) == recno;
        // Closes the read before the caller commits; on SQLite an open one would hold its read
        // lock beyond the COMMIT.
        rawRead->finish();
        return ok;
    };
    const auto plain = [rawLock, rawUpdate, reread, begin, commit, control, recno] {
        qint64 done = 0;
        for (int i = 0; i < kRoundTrips; ++i) {
            if (!rawLock->lock())
                return qint64(-1);
            // Values are bound by position, so the amount must come before the record number, as
            // in the statement.
            rawUpdate->addBindValue(qint64(i * 100));
            rawUpdate->addBindValue(recno);
            const bool ok = control(*begin, QStringLiteral("BEGIN")) && rawUpdate->exec() && reread()
                && control(*commit, QStringLiteral("COMMIT"));
            rawLock->unlock();
            done += ok ? 1 : 0;
        }
        return done;
    };
    return measure(QStringLiteral("lock_txn"), ours, plain);
}
