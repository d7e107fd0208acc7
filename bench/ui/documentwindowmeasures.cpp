/*
 * Times how long a stored document takes to appear in its window, against the least work that
 * could paint the same texts. runAll installs the process-wide interface, window host and
 * database, generates the data, opens the tables, then builds the kernel that supplies the
 * documents. For each document type, measure hands Measurement two pieces of work, openInWindow
 * and rawPaint, which both return the number of lines they put on screen, or -1 on failure. The
 * destructor takes the process-wide pointers back.
 */
#include "documentwindowmeasures.h"

#include "measurement.h"

#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/currency.h"
#include "core/datetimes.h"
#include "core/globals.h"
#include "core/picture.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/sql.h"
#include "engine/table.h"
#include "trade/trademodule.h"
#include "ui/documents/documentlines.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/tradedocumentform.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QSqlQuery>
#include <QTextStream>
#include <QTreeWidget>

namespace {

const QString kSupply = QStringLiteral("SU00000001");
const QString kInvoice = QStringLiteral("IN00000001");
const QString kOwner = QStringLiteral("OW00000001");

// This and the two below are built on first call, not at program start, because a widget such as
// the QMdiArea needs a running QApplication. They outlive any one DocumentWindowMeasures, so a
// later run on another database uses the same ones.
ScriptedInterface& clerk()
{
    static ScriptedInterface ui;
    return ui;
}

QMdiArea& area()
{
    static QMdiArea mdi;
    return mdi;
}

DocumentWindowsUi& windows()
{
    static DocumentWindowsUi w(&area());
    return w;
}

// Zero-padded to eight digits, so 7 gives IT00000007, as long as the document and owner keys.
QString itemKey(int n) { return QStringLiteral("IT%1").arg(n, 8, 10, QChar('0')); }

Value money(qint64 units) { return Value(Currency::fromInt(units)); }

// The texts of a header field as the window shows it: numbers by the window's picture.
QString shown(const QVariant& stored, const QString& picture)
{
    // Without a picture the stored text is taken as it is. With one, the column is read as
    // Currency's raw integer, not as a decimal number.
    if (picture.isEmpty())
        return stored.toString().trimmed();
    return Picture::transform(Value(Currency::fromRaw(stored.toLongLong())), picture).trimmed();
}

}   // namespace

DocumentWindowMeasures::DocumentWindowMeasures(Database& db, const QString& prefix, int repeat)
    : m_db(db), m_prefix(prefix), m_repeat(repeat)
{
}

// The kernel goes first, while the interface, the windows and the database it was built among are
// still set; left to member destruction, it would go after they were cleared.
DocumentWindowMeasures::~DocumentWindowMeasures()
{
    m_kernel.reset();
    DocumentWindows::setCurrent(nullptr);
    UserInterface::setCurrent(nullptr);
    WorkAreas::instance().setDatabase(nullptr);
}

// Returns false so that a caller can record the error and leave in one statement.
bool DocumentWindowMeasures::fail(const QString& error)
{
    m_error = m_prefix + QStringLiteral(": ") + error;
    return false;
}

// An owner, a supplier, 200 goods, and one supply and one invoice with a line of each.
bool DocumentWindowMeasures::generate()
{
    // One transaction covers all the rows, so a failed append leaves none of them behind.
    if (!m_db.begin_transaction())
        return fail(m_db.lastError());
    const QDate day(2024, 3, 14);
    bool ok = Table(m_db, QStringLiteral("Customer"))
                  .append({{"custid", Value(kOwner)},
                           {"name", Value(QStringLiteral("ООО Амбар"))},
                           {"bits", Value(qint64(1) << 30)}});
    ok = ok
        && Table(m_db, QStringLiteral("Part"))
               .append({{"groupid", Value(QStringLiteral("G1"))}, {"name", Value(QStringLiteral("Бакалея"))}});
    Table items(m_db, QStringLiteral("Item"));
    Table supplyLines(m_db, QStringLiteral("SupData"));
    Table invoiceLines(m_db, QStringLiteral("InvData"));
    // The first failure clears ok, which ends the loop and skips the later appends, so lastError
    // still tells of that failure.
    for (int n = 1; ok && n <= kLines; ++n) {
        const Value itemid(itemKey(n));
        ok = items.append({{"itemid", itemid},
                           {"name", Value(QStringLiteral("Товар номер %1 в упаковке").arg(n))},
                           {"unit", Value(QStringLiteral("шт"))},
                           {"groupid", Value(QStringLiteral("G1"))}})
            && supplyLines.append({{"docid", Value(kSupply)},
                                   {"itemid", itemid},
                                   {"batch", Value(qint64(n))},
                                   {"amount", money(10)},
                                   {"price", money(n)},
                                   {"summa", money(10 * n)},
                                   {"remainder", money(9)}})
            && invoiceLines.append({{"docid", Value(kInvoice)},
                                    {"itemid", itemid},
                                    {"batch", Value(qint64(n))},
                                    {"amount", money(1)},
                                    {"price", money(n + 1)},
                                    {"summa", money(n + 1)}});
    }
    const Record header {
        {"number", Value(qint64(1))},  {"date", Value(day)},          {"name", Value(QStringLiteral("ООО Поставщик"))},
        {"ownerid", Value(kOwner)},    {"doctype", Value(qint64(2))}, {"cashtype", Value(qint64(1))},
        {"total", money(kLines * 100)}};
    Record supply = header;
    supply.insert(QStringLiteral("docid"), Value(kSupply));
    Record invoice = header;
    invoice.insert(QStringLiteral("docid"), Value(kInvoice));
    invoice.insert(QStringLiteral("pricetype"), Value(qint64(1)));
    ok = ok && Table(m_db, QStringLiteral("Supply")).append(supply)
        && Table(m_db, QStringLiteral("Invoice")).append(invoice);
    if (!ok) {
        const QString error = m_db.lastError();
        (void)m_db.rollback_transaction();   // the append's own failure is the one to tell
        return fail(error);
    }
    return m_db.commit_transaction() || fail(m_db.lastError());
}

bool DocumentWindowMeasures::runAll()
{
    UserInterface::setCurrent(&clerk());
    DocumentWindows::setCurrent(&windows());
    WorkAreas& areas = WorkAreas::instance();
    areas.setDatabase(&m_db);
    if (!generate())
        return false;
    // The areas are opened by name on the database set above, so setDatabase has to come first.
    for (const char* table : {"CONFIG", "Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Grant"})
        areas.open(QString::fromLatin1(table));
    // The types must be registered before measure asks the kernel for a document by its type name.
    m_kernel = std::make_unique<Kernel>(&clerk());
    TradeModule::registerTypes(*m_kernel);
    return measure(QStringLiteral("_supply_window_first_paint"), QStringLiteral("SUPPLY"), QStringLiteral("Supply"),
                   QStringLiteral("SupData"))
        && measure(QStringLiteral("_invoice_window_first_paint"), QStringLiteral("INVOICE"), QStringLiteral("Invoice"),
                   QStringLiteral("InvData"));
}

bool DocumentWindowMeasures::measure(const QString& name, const QString& type, const QString& header,
                                     const QString& lines)
{
    // The cast gives null both for an unknown type and for an object that is not a Document.
    auto* document = qobject_cast<Document*>(m_kernel->RefDocumentName(type));
    if (!document)
        return fail(type + QStringLiteral(" is not registered"));
    const QString docid = header == QLatin1String("Supply") ? kSupply : kInvoice;
    // Each round opens a new window: the one of the round before is closed untimed.
    const Measurement::Setup closeWindow = [document] {
        // Before the first round there is no form, so nothing is closed. A refused Close makes the
        // setup fail.
        if (document->form() && !document->Close())
            return false;
        // No event loop runs between rounds, so widgets waiting for deleteLater are destroyed
        // here, outside the timed work.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };
    Measurement measurement(m_prefix + name, m_repeat);
    // The last round's window has no following round to close it, so closeWindow runs once more
    // afterwards, even when the run failed.
    const bool ran = measurement.run([&] { return openInWindow(*document, docid); },
                                     [&] { return rawPaint(header, lines, docid); }, closeWindow);
    (void)closeWindow();
    if (!ran)
        return fail(measurement.error());
    const ListMeasures::Figure figure {m_prefix + name, measurement.oursMs(), measurement.rawMs()};
    m_figures << figure;
    QTextStream(stdout) << ListMeasures::line(figure, 3) << Qt::endl;
    return true;
}

qint64 DocumentWindowMeasures::openInWindow(Document& document, const QString& docid)
{
    if (!document.Open(Value(docid)))
        return -1;
    auto* form = qobject_cast<TradeDocumentForm*>(document.form());
    if (!form)
        return -1;
    // Grabbing renders the form at once into a pixmap, so the painting falls within the timed work
    // without waiting for an event loop.
    form->grab();
    return form->lines()->topLevelItemCount();
}

// The same texts from two plain queries, put in line boxes and a plain list of a window
// of the same size, painted once.
qint64 DocumentWindowMeasures::rawPaint(const QString& header, const QString& lines, const QString& docid)
{
    const Globals& g = globals();
    const bool supply = header == QLatin1String("Supply");
    // The order matters twice: value(i) of the query is matched to it by position, and the sums
    // must stay at the end.
    const QStringList fields = supply
        ? QStringList {"number",  "date",  "docnumber", "docdate", "name",
                       "ownerid", "summa", "ndssum",    "taxsum",  "total"}
        : QStringList {"number", "date", "name", "ownerid", "pricetype", "text", "total", "ndssum", "taxsum"};
    QList<Sql> columns;
    for (const QString& field : fields)
        columns << Sql::id(field);
    std::optional<QSqlQuery> head = m_db.run(
        Sql::format("SELECT %1 FROM %2 WHERE %3 = %4 AND _deleted = 0",
                    {Sql::join(columns), Sql::id(header), Sql::id(QStringLiteral("docid")), Sql::text(docid)}));
    // A missing or deleted header counts as a failure, just as a failed query does.
    if (!head || !head->next())
        return -1;
    // The window lives on the stack and owns the boxes and the list once they are laid out, so its
    // teardown is part of the raw time.
    QWidget window;
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < fields.size(); ++i) {
        // The last four of ten supply fields, or the last three of nine invoice fields, are sums;
        // in both lists they start at index 6.
        const bool sum = i >= fields.size() - (supply ? 4 : 3);
        const QString picture = !sum ? QString() : supply ? g.pic_total : QStringLiteral("@Z ") + g.pic_summa;
        // Four boxes to a row: index 9 lands in row 2, column 1, which keeps clear of the list in
        // row 4.
        grid->addWidget(new QLineEdit(shown(head->value(i), picture)), i / 4, i % 4);
    }
    const Sql amount = supply ? Sql("d.amount") : Sql("d.amount - d.amount2");
    // The deleted test on the item sits in the join, not in WHERE, so a line whose item is gone
    // still comes back and is counted. The five columns follow the order of the pictures below.
    std::optional<QSqlQuery> rows = m_db.run(
        Sql::format("SELECT i.name, i.unit, d.price, %1, d.summa FROM %2 d LEFT JOIN %3 i ON i.itemid = d.itemid "
                    "AND i._deleted = 0 WHERE d.docid = %4 AND d._deleted = 0 ORDER BY d._recno",
                    {amount, Sql::id(lines), Sql::id(QStringLiteral("Item")), Sql::text(docid)}));
    if (!rows)
        return -1;
    auto* list = new QTreeWidget;
    list->setColumnCount(5);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    const QStringList pictures {QString(), QString(), g.pic_price, g.pic_amount, g.pic_summa};
    qint64 count = 0;
    // The items are gathered first and handed over in one call, after which the tree owns them.
    QList<QTreeWidgetItem*> texts;
    while (rows->next()) {
        auto* line = new QTreeWidgetItem;
        texts << line;
        for (int c = 0; c < 5; ++c) {
            const QString text = shown(rows->value(c), pictures.at(c));
            line->setText(c, text.isEmpty() ? QStringLiteral(" ") : text);
        }
        ++count;
    }
    list->addTopLevelItems(texts);
    grid->addWidget(list, 4, 0, 1, 4);
    window.resize(640, 520);
    window.grab();
    return count;
}
