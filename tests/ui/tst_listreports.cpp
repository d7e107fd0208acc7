// The Service menu's quick report and exports from the lists of the demo firm: the preview
// of the quick report (the designer with Ctrl), the workbook and page of the list in their
// folders, and the message for a window that has no list.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "reports/listexport.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "support_demofirm.h"
#include "trade/storage.h"
#include "trade/trademodule.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/myview.h"
#include "ui/lists/storageview.h"
#include "ui/lists/storageviewsui.h"
#include "ui/reports/listreportcommands.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where the reports went: the preview's form and its first rows, the designer's form.
class Devices : public ReportDevices {
public:
    QStringList calls;
    QString form;
    int objects = 0;
    // The run is read while it is still alive. Only the path and the object count are copied out,
    // so the test can look at them after the command has returned.
    bool preview(ReportRun& run) override
    {
        calls.append(QStringLiteral("preview"));
        form = run.request().formfile;
        objects = int(run.form().objects.size());
        return true;
    }
    bool design(const ReportRun::Request& request) override
    {
        calls.append(QStringLiteral("design"));
        form = request.formfile;
        // Answers whether the form file is on disk at the moment of the call, so the designer's
        // result depends on the generated form still being there.
        return QFile::exists(request.formfile);
    }
};

// The program as the clerk starts it on the demo firm, in the firm's folder; put away in
// order whatever a failed check left.
struct Firm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    // Initialised before the constructor's body changes the working directory, so it holds the
    // folder the test program was in, and the destructor can go back to it.
    QString before = QDir::currentPath();
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DocumentWindowsUi> windows;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<InterFace> face;

    explicit Firm(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        QDir::setCurrent(folder);
        window = std::make_unique<MainWindow>();
        // Built on the main window's area, so it has to go before the window does. The line below
        // registers a plain pointer to it, which the destructor clears first.
        windows = std::make_unique<DocumentWindowsUi>(window->mdiArea());
        DocumentWindows::setCurrent(windows.get());
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
        face = std::make_unique<InterFace>(window.get());
        InterfaceItems::add(*face);
        face->Show();
        window->show();
    }
    // Goes backwards through the constructor: menus and kernel go while the window and the
    // registered interface still exist, and each global pointer is cleared before its object is
    // destroyed. Resetting an empty pointer does nothing, so this also works after a constructor
    // that returned early from its check.
    ~Firm()
    {
        face.reset();
        kernel.reset();
        DocumentWindows::setCurrent(nullptr);
        windows.reset();
        window.reset();
        QDir::setCurrent(before);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }
};

}   // namespace

class TestListReports : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Registered for the whole test class, so its records carry over from one data row to the
    // next; the tests clear calls before they count.
    Devices m_devices;
    // Paths in the order the exports handed them over: after "toexcel" and then "tohtml", index 0
    // is the workbook and index 1 the page.
    QStringList m_opened;

    QString folder() const { return m_dir.filePath(QStringLiteral("firm")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The firm is built once; each data row then opens the same folder through a Firm of its
        // own.
        QVERIFY(DemoFirmSupport::build(folder()));
        ReportDevices::setCurrent(&m_devices);
        // Takes the place of opening the exported file: the path is noted and no other program is
        // started.
        ListExport::setOpener([this](const QString& file, bool) {
            m_opened.append(file);
            return 42;
        });
    }

    void cleanupTestCase()
    {
        // The opener captures this object and the devices are its member, so both registrations
        // end before it is destroyed.
        ListExport::setOpener({});
        ReportDevices::setCurrent(nullptr);
    }

    void serviceCommands_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wide");   // wider than a landscape page: asked first, answered Yes
        for (const char* type : {"INVOICE", "SUPPLY", "CUSTOMER", "PART", "ORDER", "PAYMENT"})
            QTest::newRow(type) << QString::fromLatin1(type) << false;
        QTest::newRow("ITEM") << QStringLiteral("ITEM") << true;
    }

    void serviceCommands()
    {
        QFETCH(QString, type);
        QFETCH(bool, wide);
        Firm firm(folder());
        ScriptedInterface& ui = firm.ui;
        InterFace& face = *firm.face;
        QMdiArea* area = firm.window->mdiArea();
        {
            Document* document = DemoFirmSupport::type(*firm.kernel, type);
            QVERIFY(document);
            QVERIFY(document->List());
            QMdiSubWindow* sub = area->currentSubWindow();
            QVERIFY(sub);

            m_devices.calls.clear();
            // The answer has to be waiting before the command runs, because the question comes up
            // inside run().
            if (wide)
                ui.answer(6);
            face.run(Value(QStringLiteral("qreport")));
            QVERIFY2(m_devices.calls == QStringList {QStringLiteral("preview")},
                     qPrintable(ui.messages().isEmpty() ? QString() : ui.messages().back().text));
            // A form with more than 5 objects shows that the preview received a generated layout
            // and not a blank page.
            QVERIFY(m_devices.objects > 5);
            QVERIFY(!QFile::exists(m_devices.form));   // gone with the generator
            // Ctrl is held in the scripted interface, not on a keyboard, and stays held until
            // released, so it is let go right after the command.
            ui.holdModifiers(Qt::ControlModifier);
            if (wide)
                ui.answer(6);
            face.run(Value(QStringLiteral("qreport")));
            ui.holdModifiers(Qt::NoModifier);
            // The list is not cleared between the two runs, so it now holds the preview and then
            // the design; the last entry belongs to this run.
            QCOMPARE(m_devices.calls.last(), QStringLiteral("design"));

            m_opened.clear();
            face.run(Value(QStringLiteral("toexcel")));
            face.run(Value(QStringLiteral("tohtml")));
            QCOMPARE(m_opened.size(), 2);
            QVERIFY2(m_opened[0].startsWith(QDir(folder()).filePath(QStringLiteral("Export/Excel/"))),
                     qPrintable(m_opened[0]));
            QVERIFY2(m_opened[1].startsWith(QDir(folder()).filePath(QStringLiteral("Export/Html/"))),
                     qPrintable(m_opened[1]));
            QVERIFY(QFileInfo(m_opened[0]).size() > 0);
            QVERIFY(QFileInfo(m_opened[1]).size() > 0);
            // A wide list is asked about twice, once for the preview and once for the designer,
            // which gives 2 messages; the two exports must add none.
            const qsizetype asked = wide ? 2 : 0;
            QCOMPARE(ui.messages().size(), asked);

            // A window without a list: the message of the export and no file; with its
            // own export command named, that command runs instead.
            QWidget plain;
            QVERIFY(!ListReportCommands::toExcel(&plain));
            QCOMPARE(ui.messages().size(), asked + 1);
            QCOMPARE(ui.messages().back().text, ListExport::unfitText());
            QCOMPARE(ui.messages().back().code, 64);
            QCOMPARE(ui.messages().back().title, QStringLiteral("Экспорт в Excel"));
            // Refused without a message: the count checked further down is still asked + 1, the
            // one that toExcel added.
            QVERIFY(!ListReportCommands::quickReport(&plain));
            // The property names a slot of the widget itself. The widget must be shown first,
            // since a window that was never shown already counts as hidden and the check would
            // prove nothing.
            plain.setProperty("ExportToHtml", QStringLiteral("hide"));
            plain.show();
            QVERIFY(ListReportCommands::toHtml(&plain));
            QVERIFY(plain.isHidden());
            QCOMPARE(ui.messages().size(), asked + 1);
            QCOMPARE(m_opened.size(), 2);
            document->Close();
        }
    }

    // The storage view holds two lists: the commands act on the pane in focus, the
    // groups on the left, the goods of the current group on the right.
    void storageViewPanes()
    {
        Firm firm(folder());
        // Declared after the firm and so destroyed before it, while the area it works on still
        // exists.
        StorageViewsUi views(firm.window->mdiArea());
        StorageViews::setCurrent(&views);
        Storage* stock = nullptr;
        // The kernel numbers its documents from 1 to documentcount() inclusive.
        for (int i = 1; i <= firm.kernel->documentcount(); ++i) {
            if (auto* found = qobject_cast<Storage*>(firm.kernel->document(i)))
                stock = found;
        }
        QVERIFY(stock);
        QVERIFY(stock->List());
        auto* view = qobject_cast<StorageView*>(stock->listform());
        QVERIFY(view);
        // The scripted interface has to be told which window is active; the pane is then chosen
        // with setActivegrid, without moving the real focus.
        firm.ui.setActiveWindow(view);
        for (MyGrid* grid : {view->leftGrid(), view->rightGrid()}) {
            view->setActivegrid(grid);
            // Taken from the record the pane's own table stands on. The exported page must contain
            // this name, which shows that the list of this pane was written and not its
            // neighbour's.
            const QString name = grid->table()->field(QStringLiteral("name")).toText().trimmed();
            QVERIFY(!name.isEmpty());
            m_devices.calls.clear();
            m_opened.clear();
            // Messages pile up over both panes, so each pass counts from here: 0 more for the
            // groups, 1 more for the goods.
            const qsizetype said = firm.ui.messages().size();
            firm.face->run(Value(QStringLiteral("toexcel")));
            firm.face->run(Value(QStringLiteral("tohtml")));
            QCOMPARE(m_opened.size(), 2);
            QFile page(m_opened[1]);
            QVERIFY(page.open(QIODevice::ReadOnly));
            // The page is written in Windows-1251, so its bytes are decoded before the search; the
            // name is escaped as in HTML, where a quote or an ampersand in it would be an entity.
            QStringDecoder cp1251("Windows-1251");
            const QString html = cp1251(page.readAll());
            QVERIFY2(html.contains(name.toHtmlEscaped()), qPrintable(name));
            QVERIFY(QFileInfo(m_opened[0]).size() > 0);
            // The goods are wider than a landscape page: asked, and answered Yes.
            const bool wide = grid == view->rightGrid();
            if (wide)
                firm.ui.answer(6);
            firm.face->run(Value(QStringLiteral("qreport")));
            QVERIFY2(m_devices.calls == QStringList {QStringLiteral("preview")},
                     qPrintable(firm.ui.messages().size() > said ? firm.ui.messages().back().text : name));
            QCOMPARE(firm.ui.messages().size(), said + (wide ? 1 : 0));
        }
        // The list is closed while its view's registration still stands; only then is the global
        // pointer cleared.
        QVERIFY(stock->Close());
        StorageViews::setCurrent(nullptr);
    }
};

QTEST_MAIN(TestListReports)
#include "tst_listreports.moc"
