/*
 * Times building the data entry rows, showing them in a window and saving an invoice, each against
 * plain SQL doing the matching work. The constructor puts the interface, windows and database in
 * place before it makes the one invoice that all measures reuse. Our saves and the raw ones draw
 * document numbers and batches from the same two counters, so neither side meets a number or batch
 * the other has used. Each timed side answers its number of rows or lines, or -1 on a failure.
 */
#include "trademeasures.h"

#include "measurement.h"
#include "stockdata.h"

#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/baseclass.h"
#include "documents/documentwindows.h"
#include "engine/tempcursor.h"
#include "trade/datainvin.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"
#include "ui/documents/dataentryview.h"
#include "ui/documents/dataentrywindows.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int kInvoiceLines = 20;
// Multiplies the repeat count for saves only: a repeat of 5 gives 100 rounds.
constexpr int kSaveRoundsPerRepeat = 20;
constexpr qint64 kUnit = 10000;

// Swallows error messages, so that a failing document does not stop the run with a window nobody
// answers.
class SilentWindows : public DocumentWindows {
public:
    void showErrors(const QString&) override {}
};

// A function-local static lives until the program ends, so the pointer registered as current stays
// valid for as long as it is set.
ScriptedInterface& clerk()
{
    static ScriptedInterface ui;
    return ui;
}

SilentWindows& windows()
{
    static SilentWindows w;
    return w;
}

void print(const QString& line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

}   // namespace

TradeMeasures::TradeMeasures(BenchDatabase& bench, const QString& backend, int repeat)
    : m_bench(bench), m_backend(backend), m_repeat(repeat)
{
    // Comes before the user is set, as a later reset could undo it.
    resetGlobals();
    globals().userid = QStringLiteral("bench");
    UserInterface::setCurrent(&clerk());
    DocumentWindows::setCurrent(&windows());
    WorkAreas& areas = WorkAreas::instance();
    // The database has to be known before the tables are opened, and the invoice is made once they
    // are.
    areas.setDatabase(&m_bench.db());
    for (const char* table : {"Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Grant"})
        areas.open(QString::fromLatin1(table));
    m_invoice.reset(BaseClass::make<Invoice>());
}

TradeMeasures::~TradeMeasures()
{
    // The invoice goes first, while the interface, windows and database it was made under are
    // still set.
    m_invoice.reset();
    DocumentWindows::setCurrent(nullptr);
    UserInterface::setCurrent(nullptr);
    WorkAreas::instance().setDatabase(nullptr);
}

bool TradeMeasures::fail(const QString& error)
{
    m_error = m_backend + QStringLiteral(": ") + error;
    return false;
}

bool TradeMeasures::runAll()
{
    // A constructor cannot answer a failure, so an invoice that was not made is noticed here.
    if (!m_invoice)
        return fail(QStringLiteral("the invoice document cannot be made"));
    // Saving comes last because it lowers remainders; both offer measures thus read the stock as
    // generated. The first failure skips the rest.
    return measureDataEntry() && measureEntryWindow() && measureSave();
}

QString TradeMeasures::offerSql() const
{
    // Both sort names use the one collation, since a single arg() replaces every %1. The twelve
    // selected columns must keep the order of the raw_offer table.
    const QString collate = m_bench.db().backend().collate();
    return QStringLiteral(
               "SELECT d.itemid, i.groupid, p.name, i.name, i.unit, i.\"Nds\", i.\"Price1\", d.remainder, d.batch, "
               "d.price, d.ship, i.\"Minprice\" FROM \"SupData\" d "
               "JOIN \"Item\" i ON i.itemid = d.itemid AND i._deleted = 0 "
               "JOIN \"Part\" p ON p.groupid = i.groupid AND p._deleted = 0 "
               "WHERE d._deleted = 0 AND d.remainder > 0 AND i.excluded = 0 AND i.unlimited = 0 "
               "AND d.docid IN (SELECT s.docid FROM \"Supply\" s WHERE s._deleted = 0 AND s.doctype <> 4) "
               "ORDER BY UPPER(p.name)%1, UPPER(i.name)%1, d._recno")
        .arg(collate);
}

// The offer read and kept in a local table, as the data entry needs it.
qint64 TradeMeasures::rawOffer()
{
    QSqlQuery select(m_bench.db().connection());
    select.setForwardOnly(true);
    if (!select.exec(offerSql()))
        return -1;
    QSqlDatabase local = TempCursor::privateDatabase().connection();
    QSqlQuery work(local);
    // The table of the previous round is still there, as the local database outlives the call.
    work.exec(QStringLiteral("DROP TABLE IF EXISTS raw_offer"));
    if (!work.exec(QStringLiteral("CREATE TABLE raw_offer (itemid TEXT, groupid TEXT, partname TEXT, itemname TEXT, "
                                  "unit TEXT, nds INTEGER, price INTEGER, remainder INTEGER, batch INTEGER, "
                                  "batchprice INTEGER, ship INTEGER, minprice INTEGER)")))
        return -1;
    // One transaction for all inserts spares the local database a commit per row.
    local.transaction();
    QSqlQuery insert(local);
    insert.prepare(QStringLiteral("INSERT INTO raw_offer VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    qint64 rows = 0;
    while (select.next()) {
        // The count must equal the columns of the offer and the placeholders of the insert.
        for (int c = 0; c < 12; ++c)
            insert.bindValue(c, select.value(c));
        if (!insert.exec())
            return -1;
        ++rows;
    }
    local.commit();
    // Indexes are made after the rows are in, which is cheaper than keeping them up to date on
    // each insert.
    work.exec(QStringLiteral("CREATE INDEX raw_offer_itemid ON raw_offer (itemid)"));
    work.exec(QStringLiteral("CREATE INDEX raw_offer_batch ON raw_offer (batch)"));
    return rows;
}

bool TradeMeasures::measureDataEntry()
{
    Measurement m(QStringLiteral("%1_datainvin_build_100k").arg(m_backend), m_repeat);
    // The three callables are our build, the raw offer and the making of a new invoice for the
    // entry to work on. The first two answer the rows offered.
    const bool ok = m.run(
        [&]() -> qint64 {
            DataInvIn entry(*m_invoice);
            return entry.build() ? entry.rows()->count() : -1;
        },
        [&] { return rawOffer(); }, [&] { return m_invoice->Create(); });
    if (!ok)
        return fail(m.error());
    print(m.line());
    return true;
}

// The data entry as the clerk meets it: the rows built, the window opened and painted
// once, then closed, against the raw queries of the offer.
bool TradeMeasures::measureEntryWindow()
{
    Measurement m(QStringLiteral("%1_datainvin_window_100k").arg(m_backend), m_repeat);
    const bool ok = m.run(
        [&]() -> qint64 {
            DataInvIn entry(*m_invoice);
            // Stays -1 if the window is never shown, so an entry that stops early counts as a
            // failure.
            qint64 rows = -1;
            DataInvIn::setWindow([&rows](DataInvIn& shown) {
                rows = shown.rows()->count();
                // Queued before the window opens, because a modal window holds up this code until
                // it is closed. The timer fires once the window's event loop runs, and closes it
                // in the clerk's place.
                QTimer::singleShot(0, [] {
                    // The cast gives null when no modal window is active or it is of another type,
                    // and then nothing is touched.
                    if (auto* view = qobject_cast<DataEntryView*>(QApplication::activeModalWidget())) {
                        // repaint() paints at once; update() would only queue the painting, and
                        // the window could close without it.
                        view->repaint();
                        view->Close();
                    }
                });
                DataEntryWindows::showInvoice(shown);
            });
            entry.run();
            return rows;
        },
        [&] { return rawOffer(); }, [&] { return m_invoice->Create(); });
    // The installed function refers to a local variable of a finished round, so it is removed
    // before either return.
    DataInvIn::setWindow({});
    if (!ok)
        return fail(m.error());
    print(m.line());
    return true;
}

// A new invoice of 20 lines, one piece from each of 20 batches not yet sold from.
bool TradeMeasures::prepareInvoice()
{
    if (!m_invoice->Create())
        return false;
    m_invoice->setField(QStringLiteral("name"), Value(QStringLiteral("Покупатель")));
    m_invoice->setField(QStringLiteral("ownerid"), Value(QStringLiteral("OWN")));
    // Raised before use and shared with rawSave, so the two sides never give out the same number.
    m_invoice->setField(QStringLiteral("number"), Value(++m_number));
    TempCursor* working = m_invoice->data()->cursor();
    // Empties the invoice's working rows before the new ones are appended.
    if (!working->zap())
        return false;
    Currency total;
    for (int i = 0; i < kInvoiceLines; ++i) {
        // Each invoice uses up 20 batches and none is used twice, so the supply lines generated
        // limit how many rounds can run.
        const qint64 batch = m_nextBatch++;
        const Currency price = Currency::fromInt(150);
        // Repeats the numbering of the generated stock: batch 2001 is item 1 again, as there are
        // 2000 items.
        if (!working->append({{"itemid", Value(StockData::itemKey((batch - 1) % StockData::kItems + 1))},
                              {"batch", Value(batch)},
                              {"amount", Value(Currency::fromInt(1))},
                              {"price", Value(price)},
                              {"summa", Value(price)}}))
            return false;
        total += price;
    }
    // Twenty lines at 150 make 3000, the same sum rawSave writes in its header.
    m_invoice->setField(QStringLiteral("total"), Value(total));
    m_invoice->changes = true;
    return true;
}

// The same sale by hand: header, lines and the batches' remainders in one transaction,
// each remainder taken only where it suffices.
qint64 TradeMeasures::rawSave()
{
    // A QSqlDatabase object is a handle, so the queries made from it share one connection and one
    // transaction.
    QSqlDatabase db = m_bench.db().connection();
    if (!db.transaction())
        return -1;
    QSqlQuery header(db);
    header.prepare(QStringLiteral("INSERT INTO \"Invoice\" (docid, number, date, name, ownerid, doctype, total) "
                                  "VALUES (?, ?, ?, ?, ?, 1, ?)"));
    header.addBindValue(QStringLiteral("RAW%1").arg(++m_number));
    header.addBindValue(m_number);
    header.addBindValue(QDate::currentDate().toString(Qt::ISODate));
    header.addBindValue(QStringLiteral("Покупатель"));
    header.addBindValue(QStringLiteral("OWN"));
    // 20 lines at 150 in ten-thousandths: 30000000.
    header.addBindValue(kInvoiceLines * 150 * kUnit);
    if (!header.exec()) {
        db.rollback();
        return -1;
    }
    QSqlQuery line(db);
    line.prepare(QStringLiteral("INSERT INTO \"InvData\" (docid, itemid, batch, amount, price, summa) "
                                "VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery take(db);
    // The check and the subtraction are one statement, so a remainder cannot fall below zero
    // between them. The amount is bound twice, around the batch.
    take.prepare(QStringLiteral("UPDATE \"SupData\" SET remainder = remainder - ? "
                                "WHERE batch = ? AND _deleted = 0 AND remainder >= ?"));
    // Both statements are prepared once and bound anew; after each exec() the binding starts again
    // at the first placeholder.
    for (int i = 0; i < kInvoiceLines; ++i) {
        const qint64 batch = m_nextBatch++;
        line.addBindValue(QStringLiteral("RAW%1").arg(m_number));
        line.addBindValue(StockData::itemKey((batch - 1) % StockData::kItems + 1));
        line.addBindValue(batch);
        line.addBindValue(kUnit);
        line.addBindValue(150 * kUnit);
        line.addBindValue(150 * kUnit);
        take.addBindValue(kUnit);
        take.addBindValue(batch);
        take.addBindValue(kUnit);
        // An update that finds no batch or too small a remainder still succeeds, with 0 rows, so
        // the count is checked as well. The rollback then takes back the header and the lines and
        // remainders already written.
        if (!line.exec() || !take.exec() || take.numRowsAffected() != 1) {
            db.rollback();
            return -1;
        }
    }
    // The lines count as sold only once the commit has succeeded.
    return db.commit() ? kInvoiceLines : -1;
}

bool TradeMeasures::measureSave()
{
    // A save is short: more rounds than the data entry's keep its median steady.
    Measurement m(QStringLiteral("%1_invoice_save_20_lines").arg(m_backend), m_repeat * kSaveRoundsPerRepeat);
    // Filling in the invoice is left to the third callable, so that our side holds nothing but
    // Save(). The raw side builds and stores its rows in one go.
    const bool ok = m.run([&]() -> qint64 { return m_invoice->Save() ? kInvoiceLines : -1; }, [&] { return rawSave(); },
                          [&] { return prepareInvoice(); });
    if (!ok)
        return fail(m.error());
    print(m.line());
    return true;
}
