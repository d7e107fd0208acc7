/*
 * Times document operations of the engine against hand-written SQL that must reach the same
 * checksum. open() sets up the interface, user, work areas, document and shared raw statements.
 * runAll() then keeps a fixed order, because load() reads back the documents whose keys save()
 * left in m_saved and m_rawSaved. Each measure builds one function that calls Document or
 * TradeRules and one that runs prepared queries, and passes both to measure(), which prints a line
 * or records the error.
 */
#include "documentmeasures.h"

#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/tempcursor.h"

#include <QSqlError>
#include <QTextStream>

namespace {

constexpr int kCalls = 100;   // aggregates asked per round
// Lies after kBound, so the invoices saved by the benchmark itself stay out of the customer and
// item balances.
const QDate kDocumentDate(2024, 6, 1);
// Exclusive end of both balances. It is day 1277 of the 1825 over which documents are generated,
// so about 70 % of them fall before it.
const QDate kBound(2023, 7, 1);

QString q(const char* name) { return SqlBackend::quote(QString::fromLatin1(name)); }

// A count of 3 gives "?, ?, ?".
QString placeholders(int count) { return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")); }

QString quotedList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << SqlBackend::quote(column);
    return quoted.join(QStringLiteral(", "));
}

}   // namespace

DocumentMeasures::DocumentMeasures(BenchDatabase& bench, const DataGenerator& data, const QString& prefix, int repeat)
    : m_bench(bench), m_db(bench.db()), m_data(data), m_prefix(prefix), m_repeat(repeat)
{
}

// The document goes first, while the work areas and the interface it was made under are still in
// place. Both singletons are then cleared, since they would otherwise keep pointers to a database
// and an interface that are about to go.
DocumentMeasures::~DocumentMeasures()
{
    m_doc.reset();
    WorkAreas::instance().setDatabase(nullptr);
    UserInterface::setCurrent(nullptr);
}

// Keeps the first error, as later ones tend to follow from it, and returns false so that callers
// can fail in one statement.
bool DocumentMeasures::fail(const QString& error)
{
    if (m_error.isEmpty())
        m_error = m_prefix + QStringLiteral(": ") + error;
    return false;
}

bool DocumentMeasures::open()
{
    m_ui = std::make_unique<ScriptedInterface>();
    UserInterface::setCurrent(m_ui.get());
    // The log entries written by the raw side name this same user and machine.
    globals().userid = QStringLiteral("clerk");
    globals().usermachine = QStringLiteral("desk1");
    WorkAreas& areas = WorkAreas::instance();
    areas.setDatabase(&m_db);
    for (const char* table : {"Invoice", "InvData", "Grant"}) {
        if (!areas.open(QString::fromLatin1(table)))
            return fail(QStringLiteral("cannot open %1").arg(QString::fromLatin1(table)));
    }
    m_doc.reset(BaseClass::make<BenchInvoice>());
    if (!m_doc || !m_doc->lines)
        return fail(QStringLiteral("the invoice type refused to start"));
    return prepareRaw();
}

bool DocumentMeasures::runAll()
{
    return open() && save(20) && save(200) && load(20) && load(200) && remove(20) && remove(200) && customerBalance()
        && itemBalance() && batchSales() && newBatch() && newNumber();
}

bool DocumentMeasures::measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw,
                               const Measurement::Setup& oursSetup, const Measurement::Setup& rawSetup)
{
    Measurement measurement(m_prefix + QChar('.') + name, m_repeat);
    // A function that failed has usually told why through fail(), and that reason is preferred;
    // the measurement itself knows only that the checksums did not match.
    if (!measurement.run(ours, raw, oursSetup, rawSetup))
        return fail(m_error.isEmpty() ? measurement.error() : m_error);
    QTextStream(stdout) << measurement.line() << Qt::endl;
    return true;
}

// ---- the invoice ----------------------------------------------------------------------

Record DocumentMeasures::header() const
{
    const QStringList& customers = m_data.customerKeys();
    // The sums are those of 200 lines at 300 with 50 of VAT each: 60000 and 10000. The 20-line
    // invoice carries the same header.
    return {{QStringLiteral("custid"), Value(customers.value(0))},
            {QStringLiteral("name"), Value(m_data.customerNames().value(0))},
            {QStringLiteral("ownerid"), Value(m_data.owners().value(0))},
            {QStringLiteral("number"), Value(qint64(1))},
            {QStringLiteral("date"), Value(kDocumentDate)},
            {QStringLiteral("doctype"), Value(2)},
            {QStringLiteral("cashtype"), Value(1)},
            {QStringLiteral("pricetype"), Value(1)},
            {QStringLiteral("total"), Value(Currency::fromInt(60000))},
            {QStringLiteral("ndssum"), Value(Currency::fromInt(10000))},
            {QStringLiteral("taxsum"), Value(Currency())}};
}

QList<Record> DocumentMeasures::lineRecords(int lines) const
{
    QList<Record> records;
    for (int i = 0; i < lines; ++i) {
        // The figures of a line agree: 3 at 100 make 300, of which 50 is VAT and 250 cost. Line i
        // takes item and batch i + 1, the item starting over after 5000.
        records.append({{QStringLiteral("itemid"), Value(DataGenerator::key(i % DataGenerator::items() + 1))},
                        {QStringLiteral("batch"), Value(qint64(i + 1))},
                        {QStringLiteral("amount"), Value(Currency::fromInt(3))},
                        {QStringLiteral("amount2"), Value(Currency::fromInt(3))},
                        {QStringLiteral("price"), Value(Currency::fromInt(100))},
                        {QStringLiteral("summa"), Value(Currency::fromInt(300))},
                        {QStringLiteral("ndssum"), Value(Currency::fromInt(50))},
                        {QStringLiteral("cost"), Value(Currency::fromInt(250))}});
    }
    return records;
}

bool DocumentMeasures::fillDocument(int lines)
{
    // Create() comes before the fields and lines are set. save() runs this function as untimed
    // setup, so that only Save() itself is on the clock.
    if (!m_doc->Create())
        return fail(QStringLiteral("Create refused"));
    const Record fields = header();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        m_doc->setField(it.key(), it.value());
    return m_doc->lines->setLines(lineRecords(lines)) || fail(QStringLiteral("cannot fill the working cursor"));
}

// Fills and saves in one call for remove(), where saving is mere preparation. An empty result
// means failure, with the reason already in m_error.
QString DocumentMeasures::saveOurs(int lines)
{
    if (!fillDocument(lines))
        return QString();
    if (!m_doc->Save()) {
        // Save() returns no text of its own, so the last message shown through the scripted
        // interface serves as the reason.
        fail(QStringLiteral("Save refused: %1")
                 .arg(m_ui->messages().isEmpty() ? QString() : m_ui->messages().last().text));
        return QString();
    }
    return m_doc->field(QStringLiteral("docid")).toText();
}

// ---- plain SQL ------------------------------------------------------------------------

std::shared_ptr<QSqlQuery> DocumentMeasures::prepare(const QString& sql)
{
    // Shared because the measures capture their queries by value and std::function needs a
    // callable that can be copied.
    auto query = std::make_shared<QSqlQuery>(m_db.connection());
    // Set before prepare(), as Qt asks. Results are read once from front to back, so no rows need
    // to be cached.
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        fail(QStringLiteral("cannot prepare %1: %2").arg(sql, query->lastError().text()));
        return nullptr;
    }
    return query;
}

QVariant DocumentMeasures::dateParam(const QDate& date) const
{
    // SQLite keeps dates as ISO text; the server has a date type.
    return m_db.kind() == SqlBackend::Kind::SQLite ? QVariant(date.toString(Qt::ISODate)) : QVariant(date);
}

bool DocumentMeasures::prepareRaw()
{
    const bool sqlite = m_db.kind() == SqlBackend::Kind::SQLite;
    // The keys come from the engine's own lock object, so both sides name a table's lock by the
    // same number.
    m_headerLock = std::make_unique<RawLock>(m_db.connection(), m_bench.folder(),
                                             m_db.locks().tableKey(QStringLiteral("Invoice")));
    m_linesLock = std::make_unique<RawLock>(m_db.connection(), m_bench.folder(),
                                            m_db.locks().tableKey(QStringLiteral("InvData")));
    // PostgreSQL prepares no transaction control; SQLite keeps even that prepared.
    m_begin = sqlite ? prepare(QStringLiteral("BEGIN IMMEDIATE")) : std::make_shared<QSqlQuery>(m_db.connection());
    m_commit = sqlite ? prepare(QStringLiteral("COMMIT")) : std::make_shared<QSqlQuery>(m_db.connection());
    // The column lists are taken from sample records, so rawSave() can walk them and bind each
    // value by name in the order of the SQL.
    m_headerColumns = QStringList {"docid", "log", "timestamp"} + header().keys();
    m_lineColumns = QStringList {"docid"} + lineRecords(1).value(0).keys();
    m_keyTaken = prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(q("Invoice"), q("docid")));
    m_insertHeader = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(q("Invoice"), quotedList(m_headerColumns), placeholders(m_headerColumns.size())));
    // An empty docid marks a freed line. MIN over no rows still answers one row, holding NULL, so
    // next() succeeds even when nothing is free.
    m_freeRow = prepare(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = '' AND %4 = 0")
                            .arg(q("_recno"), q("InvData"), q("docid"), q("_deleted")));
    m_insertLine = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(q("InvData"), quotedList(m_lineColumns), placeholders(m_lineColumns.size())));
    // A null pointer means that prepare() failed and has recorded why.
    return m_begin && m_commit && m_keyTaken && m_insertHeader && m_freeRow && m_insertLine;
}

// BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so a busy
// database shows up here and not halfway through the lines.
bool DocumentMeasures::rawBegin()
{
    if (m_db.kind() == SqlBackend::Kind::SQLite ? m_begin->exec() : m_begin->exec(QStringLiteral("BEGIN")))
        return true;
    return fail(QStringLiteral("raw BEGIN: %1").arg(m_begin->lastError().text()));
}

bool DocumentMeasures::rawCommit()
{
    if (m_db.kind() == SqlBackend::Kind::SQLite ? m_commit->exec() : m_commit->exec(QStringLiteral("COMMIT")))
        return true;
    return fail(QStringLiteral("raw COMMIT: %1").arg(m_commit->lastError().text()));
}

// Takes Invoice before InvData and gives the first back when the second is refused, so a false
// result leaves neither lock held.
bool DocumentMeasures::rawLock()
{
    if (!m_headerLock->lock())
        return fail(QStringLiteral("raw lock of Invoice refused"));
    if (m_linesLock->lock())
        return true;
    m_headerLock->unlock();
    return fail(QStringLiteral("raw lock of InvData refused"));
}

void DocumentMeasures::rawUnlock()
{
    m_linesLock->unlock();
    m_headerLock->unlock();
}

// A new invoice written by hand: both tables locked, one transaction, a key checked for
// repeats, the header and each line inserted once.
qint64 DocumentMeasures::rawSave(const QString& docid, int lines)
{
    if (!rawLock())
        return -1;
    if (!rawBegin()) {
        rawUnlock();
        return -1;
    }
    // Common way out once the transaction is open: record the error, roll back, then unlock. The
    // locks are released last so that they outlast the transaction they guard.
    const auto abandon = [this](QSqlQuery& query) {
        fail(QStringLiteral("raw save: %1").arg(query.lastError().text()));
        m_db.connection().exec(QStringLiteral("ROLLBACK"));
        rawUnlock();
        return qint64(-1);
    };
    m_keyTaken->addBindValue(docid);
    // A count other than 0 means the key is in use, which abandons the save like an error does.
    if (!m_keyTaken->exec() || !m_keyTaken->next() || m_keyTaken->value(0).toLongLong() != 0)
        return abandon(*m_keyTaken);
    // Ends the SELECT, which would otherwise stay active while the transaction goes on to write
    // and commit.
    m_keyTaken->finish();
    const Database& db = m_db;
    const TableSchema* headerSchema = db.schema(QStringLiteral("Invoice"));
    const TableSchema* linesSchema = db.schema(QStringLiteral("InvData"));
    Record fields = header();
    fields.insert(QStringLiteral("docid"), Value(docid));
    fields.insert(QStringLiteral("log"), Value::memo(QStringLiteral("CREATE;clerk;desk1;2024-06-01 10:00:00")));
    fields.insert(QStringLiteral("timestamp"), Value(QDateTime::currentDateTime()));
    // Each value is encoded by the schema of its field, so the raw side stores the same form as
    // the backend expects. This conversion is part of the timed work.
    for (const QString& column : std::as_const(m_headerColumns))
        m_insertHeader->addBindValue(m_db.backend().encode(fields.value(column), *headerSchema->field(column)));
    if (!m_insertHeader->exec())
        return abandon(*m_insertHeader);
    // Rows freed by earlier saves are looked for, as the program reuses them.
    if (!m_freeRow->exec() || !m_freeRow->next())
        return abandon(*m_freeRow);
    m_freeRow->finish();
    // Taken by value, since docid is added to the line before it is bound. The same prepared
    // INSERT runs once per line.
    for (Record line : lineRecords(lines)) {
        line.insert(QStringLiteral("docid"), Value(docid));
        for (const QString& column : std::as_const(m_lineColumns))
            m_insertLine->addBindValue(m_db.backend().encode(line.value(column), *linesSchema->field(column)));
        if (!m_insertLine->exec())
            return abandon(*m_insertLine);
    }
    const bool committed = rawCommit();
    rawUnlock();
    // The number of lines is the checksum that save() compares and the success value that remove()
    // expects.
    return committed ? lines : -1;
}

// ---- measures -------------------------------------------------------------------------

bool DocumentMeasures::save(int lines)
{
    const auto ours = [this, lines] {
        if (!m_doc->Save())
            return qint64(-1);
        // Overwritten in every round, so load() later reads the document of the last one.
        m_saved[lines] = m_doc->field(QStringLiteral("docid")).toText();
        return qint64(lines);
    };
    const auto raw = [this, lines] {
        // The first key is _R00000001, ten characters like the generated keys, which do not come
        // near the letter R in that place. remove() advances the same counter, so no raw key is
        // used twice.
        const QString docid = QStringLiteral("_R%1").arg(++m_rawKeys, 8, 10, QChar('0'));
        const qint64 done = rawSave(docid, lines);
        m_rawSaved[lines] = docid;
        return done;
    };
    return measure(QStringLiteral("save_%1").arg(lines), ours, raw, [this, lines] { return fillDocument(lines); });
}

bool DocumentMeasures::load(int lines)
{
    // save() must have run with the same number of lines; otherwise both keys are empty and
    // neither side finds its document.
    const QString docid = m_saved.value(lines);
    const QString rawDocid = m_rawSaved.value(lines);
    const auto ours = [this, docid] {
        Table* invoices = m_doc->table();
        // Load() is given no key, so the table is first positioned on the wanted document.
        if (!invoices->locate({{QStringLiteral("docid"), Value(docid)}}) || !m_doc->Load())
            return qint64(-1);
        return m_doc->lines->cursor()->recCount();
    };
    // Plain code reads the header and the lines and keeps the lines in a private table
    // of its own, as the working cursor does.
    Database& own = TempCursor::privateDatabase();
    QStringList columns;
    for (const FieldSchema& field : m_db.schema(QStringLiteral("InvData"))->fields())
        columns << field.name();
    // load() runs for 20 and again for 200 lines over the same private database, so the second
    // call meets an existing table.
    if (!own.run(QStringLiteral("CREATE TABLE IF NOT EXISTS \"_rawlines\" (%1)").arg(quotedList(columns))))
        return fail(own.lastError());
    auto readHeader = prepare(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = 0").arg(q("Invoice"), q("docid"), q("_deleted")));
    // The columns are named in schema order, the same order in which the private INSERT takes
    // them, so the copy can go by position.
    auto readLines = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 0 ORDER BY %5")
                                 .arg(quotedList(columns), q("InvData"), q("docid"), q("_deleted"), q("_recno")));
    // These two work on the private database and so are prepared on its connection, not through
    // prepare(), which uses the measured one.
    auto clear = std::make_shared<QSqlQuery>(own.connection());
    auto keep = std::make_shared<QSqlQuery>(own.connection());
    // If prepare() failed before this, its more exact message stands, because fail() keeps the
    // first.
    if (!readHeader || !readLines || !clear->prepare(QStringLiteral("DELETE FROM \"_rawlines\""))
        || !keep->prepare(QStringLiteral("INSERT INTO \"_rawlines\" (%1) VALUES (%2)")
                              .arg(quotedList(columns), placeholders(columns.size()))))
        return fail(QStringLiteral("cannot prepare the raw load"));
    const int width = int(columns.size());
    const auto raw = [rawDocid, readHeader, readLines, clear, keep, width] {
        readHeader->addBindValue(rawDocid);
        if (!readHeader->exec() || !readHeader->next())
            return qint64(-1);
        readHeader->finish();
        // Emptied in each round, or the lines of earlier rounds would pile up and slow the later
        // ones.
        if (!clear->exec())
            return qint64(-1);
        readLines->addBindValue(rawDocid);
        if (!readLines->exec())
            return qint64(-1);
        qint64 count = 0;
        while (readLines->next()) {
            for (int i = 0; i < width; ++i)
                keep->addBindValue(readLines->value(i));
            if (!keep->exec())
                return qint64(-1);
            ++count;
        }
        return count;
    };
    return measure(QStringLiteral("load_%1").arg(lines), ours, raw);
}

bool DocumentMeasures::remove(int lines)
{
    // A deletion uses up its document, so each round saves a new one in the untimed setup. The
    // shared string carries that document's key from the setup to the work, which are separate
    // functions.
    auto docid = std::make_shared<QString>();
    auto rawDocid = std::make_shared<QString>();
    const auto oursSetup = [this, lines, docid] {
        *docid = saveOurs(lines);
        return !docid->isEmpty();
    };
    const auto rawSetup = [this, lines, rawDocid] {
        *rawDocid = QStringLiteral("_R%1").arg(++m_rawKeys, 8, 10, QChar('0'));
        return rawSave(*rawDocid, lines) == lines;
    };
    const auto ours = [this, lines, docid] {
        // The answer is given ahead of the call, as nobody is there to confirm the deletion.
        m_ui->answer(UserInterface::Yes);
        return m_doc->Delete(Value(*docid)) ? qint64(lines) : qint64(-1);
    };
    // The log is read together with the record number because the deletion appends its own entry
    // to the old text.
    auto readHeader = prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = 0")
                                  .arg(q("_recno"), q("log"), q("Invoice"), q("docid"), q("_deleted")));
    // The second use of %2 tests the flag that the first one sets, so lines already deleted are
    // not counted among the affected rows.
    auto deleteLines = prepare(
        QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ? AND %2 = 0").arg(q("InvData"), q("_deleted"), q("docid")));
    auto deleteHeader = prepare(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = 1 WHERE %4 = ?")
                                    .arg(q("Invoice"), q("log"), q("_deleted"), q("_recno")));
    if (!readHeader || !deleteLines || !deleteHeader)
        return false;
    const auto raw = [this, rawDocid, readHeader, deleteLines, deleteHeader] {
        if (!rawLock())
            return qint64(-1);
        if (!rawBegin()) {
            rawUnlock();
            return qint64(-1);
        }
        // Stays -1 until all three statements have succeeded, so a header that is not found ends
        // in the rollback below.
        qint64 done = -1;
        readHeader->addBindValue(*rawDocid);
        if (readHeader->exec() && readHeader->next()) {
            const qint64 recno = readHeader->value(0).toLongLong();
            const QString log =
                readHeader->value(1).toString() + QStringLiteral("\r\nDELETE;clerk;desk1;2024-06-01 10:00:00");
            // recno and log were copied out first, since finish() discards the row they came from.
            readHeader->finish();
            deleteLines->addBindValue(*rawDocid);
            deleteHeader->addBindValue(log);
            deleteHeader->addBindValue(recno);
            if (deleteLines->exec()) {
                // The rows really changed become the checksum, so deleting 19 of 20 lines shows as
                // a disagreement with ours.
                const qint64 deleted = deleteLines->numRowsAffected();
                done = deleteHeader->exec() ? deleted : -1;
            }
        }
        // A failed commit also goes through ROLLBACK, so that the connection is not left inside a
        // transaction when the next round begins.
        if (done < 0 || !rawCommit()) {
            m_db.connection().exec(QStringLiteral("ROLLBACK"));
            done = -1;
        }
        rawUnlock();
        return done;
    };
    return measure(QStringLiteral("delete_%1").arg(lines), ours, raw, oursSetup, rawSetup);
}

bool DocumentMeasures::customerBalance()
{
    const QStringList keys = m_data.customerKeys().mid(0, kCalls);
    const auto ours = [this, keys] {
        // Built inside the work, so the cost of making the rules object is timed along with its
        // 100 calls.
        TradeRules rules(m_db);
        qint64 sum = 0;
        // Absolute values are added on both sides, so that balances of opposite sign cannot cancel
        // out and hide a difference.
        for (const QString& key : keys)
            sum += rules.GetCustomerBalance(key, kBound).abs().raw();
        return sum;
    };
    // Makes one subquery with two placeholders, customer and then date. Undated documents count;
    // archived and deleted ones do not. The last argument lets Supply add a condition of its own.
    const auto total = [](const char* table, const char* extra) {
        return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND (%4 IS NULL OR %4 < ?) "
                              "AND %5 = 0 AND %6 = 0%7)")
            .arg(q("total"), q(table), q("custid"), q("date"), q("archive"), q("_deleted"), QString::fromLatin1(extra));
    };
    // Opening balance less supplies, plus invoices, less orders, plus payments: 100 - 30 + 50 - 20
    // + 10 = 110. Every part falls back to 0 when it finds no rows. The cast makes the result an
    // integer on both backends, because PostgreSQL sums bigint values as numeric.
    auto query = prepare(
        QStringLiteral("SELECT CAST(COALESCE((SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 0 ORDER BY %5 LIMIT 1), 0) "
                       "- %6 + %7 - %8 + %9 AS BIGINT)")
            .arg(q("saldo"), q("Customer"), q("custid"), q("_deleted"), q("_recno"),
                 total("Supply", " AND \"doctype\" <> 1"), total("Invoice", ""), total("Order", ""),
                 total("Payment", "")));
    if (!query)
        return false;
    const QVariant bound = dateParam(kBound);
    const auto raw = [query, keys, bound] {
        qint64 sum = 0;
        for (const QString& key : keys) {
            // Bindings follow the text of the query: the key for the opening balance, then key and
            // date for each of the four totals, nine in all.
            query->addBindValue(key);
            for (int i = 0; i < 4; ++i) {
                query->addBindValue(key);
                query->addBindValue(bound);
            }
            if (!query->exec() || !query->next())
                return qint64(-1);
            sum += qAbs(query->value(0).toLongLong());
            query->finish();
        }
        return sum;
    };
    return measure(QStringLiteral("customer_balance"), ours, raw);
}

bool DocumentMeasures::itemBalance()
{
    QStringList items;
    // Steps of 37 give items 1, 38, 75 and so on up to 3664, all different and spread over most of
    // the 5000.
    for (int i = 0; i < kCalls; ++i)
        items << DataGenerator::key(qint64(i) * 37 % DataGenerator::items() + 1);
    const auto ours = [this, items] {
        TradeRules rules(m_db);
        qint64 sum = 0;
        for (const QString& item : items)
            sum += rules.GetItemBalance(item, kBound).abs().raw();
        return sum;
    };
    // Adds up the lines of one item whose header counts: neither of the two is deleted, the header
    // is not archived, is undated or dated before the bound, and is not of the excluded type.
    const auto moved = [](const char* lines, const char* header, int excluded) {
        // The first arg() fills %1 to %8 together. Each later one fills the lowest marker still
        // left, %9 and then %10, so their order must stay.
        return QStringLiteral("(SELECT COALESCE(SUM(d.%1), 0) FROM %2 d JOIN %3 h ON h.%4 = d.%4 WHERE d.%5 = ? "
                              "AND d.%6 = 0 AND h.%6 = 0 AND (h.%7 IS NULL OR h.%7 < ?) AND h.%8 <> %9 AND h.%10 = 0)")
            .arg(q("amount"), q(lines), q(header), q("docid"), q("itemid"), q("_deleted"), q("date"), q("doctype"))
            .arg(excluded)
            .arg(q("archive"));
    };
    // What came in less what went out. The excluded types, 4 for Supply and 5 for Invoice, have to
    // match what GetItemBalance() leaves out, or the checksums part.
    auto query = prepare(QStringLiteral("SELECT CAST(%1 - %2 AS BIGINT)")
                             .arg(moved("SupData", "Supply", 4), moved("InvData", "Invoice", 5)));
    if (!query)
        return false;
    const QVariant bound = dateParam(kBound);
    const auto raw = [query, items, bound] {
        qint64 sum = 0;
        for (const QString& item : items) {
            // One pair of item and date for the supply subquery and one for the invoice subquery.
            for (int i = 0; i < 2; ++i) {
                query->addBindValue(item);
                query->addBindValue(bound);
            }
            if (!query->exec() || !query->next())
                return qint64(-1);
            sum += qAbs(query->value(0).toLongLong());
            query->finish();
        }
        return sum;
    };
    return measure(QStringLiteral("item_balance"), ours, raw);
}

bool DocumentMeasures::batchSales()
{
    QList<qint64> batches;
    // With 100000 supply lines this gives 1, 7920, 15839 and so on, wrapping at i = 13 to 2948, so
    // the batches are scattered over those generated. generate() makes at least one supply line,
    // without which the modulo would divide by zero.
    for (int i = 0; i < kCalls; ++i)
        batches << qint64(i) * 7919 % m_data.supplyLines() + 1;
    const auto ours = [this, batches] {
        TradeRules rules(m_db);
        qint64 sum = 0;
        for (qint64 batch : batches)
            sum += rules.GetBatchSales(batch).abs().raw();
        return sum;
    };
    // Unlike the balances, this sum has no date limit and no condition on the type, so lines of
    // invoices saved earlier in the run count as well, equally for both sides.
    auto query =
        prepare(QStringLiteral("SELECT CAST(COALESCE(SUM(d.%1), 0) AS BIGINT) FROM %2 d JOIN %3 h ON h.%4 = "
                               "d.%4 WHERE d.%5 = ? AND d.%6 = 0 AND h.%6 = 0 AND h.%7 = 0")
                    .arg(q("amount"), q("InvData"), q("Invoice"), q("docid"), q("batch"), q("_deleted"), q("archive")));
    if (!query)
        return false;
    const auto raw = [query, batches] {
        qint64 sum = 0;
        for (qint64 batch : batches) {
            query->addBindValue(batch);
            if (!query->exec() || !query->next())
                return qint64(-1);
            sum += qAbs(query->value(0).toLongLong());
            query->finish();
        }
        return sum;
    };
    return measure(QStringLiteral("batch_sales"), ours, raw);
}

// Each call draws a number never given before; the checksum counts the draws that rose.
bool DocumentMeasures::newBatch()
{
    const auto ours = [this] {
        TradeRules rules(m_db);
        qint64 rising = 0;
        qint64 last = 0;
        for (int i = 0; i < kCalls; ++i) {
            const qint64 drawn = rules.NewBatch();
            // The sides draw in turn, so their numbers cannot be equal and are not compared.
            // Counting from 0, a hundred rising draws give 100 on each side.
            rising += drawn > last ? 1 : 0;
            last = drawn;
        }
        return rising;
    };
    // The first draw inserts the highest batch plus 1. Later ones take the larger of that and the
    // counter plus 1: a counter of 500 with a highest batch of 480 gives 501, while a highest
    // batch of 900 gives 901. Deleted lines count towards the maximum, so their batches are not
    // given out again.
    auto query = prepare(QStringLiteral("INSERT INTO _counters (name, number) VALUES ('batch', "
                                        "(SELECT COALESCE(MAX(%1), 0) FROM %2) + 1) ON CONFLICT (name) DO UPDATE SET "
                                        "number = CASE WHEN _counters.number + 1 > excluded.number THEN "
                                        "_counters.number + 1 ELSE excluded.number END RETURNING number")
                             .arg(q("batch"), q("SupData")));
    if (!query)
        return false;
    const auto raw = [query] {
        qint64 rising = 0;
        qint64 last = 0;
        for (int i = 0; i < kCalls; ++i) {
            if (!query->exec() || !query->next())
                return qint64(-1);
            const qint64 drawn = query->value(0).toLongLong();
            rising += drawn > last ? 1 : 0;
            last = drawn;
            query->finish();
        }
        return rising;
    };
    return measure(QStringLiteral("new_batch"), ours, raw);
}

bool DocumentMeasures::newNumber()
{
    // The owners' numbers of every generated year and of the year the bench saves in.
    QList<QPair<QString, QDate>> asked;
    const QStringList owners = m_data.owners();
    // Three owners and five years have no common factor, so the 100 calls go through all fifteen
    // pairs of owner and year, several times each.
    for (int i = 0; i < kCalls; ++i)
        asked.append({owners.at(i % owners.size()), QDate(2020 + i % 5, 1 + i % 12, 1)});
    const auto ours = [this, asked] {
        TradeRules rules(m_db);
        qint64 sum = 0;
        for (const auto& [owner, date] : asked)
            sum += rules.GetNewDocumentNumber(
                QStringLiteral("Invoice"),
                {{QStringLiteral("ownerid"), Value(owner)}, {QStringLiteral("date"), Value(date)}});
        return sum;
    };
    // The last number of the owner's year, read backwards through the owner-year-number index.
    const QString year = QStringLiteral("(COALESCE(%1, 0))").arg(m_db.backend().yearOf(q("date")));
    // Invoices numbered 0 and deleted ones are passed over, so the single row returned holds the
    // highest number in use for that owner and year.
    auto query = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %1 <> 0 AND %5 = 0 "
                                        "ORDER BY %1 DESC LIMIT 1")
                             .arg(q("number"), q("Invoice"), q("ownerid"), year, q("_deleted")));
    if (!query)
        return false;
    // Built once outside the timed work, each entry in the order of the placeholders: owner, then
    // year.
    QList<QVariantList> params;
    for (const auto& [owner, date] : asked)
        params.append({owner, date.year()});
    const auto raw = [query, params] {
        qint64 sum = 0;
        for (const QVariantList& each : params) {
            for (const QVariant& value : each)
                query->addBindValue(value);
            // An owner and year without a numbered invoice returns no row and fails the measure,
            // so the generated data must hold one for each pair asked.
            if (!query->exec() || !query->next())
                return qint64(-1);
            // The number to give next is one above the last: after 412 comes 413. The sum of these
            // must equal that of GetNewDocumentNumber().
            sum += query->value(0).toLongLong() + 1;
            query->finish();
        }
        return sum;
    };
    return measure(QStringLiteral("new_number"), ours, raw);
}
