// One soak writer: a clerk's session on a shared data folder that saves, edits and
// deletes a seeded random mix of supplies, invoices, receipts and payments through the
// real document types, logging every save it was told succeeded and every refusal.
// Usage: soak_writer FOLDER WRITER SEED COUNT LOG
#include "support_soak.h"

#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/documentwindows.h"
#include "engine/datafolder.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "trade/cashorder.h"
#include "trade/datainvin.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"
#include "trade/order.h"
#include "trade/payment.h"
#include "trade/supply.h"
#include "trade/supplydata.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A clerk answers Yes (or OK) to every question that lets the work go on.
class ClerkInterface : public ScriptedInterface {
public:
    QString said;   // the last text shown, for the log of a refusal
    int messageBox(const QString& text, int code, const QString& title) override
    {
        // The base class still receives the call, but its answer is dropped; the button code alone
        // decides what is returned.
        ScriptedInterface::messageBox(text, code, title);
        said = text;
        // Only the low four bits are read: 0x24 gives 4 and so Yes, 0x10 gives 0 and so Ok.
        const int buttons = code & 0xF;
        if (buttons == 4 || buttons == 3)
            return Yes;
        return Ok;
    }
};

class QuietWindows : public DocumentWindows {
public:
    // Last text passed to showErrors; refused() prefers it to the message box text.
    QString said;
    void showErrors(const QString& texts) override { said = texts; }
};

class Writer {
public:
    // The database, log and both interfaces are held by reference, so they must outlive the
    // writer. The seed fixes the random sequence, but what each draw is used for also depends on
    // the data found.
    Writer(Database& db, int index, quint64 seed, QTextStream& log, ClerkInterface& ui, QuietWindows& windows)
        : m_db(db), m_index(index), m_random(seed), m_log(log), m_ui(ui), m_windows(windows)
    {
    }

    bool prepare();
    void step();

private:
    struct Known {
        QString type;
        QString docid;
    };

    // Returns a borrowed pointer to one of the four documents below, which are reused for every
    // operation.
    MyDocument* documentOf(const QString& type);
    void newSupply();
    void newInvoice();
    void newCash(const QString& type);
    void edit(const Known& known);
    void remove(int at);
    void fillSupplyLines(Supply& supply, bool keepBatches);
    void enterInvoiceLines(Invoice& invoice, bool keepLines);
    void saved(const QString& type, MyDocument& document);
    void refused(const QString& type, const QString& docid, const QString& what);
    // The upper limit of bounded() is exclusive, so the added 1 makes both ends reachable:
    // money(0, 3) gives 0, 1, 2 or 3.
    Currency money(int low, int high) { return Currency::fromInt(m_random.bounded(low, high + 1)); }

    Database& m_db;
    int m_index;
    QRandomGenerator m_random;
    QTextStream& m_log;
    ClerkInterface& m_ui;
    QuietWindows& m_windows;
    QStringList m_items;
    // Documents this writer saved and has not deleted. Edits and deletions choose only from here,
    // so writers compete for goods but do not touch each other's documents, and each log can be
    // checked alone.
    QList<Known> m_known;
    std::unique_ptr<Supply> m_supply;
    std::unique_ptr<Invoice> m_invoice;
    std::unique_ptr<Order> m_order;
    std::unique_ptr<Payment> m_payment;
};

bool Writer::prepare()
{
    // Goods that already have batches: every writer sells and buys the same few, so
    // that invoices compete for the same remainders.
    auto query = m_db.run(QStringLiteral("SELECT DISTINCT \"itemid\" FROM \"SupData\" WHERE \"batch\" > 0 "
                                         "AND \"_deleted\" = 0 ORDER BY 1"));
    // The sorted query gives writers the same first twelve goods. A failed query leaves the list
    // empty, which makes prepare() return false.
    while (query && query->next() && m_items.size() < 12)
        m_items << query->value(0).toString().trimmed();
    m_supply.reset(BaseClass::make<Supply>());
    m_invoice.reset(BaseClass::make<Invoice>());
    m_order.reset(BaseClass::make<Order>());
    m_payment.reset(BaseClass::make<Payment>());
    return !m_items.isEmpty() && m_supply && m_invoice && m_order && m_payment;
}

MyDocument* Writer::documentOf(const QString& type)
{
    if (type == QLatin1String("SUPPLY"))
        return m_supply.get();
    if (type == QLatin1String("INVOICE"))
        return m_invoice.get();
    if (type == QLatin1String("ORDER"))
        return m_order.get();
    // Any other name ends up here, so callers must pass one of the four known types.
    return m_payment.get();
}

void Writer::step()
{
    // Both texts are cleared first, so that a refusal is not logged with a reason left from an
    // earlier step.
    m_ui.said.clear();
    m_windows.said.clear();
    // Of 100 rolls, 25 make a supply, 30 an invoice, 10 an order, 7 a payment, 18 an edit and 10 a
    // deletion. While nothing is known, the last 28 make a supply instead: a roll of 80 fails both
    // m_known tests and reaches the final branch.
    const int roll = m_random.bounded(100);
    if (roll < 25)
        newSupply();
    else if (roll < 55)
        newInvoice();
    else if (roll < 65)
        newCash(QStringLiteral("ORDER"));
    else if (roll < 72)
        newCash(QStringLiteral("PAYMENT"));
    else if (roll < 90 && !m_known.isEmpty())
        edit(m_known.at(m_random.bounded(int(m_known.size()))));
    else if (!m_known.isEmpty())
        remove(m_random.bounded(int(m_known.size())));
    else
        newSupply();
}

// A new supply gets a few lines of the shared goods. An edit moves the stored lines as a
// clerk's entry window does: in another order (the window sorts by name), some raised,
// some lowered down to what was sold of them, an unsold one sometimes dropped and a new
// one sometimes added, while other writers sell from the same batches.
void Writer::fillSupplyLines(Supply& supply, bool keepBatches)
{
    TempCursor* working = supply.data()->cursor();
    QList<Record> kept;
    if (keepBatches) {
        // The rows are copied out before zap() empties the cursor, because the sold quantity can
        // only be worked out from the stored amount and remainder.
        working->scan([&](const Table& row) {
            const Currency amount = row.field("amount").toCurrency();
            const Currency sold = amount - row.field("remainder").toCurrency();
            if (sold == Currency() && m_random.bounded(6) == 0)
                return true;   // dropped
            Currency changed = amount + money(0, 3);
            // One line in three is lowered, but not below what was sold when the supply was
            // opened. With amount 10 and remainder 4, sold is 6; a cut of 5 would give 5, so 6 is
            // kept.
            if (m_random.bounded(3) == 0)
                changed = std::max(sold, amount - money(1, 5));
            // Item and batch tie the line to its stored batch. Price and sum are left out because
            // they are drawn afresh below.
            kept << Record {{"itemid", row.field("itemid")}, {"batch", row.field("batch")}, {"amount", Value(changed)}};
            return true;
        });
        std::reverse(kept.begin(), kept.end());
        // The index starts at 1, so the first line changes places with a different one; of three
        // lines it is the second or third.
        if (kept.size() > 2)
            std::swap(kept[0], kept[m_random.bounded(1, int(kept.size()))]);
    }
    // A failure here ends the process abnormally, which the test reports, rather than passing as
    // an ordinary refusal.
    if (!working->zap())
        qFatal("The working lines cannot be emptied");
    // A new supply gets one to three lines, and an edit gains one in a quarter of cases. An edit
    // that dropped all its lines is filled like a new supply, so none is saved without lines.
    const int added = kept.isEmpty() ? m_random.bounded(1, 4) : (m_random.bounded(4) == 0 ? 1 : 0);
    for (int i = 0; i < added; ++i)
        kept << Record {{"itemid", Value(m_items.at(m_random.bounded(int(m_items.size()))))},
                        {"batch", Value(0)},
                        {"amount", Value(money(5, 40))}};
    Currency total;
    // Each line is taken by copy, completed and appended. The header total is summed from the same
    // products, so it agrees with the lines: 5 at 10 and 6 at 20 give 170.
    for (Record line : kept) {
        const Currency price = money(10, 200);
        const Currency summa = line.value("amount").toCurrency() * price;
        line.insert("price", Value(price));
        line.insert("summa", Value(summa));
        if (!working->append(line))
            qFatal("A working line cannot be written");
        total += summa;
    }
    supply.setField(QStringLiteral("total"), Value(total));
    supply.changes = true;
}

void Writer::enterInvoiceLines(Invoice& invoice, bool keepLines)
{
    // This callback does the clerk's typing in the entry window, so it must be installed before
    // GetData() is called.
    DataInvIn::setWindow([&](DataInvIn& entry) {
        TempCursor* rows = entry.rows();
        const qint64 offered = rows->count();
        if (offered == 0)
            return;
        // An edit tries a single row, a new invoice one to three. A row that cannot be reached or
        // has nothing left uses up its try.
        const int wanted = keepLines ? 1 : m_random.bounded(1, 4);
        for (int i = 0; i < wanted; ++i) {
            // Row numbers start at 1: with five rows offered, the draw of 0 to 4 becomes 1 to 5.
            const qint64 row = m_random.bounded(int(offered)) + 1;
            if (!rows->goTo(row))
                continue;
            const Currency remainder = rows->field(QStringLiteral("remainder")).toCurrency();
            if (remainder <= Currency())
                continue;
            // Dropping the fraction and dividing the raw value by the scale gives whole pieces:
            // 3.5 becomes 3, while 0.5 becomes 0 and is skipped by the check below.
            const qint64 whole = remainder.truncated().raw() / Currency::kScale;
            // Mostly a few pieces, sometimes all that is left: races for the last pieces.
            const qint64 amount = m_random.bounded(4) == 0 ? whole : std::min<qint64>(whole, m_random.bounded(1, 6));
            if (amount > 0)
                entry.setAmount(row, Currency::fromInt(amount));
        }
    });
    invoice.GetData();
    // The callback captures this call's locals by reference, so it must not stay installed after
    // the function returns.
    DataInvIn::setWindow({});
    invoice.changes = true;
}

void Writer::newSupply()
{
    Supply& supply = *m_supply;
    // The object still holds the previous supply, so Create() has to succeed before any field is
    // set.
    if (!supply.Create())
        return refused(QStringLiteral("SUPPLY"), QString(), QStringLiteral("create"));
    supply.setField(QStringLiteral("name"), Value(QStringLiteral("Поставщик %1").arg(m_index)));
    fillSupplyLines(supply, false);
    if (supply.Save()) {
        // The key is drawn by the save itself.
        const QString docid = supply.field(QStringLiteral("docid")).toText().trimmed();
        m_known << Known {QStringLiteral("SUPPLY"), docid};
        saved(QStringLiteral("SUPPLY"), supply);
    } else {
        // No key is passed, so the log shows "-" and the checker has no document to look up.
        refused(QStringLiteral("SUPPLY"), QString(), QStringLiteral("new"));
    }
}

void Writer::newInvoice()
{
    Invoice& invoice = *m_invoice;
    if (!invoice.Create())
        return refused(QStringLiteral("INVOICE"), QString(), QStringLiteral("create"));
    invoice.setField(QStringLiteral("name"), Value(QStringLiteral("Покупатель %1").arg(m_index)));
    enterInvoiceLines(invoice, false);
    if (invoice.Save()) {
        // The key is drawn by the save itself.
        const QString docid = invoice.field(QStringLiteral("docid")).toText().trimmed();
        m_known << Known {QStringLiteral("INVOICE"), docid};
        saved(QStringLiteral("INVOICE"), invoice);
    } else {
        refused(QStringLiteral("INVOICE"), QString(), QStringLiteral("new"));
    }
}

void Writer::newCash(const QString& type)
{
    // The cast is unchecked: only ORDER and PAYMENT may be passed, as step() does.
    CashOrder& cash = *static_cast<CashOrder*>(documentOf(type));
    if (!cash.Create())
        return refused(type, QString(), QStringLiteral("create"));
    cash.setField(QStringLiteral("name"), Value(QStringLiteral("Клиент %1").arg(m_index)));
    cash.setField(QStringLiteral("total"), Value(money(1, 5000)));
    if (cash.Save()) {
        // The key is drawn by the save itself.
        const QString docid = cash.field(QStringLiteral("docid")).toText().trimmed();
        m_known << Known {type, docid};
        saved(type, cash);
    } else {
        refused(type, QString(), QStringLiteral("new"));
    }
}

void Writer::edit(const Known& known)
{
    MyDocument* document = documentOf(known.type);
    // The key is compared as well, because the reused object might hold another document, and the
    // edit would then be saved over that one.
    if (!document->Open(Value(known.docid))
        || document->field(QStringLiteral("docid")).toText().trimmed() != known.docid)
        return refused(known.type, known.docid, QStringLiteral("open"));
    if (known.type == QLatin1String("SUPPLY"))
        fillSupplyLines(*m_supply, true);
    else if (known.type == QLatin1String("INVOICE"))
        enterInvoiceLines(*m_invoice, true);
    else
        document->setField(QStringLiteral("total"), Value(money(1, 5000)));
    document->changes = true;
    // After a refusal the document stays in m_known and may be picked again; the checker still
    // expects its last saved content.
    if (document->Save())
        saved(known.type, *document);
    else
        refused(known.type, known.docid, QStringLiteral("edit"));
}

void Writer::remove(int at)
{
    // A copy is needed, since the entry is removed from the list before its type and key are
    // logged.
    const Known known = m_known.at(at);
    if (documentOf(known.type)->Delete(Value(known.docid))) {
        m_known.removeAt(at);
        m_log << Soak::kDeleted << ' ' << known.type << ' ' << known.docid << '\n';
        m_log.flush();
    } else {
        refused(known.type, known.docid, QStringLiteral("delete"));
    }
}

void Writer::saved(const QString& type, MyDocument& document)
{
    // The pointer is not checked, so the type must be one that kinds() lists.
    const Soak::Kind& kind = *Soak::kindOf(type);
    const QString header = Soak::headerText(kind, [&](const QString& f) { return document.field(f); });
    QStringList lines;
    if (type == QLatin1String("SUPPLY") || type == QLatin1String("INVOICE")) {
        // The lines are read from the working cursor after the save, so the digest covers what the
        // writer holds in memory, to be compared with what the database stored.
        TempCursor* working =
            type == QLatin1String("SUPPLY") ? m_supply->data()->cursor() : m_invoice->data()->cursor();
        working->scan([&](const Table& row) {
            lines << Soak::lineText(kind, [&](const QString& f) { return row.field(f); });
            return true;
        });
    }
    m_log << Soak::kSaved << ' ' << type << ' ' << document.field(QStringLiteral("docid")).toText().trimmed() << ' '
          << Soak::digest(header, lines) << '\n';
    m_log.flush();
}

void Writer::refused(const QString& type, const QString& docid, const QString& what)
{
    // simplified() folds line breaks and repeated spaces, since the checker reads one record per
    // line and splits it at spaces.
    const QString why = (m_windows.said.isEmpty() ? m_ui.said : m_windows.said).simplified();
    // The "-" keeps the word count fixed, so the reason starts at the fifth word, where the
    // checker looks for it.
    m_log << Soak::kRefused << ' ' << type << ' ' << (docid.isEmpty() ? QStringLiteral("-") : docid) << ' ' << what
          << ' ' << why << '\n';
    m_log.flush();
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: soak_writer FOLDER WRITER SEED COUNT LOG\n", stderr);
        return 2;
    }
    QFile logFile(args.at(5));
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 2;
    QTextStream log(&logFile);
    DataFolder folder(args.at(1));
    QString error;
    std::unique_ptr<Database> db = folder.open(&error);
    if (!db) {
        std::fputs(qPrintable(error + QChar('\n')), stderr);
        return 2;
    }
    // The reset comes first, or it would undo the folder and user set next.
    resetGlobals();
    globals().tables = folder.path() + QChar('/');
    globals().userid = QStringLiteral("soak%1").arg(args.at(2));
    ClerkInterface ui;
    QuietWindows windows;
    UserInterface::setCurrent(&ui);
    DocumentWindows::setCurrent(&windows);
    WorkAreas& areas = WorkAreas::instance();
    areas.setDatabase(db.get());
    for (const char* table : {"Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Order", "Payment",
                              "support", "Grant"})
        areas.open(QString::fromLatin1(table));
    int code = 0;
    {
        // The inner block destroys the writer and its documents while the interfaces and database
        // are still attached.
        Writer writer(*db, args.at(2).toInt(), args.at(3).toULongLong(), log, ui, windows);
        if (!writer.prepare()) {
            std::fputs("the data folder has no goods with batches\n", stderr);
            code = 2;
        } else {
            const int count = args.at(4).toInt();
            for (int i = 0; i < count; ++i)
                writer.step();
        }
    }
    // These hold pointers to locals of main, so they are cleared before those locals go.
    DocumentWindows::setCurrent(nullptr);
    UserInterface::setCurrent(nullptr);
    areas.setDatabase(nullptr);
    // Refused operations do not change the exit code; they are judged from the log.
    return code;
}
