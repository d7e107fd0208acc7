// Printing on the demo firm through the program's own path: each document type prints a
// stored document with the form its data folder was given (lines, owner and partner
// filled in) and its list with the list's form; every document window and every list
// window prints, previews and opens its form from the menu's commands; the preview
// offers the PDF; the designer, reached with Ctrl and from the preview, saves a changed
// form that then prints changed.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/amountwords.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "reports/frxreader.h"
#include "reports/printclass.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "reports/shippedforms.h"
#include "trade/customer.h"
#include "trade/invoice.h"
#include "trade/item.h"
#include "trade/part.h"
#include "trade/storage.h"
#include "trade/supply.h"
#include "trade/trademodule.h"
#include "ui/documents/documentform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/storageview.h"
#include "ui/lists/storageviewsui.h"
#include "ui/reports/designerdocument.h"
#include "ui/reports/designerwindow.h"
#include "ui/reports/reportdevicesui.h"
#include "ui/reports/reportpdfsave.h"
#include "ui/shell/mainwindow.h"

#include "support_demofirm.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// The printer and the preview write the report to a PDF to read back; the designer
// notes the form it was asked to open.
class PdfPrinter : public ReportDevices {
public:
    // Where the next report is written; a test sets it before it prints.
    QString path;
    QString form;
    QString device;   // "print", "preview" or "design": what was asked last
    int pages = 0;
    QStringList problems;
    bool print(ReportRun& run, const PrinterOptions&) override { return write(run, QStringLiteral("print")); }
    bool preview(ReportRun& run) override { return write(run, QStringLiteral("preview")); }
    // Opens no window, so a design command returns at once and leaves only the form's name and
    // "design" behind.
    bool design(const ReportRun::Request& request) override
    {
        form = request.formfile;
        device = QStringLiteral("design");
        return true;
    }

private:
    bool write(ReportRun& run, const QString& how)
    {
        // The form and device are noted before writing, so a test can tell which form was asked
        // for even if the PDF fails. Pages and problems are read afterwards because they come from
        // the finished run.
        form = run.request().formfile;
        device = how;
        QString error;
        const bool ok = run.writePdf(path, &error);
        pages = run.pageCount();
        problems = run.problems();
        return ok;
    }
};

// Calls `act` with the first top-level widget of type T once it is shown.
template <typename T> void whenShown(std::function<void(T*)> act, int tries = 200)
{
    // A modal dialog holds up the caller in its own event loop, so the wait must be started before
    // the call that opens it. It looks every 20 ms, 201 times at the default, about four seconds,
    // then gives up silently; callers therefore keep a flag or count of their own. What `act`
    // captures by reference must live that long.
    QTimer::singleShot(20, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible()) {
                // Returning after the call ends the polling, so `act` runs at most once for each
                // wait.
                act(found);
                return;
            }
        }
        if (tries > 0)
            whenShown<T>(act, tries - 1);
    });
}

// The designer's label with that text changed to another, saved and closed.
void relabel(DesignerWindow* designer, const QString& from, const QString& to)
{
    DesignerDocument& doc = *designer->document();
    for (int i = 0; i < doc.form().objects.size(); ++i) {
        // A label keeps its text as a quoted string expression, so both the search and the
        // replacement go through quoted(). Every label with the old text is changed.
        if (doc.form().objects[i].expression == ReportForm::quoted(from)) {
            // editCurrent() works on the selection, so the object is selected first.
            doc.select({i});
            doc.editCurrent(QStringLiteral("Текст"), [&](ReportObject& o) { o.expression = ReportForm::quoted(to); });
        }
    }
    // Saved before closing, so the form file already holds the new text when the designer is gone.
    designer->save();
    designer->close();
}

// Needs the pdftotext program on the path. Line breaks and runs of spaces become single spaces, so
// expected text must be simplified the same way before it is searched for. A failure returns a
// text that matches nothing expected and shows up in the test's message.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed)");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Trimmed because fixed-width character fields come padded with spaces, which the printed text
// does not keep.
QString text(const Record& record, const char* field)
{
    return record.value(QString::fromUtf8(field)).toText().trimmed();
}

}   // namespace

// One database, window and kernel serve all the tests here, so state carries over from one to the
// next. A test that opens a document closes it, one that sets the active window clears it, and the
// designer test puts back both the report device and the form it changed.
class TestPrintForms : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(QStringLiteral("demo")); }

    std::unique_ptr<Database> m_db;
    ScriptedInterface m_ui;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DocumentWindowsUi> m_windows;
    std::unique_ptr<StorageViewsUi> m_views;
    std::unique_ptr<Kernel> m_kernel;
    // The current report device from initTestCase() on, except while the designer test uses the
    // real windows.
    PdfPrinter m_printer;

    // This is the program's own work area, not a copy: moving its record pointer moves it for the
    // windows as well.
    Table* table(const QString& name) { return WorkAreas::instance().table(name); }

    // The owner's or partner's row of the customer table.
    Record customer(const Value& custid)
    {
        // Opened under an alias of its own, so the search does not move the program's Customer
        // table. A customer that is not found gives an empty Record, which the caller has to
        // check.
        Table customers(*m_db, QStringLiteral("Customer"), QStringLiteral("test_customer"));
        return customers.locate({{QStringLiteral("custid"), custid}}) ? customers.record() : Record();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(DemoFirmSupport::build(folder()));
        QString error;
        m_db = DemoFirmSupport::open(folder(), &error);
        QVERIFY2(m_db, qPrintable(error));
        // The forms are read from the demo folder, which is also where the designer test saves its
        // change.
        globals().reports = folder() + QStringLiteral("/Reports/");
        m_window = std::make_unique<MainWindow>();
        m_windows = std::make_unique<DocumentWindowsUi>(m_window->mdiArea());
        UserInterface::setCurrent(&m_ui);
        DocumentWindows::setCurrent(m_windows.get());
        m_views = std::make_unique<StorageViewsUi>(m_window->mdiArea());
        StorageViews::setCurrent(m_views.get());
        m_kernel = std::make_unique<Kernel>(&m_ui);
        TradeModule::registerTypes(*m_kernel);
        // From here on a print, preview or design command ends in m_printer, with no dialog to
        // answer.
        ReportDevices::setCurrent(&m_printer);
    }

    void cleanupTestCase()
    {
        // The device and the kernel go before the views and windows they use, and the database
        // closes after all of them.
        ReportDevices::setCurrent(nullptr);
        m_kernel.reset();
        StorageViews::setCurrent(nullptr);
        m_views.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        m_windows.reset();
        m_window.reset();
        DemoFirmSupport::close();
        m_db.reset();
    }

    void everyTypeNamesAShippedForm()
    {
        QStringList shipped;
        // Only the part before the first dot is kept, in capitals, so "Card.frx" would be compared
        // as "CARD" with the form names of the types, which carry no extension.
        for (const ShippedForms::Form& form : ShippedForms::forms())
            shipped << form.file.section('.', 0, 0).toUpper();
        for (const char* name : {"SUPPLY", "INVOICE", "ORDER", "PAYMENT", "CUSTOMER", "ITEM", "PART"}) {
            Document* type = DemoFirmSupport::type(*m_kernel, QString::fromUtf8(name));
            QVERIFY2(type, name);
            QVERIFY2(shipped.contains(type->reportform.toUpper()), qPrintable(name + type->reportform));
            QVERIFY2(shipped.contains(type->listreportform.toUpper()), qPrintable(type->listreportform));
        }
    }

    void listFormsShowTheGridsColumns()
    {
        // What each list window shows, column by column, is what its form prints.
        const QList<QPair<QString, GridDefinition>> lists {
            {ShippedForms::kSupplyList, Supply::gridDefinition()},
            {ShippedForms::kInvoiceList, Invoice::gridDefinition()},
            {ShippedForms::kCustomerList, Customer::gridDefinition()},
            {ShippedForms::kItemList, Item::gridDefinition()},
            {ShippedForms::kGroupList, Part::gridDefinition()},
        };
        for (const auto& [file, grid] : lists) {
            QString error;
            const std::optional<ReportForm> form =
                FrxReader::read(folder() + QStringLiteral("/Reports/") + file, &error);
            QVERIFY2(form, qPrintable(error));
            QStringList printed;
            // Only the fields of the detail band are collected; its labels and lines are no
            // columns. Comparing whole lists makes a missing, extra or reordered column fail, not
            // just a wrong name.
            for (int index : form->objectsIn(form->band(ReportBand::Kind::Detail))) {
                if (form->objects[index].kind == ReportObject::Kind::Field)
                    printed << form->objects[index].expression.toLower();
            }
            QStringList shown;
            for (const GridColumn& column : grid.columns)
                shown << column.source.toLower();
            QCOMPARE(printed, shown);
        }
    }

    void documentsPrintFromTheirForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("heading");
        QTest::newRow("supply") << "SUPPLY"
                                << "Supply"
                                << "SupData"
                                << "ПРИХОДНАЯ НАКЛАДНАЯ №";
        QTest::newRow("invoice") << "INVOICE"
                                 << "Invoice"
                                 << "InvData"
                                 << "ТОВАРНАЯ НАКЛАДНАЯ №";
        // An empty "lines" marks a document without a table of lines; its heading is then checked
        // without the number.
        QTest::newRow("receipt") << "ORDER"
                                 << "Order"
                                 << ""
                                 << "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР";
        QTest::newRow("payment") << "PAYMENT"
                                 << "Payment"
                                 << ""
                                 << "РАСХОДНЫЙ КАССОВЫЙ ОРДЕР";
    }

    void documentsPrintFromTheirForms()
    {
        QFETCH(QString, type);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        QFETCH(QString, heading);
        Document* document = DemoFirmSupport::type(*m_kernel, type);
        QVERIFY(document);
        // A document with VAT: its words and signatures are all there to see.
        Table* headers = table(header);
        QVERIFY(headers);
        headers->setOrder(QString());
        QVERIFY(headers->goTop());
        // Stops at the first document whose VAT is not zero: with sums 0, 0 and 180 it stands on
        // the third. skip() returning false ends the loop when no document has VAT.
        while (headers->field(QStringLiteral("ndssum")).toCurrency() == Currency() && headers->skip())
            ;
        // Taken before the document opens, so the expected values do not depend on where opening
        // and printing leave the table.
        const Record row = headers->record();
        QVERIFY(document->Open(row.value(QStringLiteral("docid"))));
        m_printer.path = m_dir.filePath(header + QStringLiteral(".pdf"));
        m_printer.problems.clear();
        // Action 0 prints; 1, used in the designer test, opens the preview.
        QCOMPARE(document->Print(Value(qint64(0))), Value(true));
        QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
        // Folder, extension and letter case are left out, since the type gives only the bare name.
        QCOMPARE(QFileInfo(m_printer.form).completeBaseName().toUpper(), document->reportform.toUpper());
        const QString printed = pdfText(m_printer.path);
        QVERIFY2(
            printed.contains(heading + (lines.isEmpty() ? QString() : QStringLiteral(" %1").arg(text(row, "number")))),
            qPrintable(printed));
        const Record owner = customer(row.value(QStringLiteral("ownerid")));
        QVERIFY(!owner.isEmpty());
        QStringList expected {text(row, "name"), text(owner, "keeper")};
        // A supply is not searched for the owner's name. Elsewhere the first 20 characters are
        // enough, so a long name that wraps or is cut in its box still matches.
        if (type != QLatin1String("SUPPLY"))
            expected << text(owner, "name").left(20);
        if (type == QLatin1String("INVOICE") || type == QLatin1String("PAYMENT"))
            expected << text(owner, "director");
        // The total must appear in words. For ORDER only the first two words are looked for: of
        // "Сто двадцать рублей 00 копеек" that would be "Сто двадцать".
        if (type != QLatin1String("ORDER"))
            expected << NtoC(row.value(QStringLiteral("total"))).simplified();
        else
            expected << NtoC(row.value(QStringLiteral("total"))).section(' ', 0, 1);
        // This line is the reason a document with VAT was searched for above.
        if (type == QLatin1String("INVOICE"))
            expected << QStringLiteral("В том числе НДС:");
        // Every line of the document, by its item's name.
        if (!lines.isEmpty()) {
            for (const Table::LinkedRow& line : table(lines)->rowsWhere(QStringLiteral("docid"), row.value("docid"))) {
                // The item is looked up under a separate alias, so the program's own Item table
                // stays where it is. A line whose item is missing fails the test here, before the
                // print is searched.
                Table items(*m_db, QStringLiteral("Item"), QStringLiteral("test_item"));
                QVERIFY(items.locate({{QStringLiteral("itemid"), line.values.value(QStringLiteral("itemid"))}}));
                expected << items.field(QStringLiteral("name")).toText().simplified().left(25);
            }
        }
        for (const QString& part : expected)
            QVERIFY2(printed.contains(part.simplified()), qPrintable(part + QStringLiteral("\n") + printed));
        QVERIFY(document->Close());
    }

    void listsPrintFromTheirForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("supplies") << "SUPPLY" << QStringList {"Дата", "Номер", "Поставщик", "Сумма", "Итого:"};
        QTest::newRow("invoices") << "INVOICE" << QStringList {"Дата", "Номер", "Клиент", "Сумма", "Итого:"};
        QTest::newRow("receipts") << "ORDER" << QStringList {"Плательщик", "Оплата", "Итого:"};
        QTest::newRow("payments") << "PAYMENT" << QStringList {"Получатель", "Оплата", "Итого:"};
        QTest::newRow("customers") << "CUSTOMER" << QStringList {"Кратко", "Наименование", "Адрес", "Телефон"};
    }

    void listsPrintFromTheirForms()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, headings);
        Document* document = DemoFirmSupport::type(*m_kernel, type);
        QVERIFY(document);
        m_printer.path = m_dir.filePath(type + QStringLiteral("-list.pdf"));
        m_printer.problems.clear();
        // Calls the windows' print directly with the type's list form, caption and alias, so no
        // list window has to be open.
        const std::optional<Value> result =
            m_windows->print({document->listreportform, document->listcaption, document->alias, std::nullopt}, 0);
        // The result is optional, so it is tested for a value before it is compared; an empty one
        // fails.
        QVERIFY(result && *result == Value(true));
        QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
        const QString printed = pdfText(m_printer.path);
        // The caption and the record total are checked in each list along with the column
        // headings; the total must equal the table's own record count.
        headings << document->listcaption
                 << QStringLiteral("Всего записей: %1").arg(table(document->alias)->recCount());
        for (const QString& part : headings)
            QVERIFY2(printed.contains(part), qPrintable(part));
        // The demo lists are long enough for a second page, so the run also passes a page break.
        QVERIFY(m_printer.pages > 1);
    }

    void everyDocumentWindowPrintsPreviewsAndOpensItsForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");   // a field of the record the print shows
        for (const char* type : {"SUPPLY", "INVOICE", "ORDER", "PAYMENT"})
            QTest::newRow(type) << type << "name";
        // The customer's print is checked by the "inn" field, while the other types are checked by
        // their name.
        QTest::newRow("CUSTOMER") << "CUSTOMER"
                                  << "inn";
        QTest::newRow("ITEM") << "ITEM"
                              << "name";
        QTest::newRow("PART") << "PART"
                              << "name";
    }

    // Print, preview and the form, as the File menu's commands reach the open window.
    void everyDocumentWindowPrintsPreviewsAndOpensItsForm()
    {
        QFETCH(QString, type);
        QFETCH(QString, shown);
        Document* document = DemoFirmSupport::type(*m_kernel, type);
        QVERIFY(document);
        Table* rows = table(document->alias);
        QVERIFY(rows && rows->goTop());
        // A group with goods, whose names its print lists.
        QStringList expected;
        if (type == QLatin1String("PART")) {
            // The goods are found by the group's key, the same link the print has to follow. An
            // empty group would leave nothing to prove, hence the check after the loop.
            for (Table::LinkedRow& item :
                 table(QStringLiteral("Item"))->rowsWhere(QStringLiteral("groupid"), rows->field("groupid")))
                expected << text(item.values, "name").left(25);
            QVERIFY(!expected.isEmpty());
        }
        expected << text(rows->record(), qPrintable(shown)).left(25);
        QVERIFY(document->Open(rows->field(document->keyfield)));
        auto* form = qobject_cast<DocumentForm*>(document->form());
        QVERIFY(form);
        // The window is made active as it would be when the menu is used, and is cleared again
        // before Close() so that no closed window stays recorded.
        m_ui.setActiveWindow(form);
        const QString file = PrintClass::resolvedPath(document->reportform);
        for (const auto& [code, device] : {std::pair {20, "print"}, {21, "preview"}, {24, "design"}}) {
            // Cleared each time, so a command that reaches no device fails the comparison below
            // instead of passing on the value of the one before.
            m_printer.device.clear();
            m_printer.problems.clear();
            m_printer.path = m_dir.filePath(type + QString::fromUtf8(device) + QStringLiteral(".pdf"));
            // printAction() turns the menu's code into the action number the form's print() takes.
            form->print(DocumentForm::printAction(code));
            QCOMPARE(m_printer.device, QString::fromUtf8(device));
            QCOMPARE(QFileInfo(m_printer.form).fileName().toUpper(), QFileInfo(file).fileName().toUpper());
            // The design command writes no PDF, so there is nothing to read back.
            if (code == 24)
                continue;
            QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
            const QString printed = pdfText(m_printer.path);
            for (const QString& part : expected)
                QVERIFY2(printed.contains(part.simplified()), qPrintable(part + QStringLiteral("\n") + printed));
        }
        m_ui.setActiveWindow(nullptr);
        QVERIFY(document->Close());
    }

    void everyListWindowPrintsPreviewsAndOpensItsForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pane");   // of the storage view
        for (const char* type : {"SUPPLY", "INVOICE", "ORDER", "PAYMENT", "CUSTOMER"})
            QTest::newRow(type) << type << "";
        // Goods and groups have no list window of their own here: they are the right and left
        // panes of the storage view, so the row says which pane to make active.
        QTest::newRow("goods") << "ITEM"
                               << "right";
        QTest::newRow("groups") << "PART"
                                << "left";
    }

    // Print, preview and the form from the menu while the list window is the active one:
    // the list's rows in its order under its caption.
    void everyListWindowPrintsPreviewsAndOpensItsForm()
    {
        QFETCH(QString, type);
        QFETCH(QString, pane);
        Document* document = DemoFirmSupport::type(*m_kernel, type);
        QVERIFY(document);
        QObject* window = nullptr;
        Table* rows = nullptr;
        QString caption;
        if (pane.isEmpty()) {
            QVERIFY(document->List());
            window = document->listform();
            rows = table(document->alias);
            caption = document->listcaption;
        } else {
            // F4, and "Склад" in the chooser.
            Storage* stock = nullptr;
            // The kernel numbers its documents from 1, so the last index is documentcount()
            // itself. The storage document is recognised by its class.
            for (int i = 1; i <= m_kernel->documentcount(); ++i) {
                if (auto* found = qobject_cast<Storage*>(m_kernel->document(i)))
                    stock = found;
            }
            QVERIFY(stock);
            m_ui.chooseLine(0);
            m_kernel->Shell(Value(qint64(14)));
            const QList<UserInterface::ChooserLine> lines = m_ui.choices().last().lines;
            for (int line = 0; line < lines.size(); ++line) {
                if (lines.at(line).text.endsWith(QStringLiteral("Склад")))
                    m_ui.chooseLine(line + 1);
            }
            QVERIFY(m_kernel->Shell(Value(qint64(14))).toBool());
            auto* view = qobject_cast<StorageView*>(stock->listform());
            QVERIFY(view);
            MyGrid* grid = pane == QLatin1String("left") ? view->leftGrid() : view->rightGrid();
            // The active pane decides which list is printed and under which title, so it is set
            // before printTitle() is asked.
            view->setActivegrid(grid);
            window = view;
            rows = grid->table();
            caption = view->printTitle();
            // The right pane's title includes the name of the group the left pane stands on, so it
            // must be read while that record is current.
            QCOMPARE(caption,
                     pane == QLatin1String("left")
                         ? QStringLiteral("Группы товаров")
                         : QStringLiteral("Товары группы «%1»")
                               .arg(view->leftGrid()->table()->field(QStringLiteral("name")).toText().trimmed()));
        }
        QVERIFY(window && rows);
        m_ui.setActiveWindow(window);
        // Printing walks through the rows, yet the user's place in the list has to stay; the
        // record number is compared with this after each command.
        const qint64 standing = rows->recNo();
        // The goods in the order the pane shows them.
        QStringList shown;
        if (pane == QLatin1String("right")) {
            QVERIFY(rows->goTop());
            // Returning true keeps the scan going. It moves the table, so the record is put back
            // afterwards, or the comparison with `standing` would fail for a reason of the test's
            // own.
            rows->scan([&](const Table& t) {
                shown << t.field(QStringLiteral("name")).toText().simplified().left(20);
                return true;
            });
            rows->standOn(standing);
            // A single row would prove nothing about the order.
            QVERIFY(shown.size() > 1);
        }
        for (const auto& [code, device] : {std::pair {20, "print"}, {21, "preview"}, {24, "design"}}) {
            m_printer.device.clear();
            m_printer.problems.clear();
            m_printer.path = m_dir.filePath(type + pane + QString::fromUtf8(device) + QStringLiteral(".pdf"));
            // The command goes through the kernel, which has to find the active window itself.
            m_kernel->Shell(Value(qint64(code)));
            QCOMPARE(m_printer.device, QString::fromUtf8(device));
            QCOMPARE(QFileInfo(m_printer.form).fileName().toUpper(),
                     QFileInfo(PrintClass::resolvedPath(document->listreportform)).fileName().toUpper());
            QCOMPARE(rows->recNo(), standing);
            if (code == 24)
                continue;
            QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
            const QString printed = pdfText(m_printer.path);
            QVERIFY2(printed.contains(caption.simplified()), qPrintable(caption));
            QVERIFY2(printed.contains(QStringLiteral("Всего записей: %1").arg(rows->recCount())), qPrintable(printed));
            if (pane == QLatin1String("right")) {
                // The goods of the group in the list's order.
                qsizetype from = 0;
                for (const QString& name : shown) {
                    // Each search starts where the last name was found, so a name printed only
                    // earlier gives -1 and fails. Starting at that place and not after it lets two
                    // goods with the same first 20 characters match.
                    const qsizetype at = printed.indexOf(name, from);
                    QVERIFY2(at >= 0, qPrintable(name + QStringLiteral("\n") + printed));
                    from = at;
                }
            }
        }
        m_ui.setActiveWindow(nullptr);
    }

    void theDesignerSavesAChangedFormThatPrintsChanged_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("Ctrl and print") << false;
        QTest::newRow("from the preview") << true;
    }

    // On the customer's window: the designer changes the card's heading and saves it;
    // the next print shows the new heading.
    void theDesignerSavesAChangedFormThatPrintsChanged()
    {
        QFETCH(bool, fromPreview);
        Document* document = DemoFirmSupport::type(*m_kernel, QStringLiteral("CUSTOMER"));
        QVERIFY(document);
        Table* rows = table(document->alias);
        QVERIFY(rows && rows->goTop());
        QVERIFY(document->Open(rows->field(document->keyfield)));
        auto* form = qobject_cast<DocumentForm*>(document->form());
        QVERIFY(form);
        m_ui.setActiveWindow(form);
        // Each row uses its own new heading, so the second cannot pass on what the first one
        // printed.
        const QString heading =
            fromPreview ? QStringLiteral("КАРТОЧКА КОНТРАГЕНТА") : QStringLiteral("КАРТОЧКА ПАРТНЕРА");
        // The real preview and designer windows are needed here. m_printer is put back before the
        // final print, which is read from a PDF again.
        ReportDevices::setCurrent(&ReportDevicesUi::instance());
        bool designed = false;
        if (fromPreview) {
            int previews = 0;
            // Runs for both previews: the first opens the designer, the second, shown after the
            // designer closes, is dismissed. It and the counter are captured by reference, which
            // holds because print(1) does not return until the preview is done.
            std::function<void(QPrintPreviewDialog*)> onPreview = [&](QPrintPreviewDialog* dialog) {
                QAction* design = dialog->findChild<QAction*>(QStringLiteral("designer"));
                // A missing designer button also closes the dialog, so the test fails on the count
                // of previews instead of hanging.
                if (++previews > 1 || !design) {
                    dialog->reject();
                    return;
                }
                // The wait for the designer starts before the button is triggered, in case the
                // trigger returns only when the designer is closed.
                whenShown<DesignerWindow>([&](DesignerWindow* designer) {
                    designed = true;
                    relabel(designer, QStringLiteral("КАРТОЧКА КЛИЕНТА"), heading);
                    // Waits for the preview again once the form is saved, which makes the count 2.
                    whenShown<QPrintPreviewDialog>(onPreview);
                });
                design->trigger();
            };
            whenShown<QPrintPreviewDialog>(onPreview);
            form->print(1);
            QCOMPARE(previews, 2);
        } else {
            // With Ctrl held, the plain print action opens the designer. The key is released
            // afterwards, or the last print(0) would design again and write no PDF.
            m_ui.holdModifiers(Qt::ControlModifier);
            whenShown<DesignerWindow>([&](DesignerWindow* designer) {
                designed = true;
                relabel(designer, QStringLiteral("КАРТОЧКА КЛИЕНТА"), heading);
            });
            form->print(0);
            m_ui.holdModifiers(Qt::NoModifier);
        }
        ReportDevices::setCurrent(&m_printer);
        // Catches the case where the wait ran out without a designer, which whenShown() does not
        // report.
        QVERIFY(designed);
        m_printer.path = m_dir.filePath(QStringLiteral("changed.pdf"));
        form->print(0);
        const QString printed = pdfText(m_printer.path);
        // The firm's form is installed afresh for what follows.
        const ShippedForms::Result reinstalled = ShippedForms::install(folder() + QStringLiteral("/Reports"), true);
        m_ui.setActiveWindow(nullptr);
        QVERIFY(document->Close());
        QVERIFY2(printed.contains(heading), qPrintable(printed));
        // The old heading must be gone too, so the new one replaced it and was not added beside
        // it.
        QVERIFY(!printed.contains(QStringLiteral("КАРТОЧКА КЛИЕНТА")));
        QVERIFY(reinstalled.ok);
    }

    void thePreviewOffersThePdf()
    {
        ReportRun run;
        ReportRun::Request request;
        request.formfile = folder() + QStringLiteral("/Reports/") + ShippedForms::kCustomerList;
        request.title = QStringLiteral("Клиенты: ООО/ИП");
        QString error;
        QVERIFY2(run.load(request, &error, table(QStringLiteral("Customer"))), qPrintable(error));
        const QString pdf = m_dir.filePath(QStringLiteral("saved.pdf"));
        bool offered = false;
        // Set before the preview opens, so it fires inside the dialog's event loop. The dialog is
        // rejected whether or not the button was found, which lets preview() return.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
                if (!dialog)
                    continue;
                // A dialog without a tool bar gives an empty list of actions, so the test fails on
                // `offered` and not on a null pointer.
                const auto* bar = dialog->findChild<QToolBar*>();
                for (QAction* action : bar ? bar->actions() : QList<QAction*>())
                    offered = offered || action->text() == ReportPdfSave::caption();
                dialog->reject();
            }
        });
        ReportDevicesUi::instance().preview(run);
        QVERIFY(offered);
        // A file name cannot hold the colon and the slash on every platform, so "Клиенты: ООО/ИП"
        // is suggested as "Клиенты ООО ИП.pdf".
        QCOMPARE(ReportPdfSave::suggestedName(request.title), QStringLiteral("Клиенты ООО ИП.pdf"));
        QVERIFY(ReportPdfSave::save(run, pdf, nullptr));
        // Only the file name is changed; the title printed in the PDF keeps both characters.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Клиенты: ООО/ИП")));
    }
};

QTEST_MAIN(TestPrintForms)
#include "tst_printforms.moc"
