// Printing on the demo firm through the program's own path: each document type prints a
// stored document with the form its data folder was given (lines, owner and partner
// filled in) and its list with the list's form; the preview offers the PDF.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/amountwords.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "reports/frxreader.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "reports/shippedforms.h"
#include "trade/customer.h"
#include "trade/invoice.h"
#include "trade/supply.h"
#include "trade/trademodule.h"
#include "ui/documents/documentwindowsui.h"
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

// The printer writes the report to a PDF to read back.
class PdfPrinter : public ReportDevices {
public:
    QString path;
    QString form;
    int pages = 0;
    QStringList problems;
    bool print(ReportRun& run, const PrinterOptions&) override
    {
        form = run.request().formfile;
        QString error;
        const bool ok = run.writePdf(path, &error);
        pages = run.pageCount();
        problems = run.problems();
        return ok;
    }
};

QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed)");
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

QString text(const Record& record, const char* field)
{
    return record.value(QString::fromUtf8(field)).toText().trimmed();
}

}   // namespace

class TestPrintForms : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(QStringLiteral("demo")); }

    std::unique_ptr<Database> m_db;
    ScriptedInterface m_ui;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DocumentWindowsUi> m_windows;
    std::unique_ptr<Kernel> m_kernel;
    PdfPrinter m_printer;

    Table* table(const QString& name) { return WorkAreas::instance().table(name); }

    // The owner's or partner's row of the customer table.
    Record customer(const Value& custid)
    {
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
        globals().reports = folder() + QStringLiteral("/Reports/");
        m_window = std::make_unique<MainWindow>();
        m_windows = std::make_unique<DocumentWindowsUi>(m_window->mdiArea());
        UserInterface::setCurrent(&m_ui);
        DocumentWindows::setCurrent(m_windows.get());
        m_kernel = std::make_unique<Kernel>(&m_ui);
        TradeModule::registerTypes(*m_kernel);
        ReportDevices::setCurrent(&m_printer);
    }

    void cleanupTestCase()
    {
        ReportDevices::setCurrent(nullptr);
        m_kernel.reset();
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
        for (const ShippedForms::Form& form : ShippedForms::forms())
            shipped << form.file.section('.', 0, 0).toUpper();
        for (const char* name : {"SUPPLY", "INVOICE", "ORDER", "PAYMENT", "CUSTOMER"}) {
            Document* type = DemoFirmSupport::type(*m_kernel, QString::fromUtf8(name));
            QVERIFY2(type, name);
            if (!type->reportform.isEmpty())
                QVERIFY2(shipped.contains(type->reportform.toUpper()), qPrintable(type->reportform));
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
        };
        for (const auto& [file, grid] : lists) {
            QString error;
            const std::optional<ReportForm> form =
                FrxReader::read(folder() + QStringLiteral("/Reports/") + file, &error);
            QVERIFY2(form, qPrintable(error));
            QStringList printed;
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
        while (headers->field(QStringLiteral("ndssum")).toCurrency() == Currency() && headers->skip())
            ;
        const Record row = headers->record();
        QVERIFY(document->Open(row.value(QStringLiteral("docid"))));
        m_printer.path = m_dir.filePath(header + QStringLiteral(".pdf"));
        m_printer.problems.clear();
        QCOMPARE(document->Print(Value(qint64(0))), Value(true));
        QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
        QCOMPARE(QFileInfo(m_printer.form).completeBaseName().toUpper(), document->reportform.toUpper());
        const QString printed = pdfText(m_printer.path);
        QVERIFY2(
            printed.contains(heading + (lines.isEmpty() ? QString() : QStringLiteral(" %1").arg(text(row, "number")))),
            qPrintable(printed));
        const Record owner = customer(row.value(QStringLiteral("ownerid")));
        QVERIFY(!owner.isEmpty());
        QStringList expected {text(row, "name"), text(owner, "keeper")};
        if (type != QLatin1String("SUPPLY"))
            expected << text(owner, "name").left(20);
        if (type == QLatin1String("INVOICE") || type == QLatin1String("PAYMENT"))
            expected << text(owner, "director");
        if (type != QLatin1String("ORDER"))
            expected << NtoC(row.value(QStringLiteral("total"))).simplified();
        else
            expected << NtoC(row.value(QStringLiteral("total"))).section(' ', 0, 1);
        if (type == QLatin1String("INVOICE"))
            expected << QStringLiteral("В том числе НДС:");
        // Every line of the document, by its item's name.
        if (!lines.isEmpty()) {
            for (const Table::LinkedRow& line : table(lines)->rowsWhere(QStringLiteral("docid"), row.value("docid"))) {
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
        const std::optional<Value> result =
            m_windows->print({document->listreportform, document->listcaption, document->alias, std::nullopt}, 0);
        QVERIFY(result && *result == Value(true));
        QVERIFY2(m_printer.problems.isEmpty(), qPrintable(m_printer.problems.join('\n')));
        const QString printed = pdfText(m_printer.path);
        headings << document->listcaption
                 << QStringLiteral("Всего записей: %1").arg(table(document->alias)->recCount());
        for (const QString& part : headings)
            QVERIFY2(printed.contains(part), qPrintable(part));
        QVERIFY(m_printer.pages > 1);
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
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
                if (!dialog)
                    continue;
                const auto* bar = dialog->findChild<QToolBar*>();
                for (QAction* action : bar ? bar->actions() : QList<QAction*>())
                    offered = offered || action->text() == ReportPdfSave::caption();
                dialog->reject();
            }
        });
        ReportDevicesUi::instance().preview(run);
        QVERIFY(offered);
        QCOMPARE(ReportPdfSave::suggestedName(request.title), QStringLiteral("Клиенты ООО ИП.pdf"));
        QVERIFY(ReportPdfSave::save(run, pdf, nullptr));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Клиенты: ООО/ИП")));
    }
};

QTEST_MAIN(TestPrintForms)
#include "tst_printforms.moc"
