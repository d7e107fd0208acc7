// The supply and invoice windows on the demo firm, on SQLite and PostgreSQL: a stored
// document shows its lines and sums; a new one is made by keyboard (Новый, F6 for the
// customer, F7 for the lines through the entry model, Записать), opened again and deleted.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/picture.h"
#include "documents/document.h"
#include "documents/mydocument.h"
#include "engine/database.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "support/testserver.h"
#include "trade/datainvin.h"
#include "trade/datasupin.h"
#include "trade/pickerscursor.h"
#include "trade/pickerswindows.h"
#include "trade/trademodule.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cbopricetype.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"
#include "ui/documents/documentlines.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/invoiceform.h"
#include "ui/documents/supplyform.h"
#include "ui/shell/mainwindow.h"

#include "support_demofirm.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The customer picker as a clerk uses it: Enter on the first customer of the list.
class FirstCustomerPicker : public PickersWindows {
public:
    // Counts the calls, so a test can tell that F6 opened the picker exactly once.
    int shown = 0;
    bool showPicker(const PickersSetup&, PickersCursor& cursor) override
    {
        ++shown;
        // The cursor is left on the first customer, and this row is the choice. With an empty list
        // goTop() fails and the picker returns false.
        return cursor.goTop();
    }
};

// The program's windows, with the commands of the option dialogs noted instead of run.
class Windows : public DocumentWindowsUi {
public:
    using DocumentWindowsUi::DocumentWindowsUi;
    QStringList commands;
    bool runCommand(const QString& command, Document&) override
    {
        commands << command;
        return true;
    }
};

// The printer, noting the forms it was given.
class Printer : public ReportDevices {
public:
    QStringList forms;
    bool print(ReportRun& run, const PrinterOptions&) override
    {
        // The name is kept without its folder, so the tests can compare it whatever temporary
        // folder the reports lie in.
        forms << QFileInfo(run.request().formfile).fileName();
        return true;
    }
};

// A demo firm opened on one backend, with a scripted interface, picker and windows in place of a
// clerk. Members go in reverse order, so the database outlives the rest, and the window stands
// before the windows object that is built on its mdiArea().
struct Firm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    Windows windows {window.mdiArea()};
    FirstCustomerPicker picker;
    std::unique_ptr<Kernel> kernel;

    explicit Firm(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        PickersWindows::setCurrent(&picker);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
    }
    ~Firm()
    {
        // The entry callbacks are static and hold references to a test's local variables. They are
        // emptied first, so that no later call reaches a frame that has ended.
        DataSupIn::setWindow({});
        DataInvIn::setWindow({});
        kernel.reset();
        PickersWindows::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    Document* type(const QString& name) { return DemoFirmSupport::type(*kernel, name); }
    Table* table(const QString& name) { return WorkAreas::instance().table(name); }

    // The first stored document of the header table that has lines.
    QString documentWithLines(const QString& header, const QString& lines)
    {
        QString found;
        Table* t = table(lines);
        t->setOrder(QString());
        // The callback returns true to go on and false to stop, so the scan ends at the first line
        // whose header is stored. Lines without a header are passed over. The search moves the
        // header table but not the line table being scanned, and an empty text comes back when
        // nothing fits.
        t->scan([&](const Table& row) {
            const Value docid = row.field(QStringLiteral("docid"));
            if (table(header)->locate({{"docid", docid}}))
                found = docid.toText();
            return found.isEmpty();
        });
        return found;
    }

    // "name|price|amount|summa" of every stored line, as the window's pictures show them.
    QStringList storedLines(const QString& lines, const QString& docid)
    {
        // Builds what the window should show from the tables alone, using the same pictures, so
        // that rounding and separators agree with the cells. An item that is not found leaves its
        // name empty.
        const Globals& g = globals();
        QStringList shown;
        for (const Table::LinkedRow& line : table(lines)->rowsWhere(QStringLiteral("docid"), Value(docid))) {
            const Value itemid = line.values.value(QStringLiteral("itemid"));
            QString name;
            if (table(QStringLiteral("Item"))->locate({{"itemid", itemid}}))
                name = table(QStringLiteral("Item"))->field(QStringLiteral("name")).toText().trimmed();
            Value amount = line.values.value(QStringLiteral("amount"));
            // An invoice's working line holds the first quantity; the table the whole one.
            if (line.values.contains(QStringLiteral("amount2")))
                amount = Value(amount.toCurrency() - line.values.value(QStringLiteral("amount2")).toCurrency());
            shown << QStringList {name,
                                  Picture::transform(line.values.value(QStringLiteral("price")), g.pic_price).trimmed(),
                                  Picture::transform(amount, g.pic_amount).trimmed(),
                                  Picture::transform(line.values.value(QStringLiteral("summa")), g.pic_summa).trimmed()}
                         .join(QChar('|'));
        }
        // Both lists are sorted before they are compared, so the order of the lines does not
        // count, while a missing or doubled line still shows.
        shown.sort();
        return shown;
    }

    static QStringList shownLines(const DocumentLines& list)
    {
        QStringList shown;
        // Column 1 is left out because storedLines() has no counterpart for it; the other four
        // stand in the same order as there.
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            shown << QStringList {list.cellText(row, 0), list.cellText(row, 2), list.cellText(row, 3),
                                  list.cellText(row, 4)}
                         .join(QChar('|'));
        shown.sort();
        return shown;
    }

    // Live rows of a header table whose key is the docid.
    bool stored(const QString& header, const QString& docid) { return table(header)->locate({{"docid", docid}}); }
};

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    // Selecting the old text first makes the first letter typed replace it, so the box ends up
    // with just the new text.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Key by key, Cyrillic letters too, which the test library's ASCII table lacks.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    // Leaving the box by Tab lets it hand over its value as it does for a clerk; a value still
    // being typed might not have reached the document.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Alt and the underlined letter of a button, as a clerk presses it; the button shows
// itself pressed for a moment and then clicks.
void accessKey(QWidget* window, QAbstractButton* button)
{
    // The letter after the ampersand is the access key: "&Save" gives "S". With no ampersand
    // indexOf() returns -1, and adding 1 makes it the first letter of the text.
    const QString text = button->text();
    const QChar letter = text.at(text.indexOf(QChar('&')) + 1);
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(letter.toUpper().unicode()), QString(letter.toLower()),
                        Qt::AltModifier);
    QVERIFY(button->isDown());
    // The click comes when the button springs back, so returning earlier would let the test look
    // before the command has run. The wait keeps the event loop going meanwhile.
    QVERIFY(QTest::qWaitFor([button] { return !button->isDown(); }));
}

// Gives the form of a type once its window is active, since access keys and focus work only there.
// Null comes back for a null type, for a form of another class and for a window that does not
// become active in time, so callers check the result.
TradeDocumentForm* activeForm(Document* type)
{
    auto* form = qobject_cast<TradeDocumentForm*>(type ? type->form() : nullptr);
    if (form) {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            return nullptr;
    }
    return form;
}

// Batches taken by the invoice entry: the first rows with a whole unit on offer.
QList<qint64> batchesOnOffer(DataInvIn& entry, int count)
{
    // A batch must have at least 1 left, because the test takes one unit from each. The scan stops
    // when enough are found; with too few on offer the list is shorter, which the caller notices
    // by its size.
    QList<qint64> batches;
    entry.rows()->setOrder(QString());
    entry.rows()->scan([&](const Table& row) {
        if (row.field(QStringLiteral("remainder")).toCurrency() >= Currency::fromInt(1))
            batches << row.field(QStringLiteral("batch")).toInt();
        return batches.size() < count;
    });
    return batches;
}

// Looks the batch up anew at each call, so it gives what is stored at that moment, and moves the
// table there. A batch that is not found gives -1, which differs from a used-up one at 0.
Currency remainderOf(Table& supData, qint64 batch)
{
    return supData.locate({{"batch", Value(batch)}}) ? supData.field(QStringLiteral("remainder")).toCurrency()
                                                     : Currency::fromInt(-1);
}

}   // namespace

class TestTradeDocumentForms : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;
    // Stays empty when there is no test server. The clean-up goes by this and drops a schema only
    // if one was named.
    QString m_schema;

    QString folderOf(const QString& backend) const { return m_demo.path() + QChar('/') + backend; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(DemoFirmSupport::build(folderOf(QStringLiteral("sqlite"))));
        // The SQLite firm is built in either case. The PostgreSQL one needs the server, and
        // without it the set-up ends here with no failure, leaving the rows of that backend to
        // decide for themselves.
        if (!TestServer::missing().isEmpty())
            return;
        m_schema = TestServer::uniqueSchema(QStringLiteral("ui_docs"));
        QVERIFY(DemoFirmSupport::build(folderOf(QStringLiteral("postgres")), TestServer::initArguments(m_schema)));
    }

    void cleanupTestCase()
    {
        if (!m_schema.isEmpty())
            TestServer::dropSchema(m_schema);
    }

    void storedDocumentShowsItsLines_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        // Two backends by two kinds of document make four rows, from "sqlite supply" to "postgres
        // invoice".
        for (const char* backend : {"sqlite", "postgres"}) {
            QTest::addRow("%s supply", backend) << backend << "Supply"
                                                << "SupData";
            QTest::addRow("%s invoice", backend) << backend << "Invoice"
                                                 << "InvData";
        }
    }

    void storedDocumentShowsItsLines()
    {
        QFETCH(QString, backend);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        // Stands before the firm is opened, because the folder of the PostgreSQL backend is built
        // only when a server is there.
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        Firm firm(folderOf(backend));
        const QString docid = firm.documentWithLines(header, lines);
        QVERIFY(!docid.isEmpty());
        // The types are registered under the table's name in capitals: "Supply" becomes "SUPPLY".
        Document* type = firm.type(header.toUpper());
        QVERIFY(type && type->Open(Value(docid)));
        TradeDocumentForm* form = activeForm(type);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), qobject_cast<MyDocument*>(type)->FormCaption());
        QVERIFY(form->windowTitle().startsWith(type->title + QChar(' ')));

        DocumentLines* list = form->lines();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Наименование"));
        QCOMPARE(list->header()->sectionSize(0), 230);
        const QStringList expected = firm.storedLines(lines, docid);
        // Without this check two empty lists would pass as equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Firm::shownLines(*list), expected);

        const Value total = firm.table(header)->field(QStringLiteral("total"));
        // The invoice's picture has @Z, which shows a zero sum as blank; the supply's has not and
        // shows the zero. The expected text has to be made with the same picture as the box.
        const QString picture =
            header == QLatin1String("Invoice") ? QStringLiteral("@Z ") + globals().pic_summa : globals().pic_total;
        QCOMPARE(form->box(QStringLiteral("total"))->text(), Picture::transform(total, picture).trimmed());
        QCOMPARE(form->owner()->value().toText().trimmed(),
                 firm.table(header)->field(QStringLiteral("ownerid")).toText().trimmed());

        list->setFocus();
        QVERIFY(firm.ui.notices().contains(QStringLiteral("Данные документа")));
        // The picture is for looking at; the test does not compare it.
        form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/%1form.png").arg(header.toLower()));
        // Nothing was changed: leaving asks nothing.
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QVERIFY(firm.ui.messages().isEmpty());
    }

    void newSupplyByKeyboard_data() { TestServer::addBackendRows(); }

    void newSupplyByKeyboard()
    {
        QFETCH(QString, backend);
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        Firm firm(folderOf(backend));
        Document* supply = firm.type(QStringLiteral("SUPPLY"));
        // A stored supply with lines is opened first, so that the new one starts from a filled
        // window and the empty boxes prove that it was cleared.
        QVERIFY(supply
                && supply->Open(Value(firm.documentWithLines(QStringLiteral("Supply"), QStringLiteral("SupData")))));
        // The form is deleted some time after it closes. The QPointer shows this by turning null,
        // and the test waits for it before opening the document again.
        QPointer<TradeDocumentForm> form = activeForm(supply);
        QVERIFY(form);

        // "Новый" by its access key: a blank supply in the same window.
        accessKey(form, form->cmdNew());
        QCOMPARE(form->lines()->topLevelItemCount(), 0);
        QVERIFY(qobject_cast<SupplyForm*>(form.data())->supplier()->value().isEmpty());
        // The supply's picture shows zero sums as zero.
        QCOMPARE(form->box(QStringLiteral("total"))->text(),
                 Picture::transform(Value(Currency()), globals().pic_total).trimmed());

        QTest::keyClick(form, Qt::Key_F6);
        QCOMPARE(firm.picker.shown, 1);
        // The name comes from the document and not from the box, so the next comparison shows that
        // the choice reached both.
        const QString supplier = supply->field(QStringLiteral("name")).toText().trimmed();
        QVERIFY(!supplier.isEmpty());
        QCOMPARE(qobject_cast<SupplyForm*>(form.data())->supplier()->value().trimmed(), supplier);
        typeInto(form->box(QStringLiteral("docnumber")), QStringLiteral("СФ-118"));

        QStringList taken;
        // Stands in for the entry window and runs when F7 is pressed below, not here. It takes the
        // first two items and gives them prices and amounts: 50 by 3 is 150 and 12 by 10 is 120,
        // which makes the total of 270 checked afterwards.
        DataSupIn::setWindow([&](DataSupIn& entry) {
            entry.rows()->setOrder(QString());
            entry.rows()->scan([&](const Table& row) {
                taken << row.field(QStringLiteral("itemid")).toText();
                return taken.size() < 2;
            });
            // Rows are looked up by item after the scan has ended, so setting a price does not
            // disturb a scan still under way.
            QVERIFY(entry.setPrice(entry.rowOf(taken.at(0)), Currency::fromInt(50)));
            QVERIFY(entry.setAmount(entry.rowOf(taken.at(0)), Currency::fromInt(3)));
            QVERIFY(entry.setPrice(entry.rowOf(taken.at(1)), Currency::fromInt(12)));
            QVERIFY(entry.setAmount(entry.rowOf(taken.at(1)), Currency::fromInt(10)));
        });
        QTest::keyClick(form, Qt::Key_F7);
        // A callback that was not called would leave the list empty, so this also proves that F7
        // reached the entry.
        QCOMPARE(taken.size(), 2);
        QCOMPARE(form->lines()->topLevelItemCount(), 2);
        QCOMPARE(form->box(QStringLiteral("total"))->text(),
                 Picture::transform(Value(Currency::fromInt(270)), globals().pic_total).trimmed());

        accessKey(form, form->cmdSave());
        // value(0) gives an empty message when there is none, where at(0) would fail on the empty
        // list; the text may be worked out even when the check passes.
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        const QString docid = supply->field(QStringLiteral("docid")).toText();
        // The lookup leaves the table on the document it found, and the next comparison reads the
        // number from that row.
        QVERIFY(firm.stored(QStringLiteral("Supply"), docid));
        QCOMPARE(firm.table(QStringLiteral("Supply"))->field(QStringLiteral("docnumber")).toText().trimmed(),
                 QStringLiteral("СФ-118"));
        const QList<Table::LinkedRow> saved =
            firm.table(QStringLiteral("SupData"))->rowsWhere(QStringLiteral("docid"), Value(docid));
        QCOMPARE(saved.size(), 2);
        for (const Table::LinkedRow& line : saved) {
            // Saving must give each line a batch number. Nothing has been sold from the new
            // batches, so what remains equals the amount supplied.
            QVERIFY(line.values.value(QStringLiteral("batch")).toInt() > 0);
            QCOMPARE(line.values.value(QStringLiteral("remainder")), line.values.value(QStringLiteral("amount")));
        }
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form);

        // Opened again by its key, so the lines and the supplier now come from the tables and not
        // from what was typed.
        QVERIFY(supply->Open(Value(docid)));
        form = activeForm(supply);
        QVERIFY(form);
        QCOMPARE(Firm::shownLines(*form->lines()), firm.storedLines(QStringLiteral("SupData"), docid));
        QCOMPARE(qobject_cast<SupplyForm*>(form.data())->supplier()->value().trimmed(), supplier);
        form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/newsupply.png"));
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form);

        // The answer is laid ready before Delete(), which asks before it removes anything. Header
        // and lines both have to go.
        firm.ui.answer(UserInterface::Yes);
        QVERIFY(supply->Delete(Value(docid)));
        QVERIFY(!firm.stored(QStringLiteral("Supply"), docid));
        QVERIFY(firm.table(QStringLiteral("SupData"))->rowsWhere(QStringLiteral("docid"), Value(docid)).isEmpty());
    }

    void newInvoiceByKeyboard_data() { TestServer::addBackendRows(); }

    void newInvoiceByKeyboard()
    {
        QFETCH(QString, backend);
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        Firm firm(folderOf(backend));
        Document* invoice = firm.type(QStringLiteral("INVOICE"));
        QVERIFY(invoice && invoice->New());
        QPointer<TradeDocumentForm> form = activeForm(invoice);
        QVERIFY(form);
        // The same form under its own class, for the boxes that only an invoice has. This plain
        // pointer does not turn null, so it must not be used after the form has closed.
        auto* window = qobject_cast<InvoiceForm*>(form.data());
        QVERIFY(window);
        // A new invoice: price column 1 and every sum blank.
        QCOMPARE(window->priceType()->value().toInt(), 1);
        // Blank, where a new supply shows zeros: the invoice's picture leaves zero sums out.
        for (const char* field : {"total", "ndssum", "taxsum"})
            QCOMPARE(form->box(QString::fromLatin1(field))->text(), QString());
        if (form->owner()->currentIndex() < 0) {
            // The demo's shared settings may name no default owner: the clerk picks one.
            form->owner()->setFocus();
            QTest::keyClick(form->owner(), Qt::Key_Down);
        }
        QVERIFY(!invoice->field(QStringLiteral("ownerid")).toText().trimmed().isEmpty());

        QTest::keyClick(form, Qt::Key_F6);
        QCOMPARE(firm.picker.shown, 1);
        QVERIFY(!form->box(QStringLiteral("name"))->text().trimmed().isEmpty());
        QCOMPARE(invoice->field(QStringLiteral("custid")).toText().trimmed().isEmpty(), false);
        typeInto(window->text(), QStringLiteral("Доверенность 7"));

        QList<qint64> batches;
        QList<Currency> before;
        // A reference to the shared table, not a copy of it, so the remainders read through it are
        // those in the database at the time.
        Table& supData = *firm.table(QStringLiteral("SupData"));
        DataInvIn::setWindow([&](DataInvIn& entry) {
            batches = batchesOnOffer(entry, 2);
            for (qint64 batch : batches) {
                // The remainder is noted before the unit is taken, as the later checks for saving
                // and deleting both compare with it.
                before << remainderOf(supData, batch);
                QVERIFY(entry.setAmount(entry.rowOfBatch(batch), Currency::fromInt(1)));
            }
        });
        QTest::keyClick(form, Qt::Key_F7);
        QCOMPARE(batches.size(), 2);
        QCOMPARE(form->lines()->topLevelItemCount(), 2);
        QVERIFY(!form->box(QStringLiteral("total"))->text().isEmpty());

        accessKey(form, form->cmdSave());
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        const QString docid = invoice->field(QStringLiteral("docid")).toText();
        QVERIFY(firm.stored(QStringLiteral("Invoice"), docid));
        QCOMPARE(firm.table(QStringLiteral("Invoice"))->field(QStringLiteral("text")).toText().trimmed(),
                 QStringLiteral("Доверенность 7"));
        // Saving takes one unit from each batch: a remainder of 5 has to become 4.
        for (int i = 0; i < batches.size(); ++i)
            QCOMPARE(remainderOf(supData, batches.at(i)), before.at(i) - Currency::fromInt(1));
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form);

        QVERIFY(invoice->Open(Value(docid)));
        form = activeForm(invoice);
        QVERIFY(form);
        // Here the part with the second quantity in storedLines() comes into play, if the lines
        // have one.
        QCOMPARE(Firm::shownLines(*form->lines()), firm.storedLines(QStringLiteral("InvData"), docid));
        form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/newinvoice.png"));
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form);

        // Deleting gives the quantities back to their batches.
        firm.ui.answer(UserInterface::Yes);
        QVERIFY(invoice->Delete(Value(docid)));
        QVERIFY(!firm.stored(QStringLiteral("Invoice"), docid));
        // Compared with the amounts noted before the sale: the 4 from the example has to be 5
        // again.
        for (int i = 0; i < batches.size(); ++i)
            QCOMPARE(remainderOf(supData, batches.at(i)), before.at(i));
    }

    void printAndOptionButtons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("option");
        QTest::newRow("supply") << "SUPPLY"
                                << "SupOptn";
        QTest::newRow("invoice") << "INVOICE"
                                 << "InvOptn";
    }

    void printAndOptionButtons()
    {
        QFETCH(QString, type);
        QFETCH(QString, option);
        Firm firm(folderOf(QStringLiteral("sqlite")));
        Document* document = firm.type(type);
        QVERIFY(document && document->New());
        QPointer<TradeDocumentForm> form = activeForm(document);
        QVERIFY(form);
        form->cmdOption()->click();
        // The command was noted by Windows::runCommand() and no dialog opened, so the test is not
        // held up. The list must hold this one name and nothing else.
        QCOMPARE(firm.windows.commands, QStringList {option});
        // The print button reaches the print object with the type's form in the reports folder.
        globals().reports = folderOf(QStringLiteral("sqlite")) + QStringLiteral("/Reports/");
        Printer printer;
        ReportDevices::setCurrent(&printer);
        accessKey(form, form->cmdPrint());
        // Taken back before the checks: a failing check leaves the test at once and would
        // otherwise leave the pointer on a printer that no longer exists.
        ReportDevices::setCurrent(nullptr);
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        // The form's name is the type's report form with the extension in capitals, and one press
        // of the button must print it once.
        QCOMPARE(printer.forms, QStringList {document->reportform + QStringLiteral(".FRX")});
        // Laid ready in case closing the unsaved document asks whether to keep it.
        firm.ui.answer(UserInterface::No);
        form->close();
        // Either outcome will do, as the form may already be deleted or just hidden and waiting
        // for its deletion. The null test has to come first.
        QVERIFY(!form || !form->isVisible());
    }
};

QTEST_MAIN(TestTradeDocumentForms)
#include "tst_tradedocumentforms.moc"
