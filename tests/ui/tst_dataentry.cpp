// The data entry windows of supplies and invoices as a clerk types into them: quantities
// and prices by the keys, refusals keeping the cell, the price questions, the running
// total, the invoice's menu pad, the saved layout, and the options dialogs of both.
#include "../trade/tst_supplyfixture.h"

#include "core/globals.h"
#include "engine/tempcursor.h"
#include "trade/datainvin.h"
#include "trade/datasupin.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"
#include "trade/supply.h"
#include "trade/supplydata.h"
#include "ui/controls/cbocashtype.h"
#include "ui/controls/cmdcancel.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/codecombo.h"
#include "ui/controls/mytext.h"
#include "ui/controls/panel.h"
#include "ui/dialogs/supplyoptionform.h"
#include "ui/documents/dataentryview.h"
#include "ui/documents/dataentrywindows.h"
#include "ui/documents/documentform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

// A macro because the checks inside must return from the test itself; in a function they would end
// just that function. The do block keeps the fetched backend name local, so a test that needs
// another column, such as supplyOptionsReserve, fetches it separately.
#define OPEN_BACKEND()                                                                                                 \
    do {                                                                                                               \
        QFETCH(QString, backend);                                                                                      \
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                          \
        QVERIFY(openBackend(backend));                                                                                 \
    } while (false)

namespace {

// Column numbers of the entry windows, as the models give them.
constexpr int kSupPrice = 3;
constexpr int kSupAmount = 4;
// Tab out of column 4 lands here, not on 5; supplyTypedByKeys checks that jump.
constexpr int kSupSumma = 6;
constexpr int kInvPrice = 3;
constexpr int kInvAmount = 4;
constexpr int kInvAmount2 = 5;

// AMBAR_LOOK_DIR=<folder>: a picture of the whole screen at the moments worth looking at,
// for a run on a real display with a window manager.
void lookAt(const QString& name)
{
    // An unset variable returns before the wait below, so ordinary runs lose no time here. The
    // folder must exist already, because saving a picture creates none.
    const QString folder = qEnvironmentVariable("AMBAR_LOOK_DIR");
    if (folder.isEmpty())
        return;
    // The wait runs the event loop, which lets the window manager place the window and the pending
    // painting finish before the grab.
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QChar('/') + name + QStringLiteral(".png"));
}

// The focus is looked up afresh for each key, since a key may open a cell's editor and the rest
// must go there. The conversion to Latin-1 limits the text to such characters; Cyrillic letters
// would be lost.
void type(const QString& keys)
{
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

// Gives null when the modal window is of another class, which enter() checks. The grid gets the
// focus here because type() and press() send their keys to whatever holds it.
DataEntryView* openView()
{
    auto* view = qobject_cast<DataEntryView*>(QApplication::activeModalWidget());
    if (view && QTest::qWaitForWindowActive(view))
        view->grid()->setFocus();
    return view;
}

// The row of the model's rows that the grid shows at `recno`.
int gridRow(DataEntryView* view, qint64 recno)
{
    // A record number is not a row number: the rows follow the model's own order. The scan stops
    // at the first match, and -1 means that the model does not hold the record.
    ListModel* model = view->grid()->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->recnoAt(row) == recno)
            return row;
    return -1;
}

void goToCell(DataEntryView* view, qint64 recno, int column)
{
    // The column arrives as the model's number and is turned into the grid's section, as the index
    // needs it; currentColumn() makes the opposite turn. Moving the current cell this way sends no
    // keys.
    view->grid()->setCurrentIndex(
        view->grid()->listModel()->index(gridRow(view, recno), view->grid()->gridColumn(column)->section()));
}

int currentColumn(DataEntryView* view)
{
    return view->grid()->columnAtSection(view->grid()->currentIndex().column())->index();
}

// Reads through a second handle on the cursor's table, so the position of the cursor that the
// window works with stays where it was. A missing record gives -1, an amount that no check
// expects, so the comparison fails visibly.
Currency rowField(TempCursor* rows, qint64 recno, const char* field)
{
    Table seeker(rows->database(), rows->name());
    return seeker.goTo(recno) ? seeker.field(QString::fromLatin1(field)).toCurrency() : Currency::fromInt(-1);
}

}   // namespace

// Each test builds its own fixture through openBackend(), fills the tables, and drives a modal
// window from a timer while the document's call is waiting for it. cleanup() then takes everything
// down, so no rows pass from one test to the next.
class TestDataEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TradeFixture> fx;
    // Both documents belong to the test object: openBackend() makes them and cleanup() deletes
    // them.
    Supply* supply = nullptr;
    Invoice* invoice = nullptr;

    // Reports by its result, since QVERIFY contains a bare return and cannot stand in a function
    // that returns bool. The caller wraps the call in QVERIFY, so a false ends the test.
    bool openBackend(const QString& backend)
    {
        fx = std::make_unique<TradeFixture>();
        // An empty string means success. On failure the fixture is dropped at once and the two
        // documents stay null.
        if (const QString error = fx->open(backend); !error.isEmpty()) {
            fx.reset();
            qWarning("%s", qPrintable(error));
            return false;
        }
        fx->addPart(QStringLiteral("G1"), QStringLiteral("Метизы"));
        // Name order decides the record numbers in the supply window: "Болты" is 1 and "Гвозди" is
        // 2. Another item sorting before them would shift the numbers the tests use.
        fx->addItem(QStringLiteral("B"), QStringLiteral("Болты"));
        // These prices work together with addBatch(), whose goods cost 110 + 10 = 120. A price of
        // 80 is below both the minimum 90 and the cost, while 115 is below the cost alone.
        fx->addItem(QStringLiteral("G"), QStringLiteral("Гвозди"),
                    {{"Price1", Value(units(150))}, {"Minprice", Value(units(90))}});
        supply = BaseClass::make<Supply>();
        invoice = BaseClass::make<Invoice>();
        return supply && invoice;
    }

    // A supply of the item with a batch of `amount`, `remainder` of it left, bought at
    // 110 with 10 of delivery.
    void addBatch(const QString& docid, const QString& itemid, qint64 batch, qint64 amount, qint64 remainder)
    {
        Table header(fx->db(), QStringLiteral("Supply"));
        // The row goes straight into the table without passing through the document. The types 2
        // and 2 are the starting values that supplyOptionsReserve expects to find in the dialog.
        QVERIFY(header.append({{"docid", Value(docid)},
                               {"doctype", Value(2)},
                               {"cashtype", Value(2)},
                               {"ownerid", Value(QStringLiteral("OWN"))},
                               {"name", Value(QStringLiteral("Поставщик"))},
                               {"total", Value(units(amount * 110))},
                               {"date", Value(QDate::currentDate())}}));
        Table lines(fx->db(), QStringLiteral("SupData"));
        // The remainder is stored as given, not worked out from sales. A test that also calls
        // sell() must pass matching numbers: 10 bought and 6 left for a sale of 4.
        QVERIFY(lines.append({{"docid", Value(docid)},
                              {"itemid", Value(itemid)},
                              {"batch", Value(batch)},
                              {"amount", Value(units(amount))},
                              {"remainder", Value(units(remainder))},
                              {"price", Value(units(110))},
                              {"ship", Value(units(10))}}));
    }

    // An invoice that took `amount` of the batch.
    void sell(qint64 batch, const QString& itemid, qint64 amount)
    {
        Table header(fx->db(), QStringLiteral("Invoice"));
        // The key is built from the batch number, so a second sale of the same batch would repeat
        // it. The batch's remainder in the supply lines is not reduced here.
        const QString docid = QStringLiteral("_INV%1").arg(batch);
        QVERIFY(header.append({{"docid", Value(docid)},
                               {"ownerid", Value(QStringLiteral("OWN"))},
                               {"date", Value(QDate::currentDate())}}));
        Table lines(fx->db(), QStringLiteral("InvData"));
        QVERIFY(lines.append({{"docid", Value(docid)},
                              {"itemid", Value(itemid)},
                              {"batch", Value(batch)},
                              {"amount", Value(units(amount))}}));
    }

    void newSupply()
    {
        QVERIFY(supply->Create());
        supply->setField("ownerid", Value(QStringLiteral("OWN")));
        supply->setField("name", Value(QStringLiteral("Поставщик")));
    }

    void newInvoice()
    {
        QVERIFY(invoice->Create());
        // The same owner key as on the supplies that addBatch() writes.
        invoice->setField("ownerid", Value(QStringLiteral("OWN")));
        invoice->setField("name", Value(QStringLiteral("Покупатель")));
        invoice->setField("number", Value(7));
    }

    // Runs the document's data entry with the real window; `clerk` types into it and
    // closes it as the user would.
    static void enter(Document* document, const std::function<void(DataEntryView*)>& clerk)
    {
        bool ran = false;
        // Queued before the data entry starts, because that call does not return until the window
        // closes. The timer fires in the window's own event loop, when the window is already the
        // active modal one.
        QTimer::singleShot(0, [&] {
            DataEntryView* view = openView();
            QVERIFY(view);
            ran = true;
            clerk(view);
            // A clerk who has closed the window himself, as in invoicePadAndCloseBox, must not
            // send a further Escape to whatever has the focus then.
            if (QApplication::activeModalWidget() == view)
                press(Qt::Key_Escape);
        });
        DataEntryWindows::install();
        // Called by name, so the method must be known to the meta-object system. On the same
        // thread the call is direct and returns after the window has closed, which keeps the
        // locals captured by the timer alive while it runs.
        QVERIFY(QMetaObject::invokeMethod(document, "GetData"));
        DataEntryWindows::uninstall();
        // A failed check inside the timer's function leaves that function alone, so this flag
        // tells the test whether the clerk got a window at all.
        QVERIFY(ran);
    }

    // Also serves as the explanation printed when a Save() fails, hence the empty string when
    // nothing has been shown.
    QString lastMessage() const { return fx->ui.messages().isEmpty() ? QString() : fx->ui.messages().last().text; }

private Q_SLOTS:
    // The decimal mark is a global that outlives a test, and the totals are compared as text such
    // as "360,00", so it is set before every test.
    void init() { globals().point = QChar(','); }
    void cleanup()
    {
        // The documents go before the fixture, while its database is still open. The pointers are
        // set to null because openBackend() can fail before it assigns them, and the next cleanup
        // would otherwise delete the same objects again.
        delete supply;
        supply = nullptr;
        delete invoice;
        invoice = nullptr;
        fx.reset();
    }

    // Price, Enter, quantity, Enter: the row is computed, the total shown, and the line
    // saved gets its batch.
    void supplyTypedByKeys_data() { TestServer::addBackendRows(); }
    void supplyTypedByKeys()
    {
        OPEN_BACKEND();
        newSupply();
        enter(supply, [&](DataEntryView* view) {
            QCOMPARE(view->windowTitle(), QStringLiteral("Ввод данных"));
            QCOMPARE(view->clsid(), QStringLiteral("DataSupIn.View.1"));
            QCOMPARE(view->totalPanel()->toolTip(), QStringLiteral("Сумма по документу"));
            auto* cursor = dynamic_cast<TempCursor*>(view->grid()->table());
            QVERIFY(cursor);
            const qint64 bolts = 1;   // the rows are in name order: "Болты" first
            goToCell(view, bolts, kSupPrice);
            type(QStringLiteral("120"));
            press(Qt::Key_Return);
            QCOMPARE(currentColumn(view), kSupAmount);
            type(QStringLiteral("3"));
            press(Qt::Key_Tab);
            QCOMPARE(currentColumn(view), kSupSumma);
            QCOMPARE(rowField(cursor, bolts, "summa"), units(360));
            // The tax is contained in the sum as one sixth of it: 360 / 6 = 60 here, and 330 / 6 =
            // 55 in the document's total below.
            QCOMPARE(rowField(cursor, bolts, "ndssum"), units(60));
            // Nothing of a new batch has been sold, so the remainder equals the quantity.
            QCOMPARE(rowField(cursor, bolts, "remainder"), units(3));
            QCOMPARE(view->totalPanel()->text()->text(), QStringLiteral("360,00"));
            // A sum typed backwards gives the price.
            type(QStringLiteral("330"));
            press(Qt::Key_Return);
            // The quantity stays at 3 and the price gives way: 330 / 3 = 110.
            QCOMPARE(rowField(cursor, bolts, "price"), units(110));
            QCOMPARE(view->totalPanel()->text()->text(), QStringLiteral("330,00"));
            lookAt(QStringLiteral("datasupin"));
            // The name cannot be typed into.
            goToCell(view, 1, 1);
            type(QStringLiteral("7"));
            QVERIFY(!view->grid()->gridColumn(1)->text()->isEditing());
        });
        QCOMPARE(supply->field("total").toCurrency(), units(330));
        QCOMPARE(supply->field("ndssum").toCurrency(), units(55));
        TempCursor* lines = supply->data()->cursor();
        // The window listed both items, but just the row given a quantity becomes a line of the
        // document.
        QCOMPARE(lines->count(), 1);
        lines->goTop();
        QCOMPARE(lines->field("itemid").toText().trimmed(), QStringLiteral("B"));
        QCOMPARE(lines->field("amount").toCurrency(), units(3));
        QVERIFY2(supply->Save(), qPrintable(lastMessage()));
        // The text is the batch number and what is left of it: the first batch in a fresh
        // database, with all 3 in stock.
        QCOMPARE(fx->batchesOf("B"), QStringList {"1=3"});
    }

    // A quantity below what the batch has sold is refused: the message with the window's
    // caption, the former quantity back in the cell, the focus kept there.
    void supplySoldQuantityRefused_data() { TestServer::addBackendRows(); }
    void supplySoldQuantityRefused()
    {
        OPEN_BACKEND();
        // Ten bought and six left leave four sold, matching the sale below. That makes 3 too small
        // and 5 acceptable.
        addBatch(QStringLiteral("_SUP1"), QStringLiteral("G"), 1, 10, 6);
        sell(1, QStringLiteral("G"), 4);
        Table* headers = WorkAreas::instance().table(QStringLiteral("SUPPLY"));
        // Load() takes no key: it reads the header the work area stands on, so the area is first
        // placed on the one supply there is.
        QVERIFY(headers->goTop());
        QVERIFY(supply->Load());
        enter(supply, [&](DataEntryView* view) {
            const qint64 nails = 2;
            auto* cursor = dynamic_cast<TempCursor*>(view->grid()->table());
            goToCell(view, nails, kSupAmount);
            type(QStringLiteral("3"));
            press(Qt::Key_Return);
            MyGridText* cell = view->grid()->gridColumn(kSupAmount)->text();
            QCOMPARE(lastMessage(), QStringLiteral("Количество не может быть меньше уже проданного количества"));
            QCOMPARE(fx->ui.messages().last().title, QStringLiteral("Ввод данных"));
            QVERIFY(cell->isEditing());
            QCOMPARE(QApplication::focusWidget(), cell->editor());
            QCOMPARE(cell->editor()->value().toCurrency(), units(10));
            // The refused 3 has not reached the row either; the editor and the table both hold the
            // former 10.
            QCOMPARE(rowField(cursor, nails, "amount"), units(10));
            // Four sold: five is taken, and the remainder follows the change.
            cell->editor()->selectAll();
            // With the restored 10 selected, the digit replaces it instead of being added to it.
            type(QStringLiteral("5"));
            press(Qt::Key_Return);
            QVERIFY(!cell->isEditing());
            // The change in quantity is carried over to the remainder: 6 + (5 - 10) = 1, which is
            // also 5 bought less 4 sold.
            QCOMPARE(rowField(cursor, nails, "remainder"), units(1));
        });
        QVERIFY2(supply->Save(), qPrintable(lastMessage()));
        QCOMPARE(fx->batchesOf("G"), QStringList {"1=1"});
    }

    // The batch on offer by the keys: a quantity above the remainder is refused, the price
    // below the minimum asks each question in turn, Cancel keeps the cell.
    void invoiceTypedByKeys_data() { TestServer::addBackendRows(); }
    void invoiceTypedByKeys()
    {
        OPEN_BACKEND();
        addBatch(QStringLiteral("_SUP1"), QStringLiteral("G"), 1, 8, 5);
        newInvoice();
        enter(invoice, [&](DataEntryView* view) {
            QCOMPARE(view->windowTitle(), QStringLiteral("Ввод данных"));
            QCOMPARE(view->property("facemask").toInt(), 8);
            auto* cursor = dynamic_cast<TempCursor*>(view->grid()->table());
            // "Болты" has no batch, so unlike the supply window this one lists a single row.
            QCOMPARE(cursor->count(), 1);
            const qint64 batch = 1;
            // The offered price comes from the item's Price1, not from the 110 the batch was
            // bought at.
            QCOMPARE(rowField(cursor, batch, "price"), units(150));
            goToCell(view, batch, kInvAmount);
            MyGridText* amount = view->grid()->gridColumn(kInvAmount)->text();
            type(QStringLiteral("6"));
            press(Qt::Key_Return);
            QCOMPARE(lastMessage(), QStringLiteral("Количество больше остатка 5"));
            QVERIFY(amount->isEditing());
            QCOMPARE(QApplication::focusWidget(), amount->editor());
            amount->editor()->selectAll();
            type(QStringLiteral("2"));
            press(Qt::Key_Return);
            QVERIFY(!amount->isEditing());
            QCOMPARE(currentColumn(view), kInvAmount2);
            // Two at 150 each; the refused 6 left no trace in the total.
            QCOMPARE(view->totalPanel()->text()->text(), QStringLiteral("300,00"));
            // The second quantity has nothing on offer.
            type(QStringLiteral("1"));
            press(Qt::Key_Return);
            QCOMPARE(lastMessage(), QStringLiteral("Количество 2 больше остатка 0"));
            // Drops the refused second quantity, so that the cell can be left; the window itself
            // stays open for the price checks.
            press(Qt::Key_Escape);

            // The refusals above are already in the list of messages, so the questions are counted
            // from here.
            const qsizetype asked = fx->ui.messages().size();
            goToCell(view, batch, kInvPrice);
            MyGridText* price = view->grid()->gridColumn(kInvPrice)->text();
            // Answers are queued before the keys, as the questions come up while Enter is being
            // handled. The first meets the minimum price and the second the cost, so Cancel falls
            // on the second question.
            fx->ui.answer(UserInterface::Ok);
            fx->ui.answer(UserInterface::Cancel);
            type(QStringLiteral("80"));
            press(Qt::Key_Return);
            QCOMPARE(fx->ui.messages().size(), asked + 2);
            QCOMPARE(fx->ui.messages().at(asked).text, QStringLiteral("Цена ниже минимальной цены 90,00"));
            // Icon, buttons and default button are added into one code. The default is the second
            // button, Cancel, so a plain Enter at the question does not accept the low price.
            QCOMPARE(fx->ui.messages().at(asked).code,
                     MessageIcon::Information + MessageButtons::OkCancel + MessageButtons::SecondDefault);
            QCOMPARE(fx->ui.messages().at(asked + 1).text, QStringLiteral("Цена ниже себестоимости 120,00"));
            QVERIFY(price->isEditing());
            QCOMPARE(price->editor()->value().toCurrency(), units(150));
            QCOMPARE(rowField(cursor, batch, "price"), units(150));
            // Every question answered OK: the price is taken and the row computed.
            price->editor()->selectAll();
            fx->ui.answer(UserInterface::Ok);
            fx->ui.answer(UserInterface::Ok);
            type(QStringLiteral("115"));
            press(Qt::Key_Return);
            QVERIFY(!price->isEditing());
            // 115 is above the minimum 90 and below the cost 120, so the last question is about
            // the cost.
            QCOMPARE(fx->ui.messages().last().text, QStringLiteral("Цена ниже себестоимости 120,00"));
            // Two at the new price: 2 * 115 = 230.
            QCOMPARE(rowField(cursor, batch, "summa"), units(230));
            QCOMPARE(view->totalPanel()->text()->text(), QStringLiteral("230,00"));
            lookAt(QStringLiteral("datainvin"));
        });
        QCOMPARE(invoice->field("total").toCurrency(), units(230));
        QVERIFY2(invoice->Save(), qPrintable(lastMessage()));
        auto left = fx->db().run(QStringLiteral("SELECT remainder FROM \"SupData\" WHERE batch = 1"));
        QVERIFY(left && left->next());
        // The column holds the raw integer of a Currency, so it is rebuilt with fromRaw and not
        // read as a whole number. Five were left and two were taken, which gives 3.
        QCOMPARE(Currency::fromRaw(left->value(0).toLongLong()), units(3));
    }

    // While the invoice's window is open the main menu has its pad, which moves between
    // the rows; afterwards the pad is gone. Closing by the close box keeps the cell typed.
    void invoicePadAndCloseBox()
    {
        QVERIFY(openBackend(QStringLiteral("sqlite")));
        addBatch(QStringLiteral("_SUP1"), QStringLiteral("G"), 1, 8, 5);
        addBatch(QStringLiteral("_SUP2"), QStringLiteral("G"), 2, 8, 8);
        addBatch(QStringLiteral("_SUP3"), QStringLiteral("G"), 3, 8, 8);
        newInvoice();
        MainWindow window;
        InterFace face(&window);
        InterfaceItems::add(face);
        face.Show();
        window.show();
        // The invoice's own window is open: the entry window is modal to it alone.
        DocumentWindowsUi windows(window.mdiArea());
        windows.registerForm(QStringLiteral("INVOICE"), [] { return new DocumentForm; });
        // This object is local to the test, so the fixture's windows are put back as current
        // before it goes out of scope.
        DocumentWindows::setCurrent(&windows);
        invoice->ShowForm(Value());
        auto* form = qobject_cast<DocumentForm*>(invoice->form());
        QVERIFY(form);
        // Looks through the menu bar anew at each call, because the pad comes and goes with the
        // entry window. Null means that it is not there.
        const auto pad = [&window]() -> QMenu* {
            for (QAction* action : window.menuBar()->actions())
                if (action->menu() && action->menu()->objectName() == QStringLiteral("PadData"))
                    return action->menu();
            return nullptr;
        };
        enter(invoice, [&](DataEntryView* view) {
            QCOMPARE(view->windowTitle(), invoice->FormCaption());
            QCOMPARE(view->parentWidget(), form);
            QMenu* menu = pad();
            QVERIFY(menu);
            QCOMPARE(menu->title().remove(QChar('&')), QStringLiteral("Данные"));
            QList<QAction*> entries = menu->actions();
            QVERIFY(entries.size() >= 4);
            for (QAction* entry : entries)
                QVERIFY(entry->isSeparator() || entry->isEnabled());
            auto* cursor = dynamic_cast<TempCursor*>(view->grid()->table());
            goToCell(view, 3, kInvAmount);
            type(QStringLiteral("1"));
            press(Qt::Key_Return);
            // "Первая строка", then "Следующая заполненная строка" finds the row typed.
            entries.at(0)->trigger();
            QCOMPARE(view->grid()->listModel()->recnoAt(view->grid()->currentIndex().row()), 1);
            entries.at(2)->trigger();
            // Row 2 is passed over because it has no quantity yet; row 3 got its 1 above.
            QCOMPARE(view->grid()->listModel()->recnoAt(view->grid()->currentIndex().row()), 3);
            menu->popup(window.menuBar()->actionGeometry(menu->menuAction()).bottomLeft()
                        + window.menuBar()->mapToGlobal(QPoint(0, 0)));
            lookAt(QStringLiteral("datainvin-pad"));
            menu->hide();
            // The main menu takes the mouse while the document's window does not.
            QTest::mouseClick(window.menuBar(), Qt::LeftButton, Qt::NoModifier,
                              window.menuBar()->actionGeometry(menu->menuAction()).center());
            // Retried, since the menu may appear some turns of the event loop after the click.
            QTRY_VERIFY(menu->isVisible());
            menu->hide();
            QTest::qWait(100);
            // The click in the main window may have taken the activation away, and typed keys
            // follow the focus of the active window, so the entry window is brought back first.
            view->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), view);
            view->grid()->setFocus();
            // A value typed but not left goes in with the close box.
            goToCell(view, 2, kInvAmount);
            type(QStringLiteral("4"));
            QVERIFY(view->close());
            // No Enter or Tab was pressed, so it is the closing that stored the 4.
            QCOMPARE(rowField(cursor, 2, "amount"), units(4));
        });
        QVERIFY(!pad());
        DocumentWindows::setCurrent(&fx->windows);
        QCOMPARE(invoice->data()->cursor()->count(), 2);
        // Rows 2 and 3 went into the invoice: (4 + 1) * 150 = 750.
        QCOMPARE(invoice->field("total").toCurrency(), units(750));
    }

    // The layout the user left is the one the window opens with next time.
    void layoutKept()
    {
        QVERIFY(openBackend(QStringLiteral("sqlite")));
        WorkAreas::instance().open(QStringLiteral("CONFIG"));
        newSupply();
        // enter() closes this window with Escape, so the size and the column width must be kept on
        // that way out too. The second run opens a window for the same supply and finds them.
        enter(supply, [](DataEntryView* view) {
            view->resize(640, 300);
            view->grid()->setColumnWidth(view->grid()->gridColumn(1)->section(), 222);
        });
        enter(supply, [](DataEntryView* view) {
            QCOMPARE(view->size(), QSize(640, 300));
            QCOMPARE(view->grid()->columnWidth(view->grid()->gridColumn(1)->section()), 222);
        });
    }

    // "Резерв" for a supply whose goods were sold: refused on leaving the box with the
    // message, the former type back and the focus kept; "Готово" then keeps the type.
    void supplyOptionsReserve_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("sold");
        QTest::newRow("sqlite, sold") << "sqlite" << true;
        QTest::newRow("sqlite, untouched") << "sqlite" << false;
        QTest::newRow("postgres, sold") << "postgres" << true;
    }
    void supplyOptionsReserve()
    {
        QFETCH(bool, sold);
        OPEN_BACKEND();
        // The remainder follows the case: 6 of 10 when four are sold below, the whole 10
        // otherwise.
        addBatch(QStringLiteral("_SUP1"), QStringLiteral("G"), 1, 10, sold ? 6 : 10);
        if (sold)
            sell(1, QStringLiteral("G"), 4);
        Table* headers = WorkAreas::instance().table(QStringLiteral("SUPPLY"));
        QVERIFY(headers->goTop());
        QVERIFY(supply->Load());
        DocumentWindowsUi windows(nullptr);
        DocumentWindows::setCurrent(&windows);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SupplyOptionForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            ran = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Параметры поставки"));
            CodeCombo* box = dialog->typeBox();
            box->setFocus(Qt::TabFocusReason);
            QCOMPARE(box->value().toInt(), 2);
            lookAt(QStringLiteral("supplyoptions"));
            // The list is walked as the keys do it: two steps down lead from type 2 to type 4.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(box->value().toInt(), 4);
            press(Qt::Key_Tab);
            // A short run of the event loop, so that work queued on leaving the box is done before
            // the focus and the messages are checked.
            QTest::qWait(20);
            if (sold) {
                QCOMPARE(
                    lastMessage(),
                    QStringLiteral("Невозможно перевести поставку в резерв, так как часть товара поставки продана"));
                QCOMPARE(fx->ui.messages().last().title, QStringLiteral("Параметры поставки"));
                QCOMPARE(fx->ui.messages().last().code, MessageIcon::Information);
                QCOMPARE(box->value().toInt(), 2);
                QCOMPARE(QApplication::focusWidget(), box);
            } else {
                QVERIFY(fx->ui.messages().isEmpty());
                QCOMPARE(QApplication::focusWidget(), dialog->cashBox());
            }
            // Both cases go on from the payment box. After a refusal the type is 2 again, so the
            // box can now be left, and Up then takes the payment type from 2 to 1.
            dialog->cashBox()->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Up);
            dialog->cmdOk()->click();
        });
        supply->GetOption();
        DocumentWindows::setCurrent(&fx->windows);
        QVERIFY(ran);
        QCOMPARE(supply->field("doctype").toInt(), sold ? 2 : 4);
        QCOMPARE(supply->field("cashtype").toInt(), 1);
        // True in the refused case as well, since the payment type was changed there.
        QVERIFY(supply->changes);
        if (!sold) {
            QVERIFY2(supply->Save(), qPrintable(lastMessage()));
            auto stored = fx->db().run(QStringLiteral("SELECT doctype, cashtype FROM \"Supply\""));
            QVERIFY(stored && stored->next());
            QCOMPARE(stored->value(0).toInt(), 4);
            QCOMPARE(stored->value(1).toInt(), 1);
        }
    }

    // The invoice's options: "Готово" copies both boxes, "Отмена" changes nothing.
    void invoiceOptions_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void invoiceOptions()
    {
        QFETCH(bool, accept);
        QVERIFY(openBackend(QStringLiteral("sqlite")));
        newInvoice();
        // Cleared after the new invoice is filled in, so that the flag checked at the end tells of
        // the dialog alone.
        invoice->changes = false;
        DocumentWindowsUi windows(nullptr);
        DocumentWindows::setCurrent(&windows);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TradeOptionForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Параметры накладной"));
            QCOMPARE(dialog->typeBox()->value().toInt(), 1);
            QCOMPARE(dialog->cashBox()->value().toInt(), 1);
            // Both values differ from the starting 1 and 1, so a box that was not copied, or was
            // copied after "Отмена", shows up in the checks.
            dialog->typeBox()->setValue(Value(3));
            dialog->cashBox()->setValue(Value(2));
            lookAt(QStringLiteral("invoiceoptions"));
            if (accept)
                dialog->cmdOk()->click();
            else
                dialog->cmdCancel()->click();
        });
        // Returns once the dialog has closed, so the fields below are read after its choice has
        // been applied or dropped.
        invoice->GetOption();
        DocumentWindows::setCurrent(&fx->windows);
        QCOMPARE(invoice->field("doctype").toInt(), accept ? 3 : 1);
        QCOMPARE(invoice->field("cashtype").toInt(), accept ? 2 : 1);
        QCOMPARE(invoice->changes, accept);
    }
};

// Supplies the main function with a QApplication and runs the slots, with init() and cleanup()
// around each data row. The generated file is included below because the class with Q_OBJECT is
// declared in this source and not in a header.
QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
