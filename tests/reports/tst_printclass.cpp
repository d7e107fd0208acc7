// The print object: resolving the form, its messages, the keyboard, the printer options,
// the user's prompt setting, the scope, the record position it restores, and the
// document print object with the owner's forms.
#include "app/preferences.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/table.h"
#include "reports/frxwriter.h"
#include "reports/printdocument.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "support/testdatabase.h"
#include "support_reports.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTests;

namespace {

// Records what the print object asked for; the printer writes a PDF to read back.
class Recorder : public ReportDevices {
public:
    // Holds one entry per device call in the order made. Tests compare the whole list, so a second
    // call or a wrong device fails them as surely as none.
    QStringList calls;
    PrinterOptions options;
    QString pdf;
    QString lastForm;
    QHash<QString, Record> records;
    // Runs inside a print, after the PDF is written and before the print object gets control back,
    // so a test can change the table at that moment. Left empty, it is skipped.
    std::function<void()> during;

    // The options are kept before the run is rendered, so they can be read even when writing the
    // PDF fails. Only this method sets them; preview and design leave the values of the last
    // print.
    bool print(ReportRun& run, const PrinterOptions& given) override
    {
        calls.append(QStringLiteral("print"));
        options = given;
        return record(run);
    }
    bool preview(ReportRun& run) override
    {
        calls.append(QStringLiteral("preview"));
        return record(run);
    }
    // Design receives a request rather than a run, so nothing is rendered here and the PDF keeps
    // the content of an earlier print.
    bool design(const ReportRun::Request& request) override
    {
        calls.append(QStringLiteral("design"));
        lastForm = request.formfile;
        return true;
    }

private:
    // Shared by print and preview. The result of writePdf is taken before the hook runs and
    // returned after it, so whatever the hook does to the data cannot alter what the print object
    // is told.
    bool record(ReportRun& run)
    {
        lastForm = run.request().formfile;
        records = run.request().records;
        QString error;
        const bool ok = run.writePdf(pdf, &error);
        if (during)
            during();
        return ok;
    }
};

}   // namespace

// One folder, one interface and one recorder serve all the tests. Forms written by one test stay
// for the next and messages pile up, so tests either count messages from a starting size or look
// at the last one.
class TestPrintClass : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedInterface m_ui;
    Recorder m_devices;

    QString reports() const { return m_dir.filePath(QStringLiteral("Reports")); }

    // A list of the `account` table's names.
    void writeForm(const QString& name)
    {
        QString error;
        // A failed check here returns from this helper only, not from the test that called it; the
        // test is marked as failed all the same.
        QVERIFY2(FrxWriter::write(listForm({QStringLiteral("accountid"), QStringLiteral("name")}),
                                  QDir(reports()).filePath(name), &error),
                 qPrintable(error));
    }

    // Row i gets the code "A<i>" and the name "Фирма <i>", counting from 1. In an empty table the
    // record number therefore matches the digit: record 2 is A2, which storage() relies on.
    static void fill(Table& table, int rows)
    {
        for (int i = 1; i <= rows; ++i) {
            QVERIFY(table.append({{QStringLiteral("accountid"), Value(QStringLiteral("A%1").arg(i))},
                                  {QStringLiteral("name"), Value(QStringLiteral("Фирма %1").arg(i))}}));
        }
    }

    // Pages are joined with a form feed, so text at the end of one page cannot run together with
    // the start of the next and give a false match.
    QString printedText() const { return pdfPages(m_devices.pdf).join('\f'); }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder has to exist before the first writeForm(), which writes straight into it.
        QDir().mkpath(reports());
        UserInterface::setCurrent(&m_ui);
        ReportDevices::setCurrent(&m_devices);
        m_devices.pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
    }

    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees the calls, the hook or the held keys of the row before it. Messages and printer options
    // are not cleared.
    void init()
    {
        resetGlobals();
        // Set after the reset, so that the reset cannot undo it. Bare form names are looked up in
        // this folder.
        globals().reports = reports();
        m_devices.calls.clear();
        m_devices.during = nullptr;
        m_ui.holdModifiers(Qt::NoModifier);
    }

    // Both registrations point at members of this object, so they are withdrawn before the object
    // goes.
    void cleanupTestCase()
    {
        ReportDevices::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }

    void namesResolveInTheReportsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");   // relative to the temporary folder
        // A bare name gains both the reports folder and the extension. The other two rows each
        // bring one of these and must gain only the part they lack.
        QTest::newRow("a bare name") << "ItemCard"
                                     << "Reports/ItemCard.FRX";
        QTest::newRow("a folder, no extension") << "Other/Card"
                                                << "Other/Card.FRX";
        QTest::newRow("an extension of its own") << "Card.rep"
                                                 << "Reports/Card.rep";
    }

    void namesResolveInTheReportsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A name with a folder is made absolute here, while a bare one is passed as it is, so that
        // resolvedPath itself has to add the reports folder. "Other/Card" goes in as
        // "<temp>/Other/Card" and must come back with ".FRX" and no "Reports" in it.
        const QString full = name.contains('/') ? m_dir.filePath(name) : name;
        QCOMPARE(PrintClass::resolvedPath(full), m_dir.filePath(expected));
    }

    void aFormIsFoundWhateverTheLetterCase()
    {
        writeForm(QStringLiteral("itemcard.frx"));
        PrintClass printer;
        printer.formfile = QStringLiteral("ItemCard");
        QVERIFY(printer.print(PrintClass::Preview));
        // The resolved name is written back into formfile, with the letters as they are on disk:
        // "ItemCard" was asked for, "itemcard.frx" is reported.
        QCOMPARE(printer.formfile, QDir(reports()).filePath(QStringLiteral("itemcard.frx")));
        QCOMPARE(m_devices.calls, QStringList {QStringLiteral("preview")});
    }

    void messagesOfTheResolution_data()
    {
        QTest::addColumn<QString>("formfile");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        // The two failures to find a form use the fixed title "Печать", although the test gives
        // the print object the title "Список". Only the message about the action carries the
        // object's own title.
        QTest::newRow("no form named") << "" << 0 << false << "Не определен файл отчета." << 16 << "Печать";
        // Only the folder goes through toNativeSeparators; the slash before the file name is a
        // literal part of the expected text, as is the closing full stop.
        QTest::newRow("no such file") << "Missing" << 0 << false
                                      << "Не найден файл отчета " + QDir::toNativeSeparators(reports())
                + "/Missing.FRX." << 16
                                      << "Печать";
        // The form is found here, so print() returns true even though the action is refused with a
        // message and no device is called.
        QTest::newRow("an action of no meaning")
            << "List.FRX" << 3 << true << "Недопустимая операция для печати" << 48 << "Список";
    }

    void messagesOfTheResolution()
    {
        QFETCH(QString, formfile);
        QFETCH(int, action);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, title);
        writeForm(QStringLiteral("List.FRX"));
        // Messages from earlier rows and tests are still in the list, so only the growth is
        // compared.
        const qsizetype before = m_ui.messages().size();
        PrintClass printer;
        printer.formfile = formfile;
        printer.title = QStringLiteral("Список");
        QCOMPARE(printer.print(action), result);
        // Checked before back() is used: it proves that there is a message, that it came from this
        // print, and that there was only one.
        QCOMPARE(m_ui.messages().size(), before + 1);
        const ScriptedInterface::Message& message = m_ui.messages().back();
        QCOMPARE(message.text, text);
        QCOMPARE(message.code, code);
        QCOMPARE(message.title, title);
        // In none of the three rows may a device be reached, including the one where print()
        // returns true.
        QVERIFY(m_devices.calls.isEmpty());
    }

    void theKeyboardOverridesTheAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        QTest::newRow("print") << 0 << int(Qt::NoModifier) << "print";
        QTest::newRow("preview asked") << 1 << int(Qt::NoModifier) << "preview";
        QTest::newRow("edit asked") << 2 << int(Qt::NoModifier) << "design";
        QTest::newRow("print with Shift") << 0 << int(Qt::ShiftModifier) << "preview";
        QTest::newRow("print with Ctrl") << 0 << int(Qt::ControlModifier) << "design";
        // Ctrl wins when both keys are held: the result is the designer, not the preview that
        // Shift alone gives.
        QTest::newRow("print with both") << 0 << int(Qt::ShiftModifier | Qt::ControlModifier) << "design";
        // The keys are applied before the action is judged. Without Shift an unknown action such
        // as 3 in messagesOfTheResolution() ends in a message; with it, 7 becomes a plain preview.
        QTest::newRow("an action of no meaning with Shift") << 7 << int(Qt::ShiftModifier) << "preview";
    }

    void theKeyboardOverridesTheAction()
    {
        QFETCH(int, action);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        writeForm(QStringLiteral("List.FRX"));
        // The keys stay held until init() releases them, so they must be set before print() and
        // need no reset here.
        m_ui.holdModifiers(Qt::KeyboardModifiers(modifiers));
        PrintClass printer;
        printer.formfile = QStringLiteral("List");
        QVERIFY(printer.print(action));
        QCOMPARE(m_devices.calls, QStringList {call});
        // The designer must get the full resolved path with its extension, not the short "List"
        // the caller set.
        if (call == QLatin1String("design"))
            QCOMPARE(m_devices.lastForm, QDir(reports()).filePath(QStringLiteral("List.FRX")));
    }

    void copiesAndPagesReachThePrinter_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("expected");
        // Counts from 1 to 32767 pass unchanged and anything outside becomes 1. So 0, -2 and 32768
        // all give one copy: a number too large is not cut down to the maximum.
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("the most") << 32767 << 32767;
        QTest::newRow("too many") << 32768 << 1;
        QTest::newRow("negative") << -2 << 1;
    }

    void copiesAndPagesReachThePrinter()
    {
        QFETCH(int, copies);
        QFETCH(int, expected);
        writeForm(QStringLiteral("List.FRX"));
        PrintClass printer;
        printer.formfile = QStringLiteral("List");
        printer.copies = copies;
        printer.startpage = 2;
        printer.endpage = 4;
        // Without an argument print() goes to the printer. That matters here, as only the
        // recorder's print() stores the options checked below.
        QVERIFY(printer.print());
        QCOMPARE(m_devices.options.copies, expected);
        QCOMPARE(m_devices.options.firstPage, 2);
        QCOMPARE(m_devices.options.lastPage, 4);
        // Nothing in this test asks for the prompt, so it must be off; storage() covers the case
        // where the user's preference turns it on.
        QVERIFY(!m_devices.options.prompt);
    }

    void eachPrintHasAFreshIdentifier()
    {
        writeForm(QStringLiteral("List.FRX"));
        PrintClass printer;
        printer.formfile = QStringLiteral("List");
        QVERIFY(printer.print(PrintClass::Preview));
        // Copied because the next print on the same object replaces uuid.
        const QString first = printer.uuid;
        // Twenty hexadecimal digits are ten bytes at two digits each. The leading 5F checked next
        // is the character code of "_".
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{20}$")).match(first).hasMatch(), qPrintable(first));
        QVERIFY2(first.startsWith(QStringLiteral("5F")), qPrintable(first));   // the name begins with "_"
        QVERIFY(printer.print(PrintClass::Preview));
        QVERIFY(printer.uuid != first);
    }

    void anUnreadableFormGoesToTheErrorRoutine()
    {
        QFile file(QDir(reports()).filePath(QStringLiteral("Broken.FRX")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a table");
        // Closing flushes the text to disk, so that the print finds an existing file with bad
        // content rather than an empty one.
        file.close();
        PrintClass printer;
        printer.formfile = QStringLiteral("Broken");
        // The form exists, so it passes the resolution and fails only when read. The failure is
        // reported through a message, and print() still returns true.
        QVERIFY(printer.print());
        const ScriptedInterface::Message& message = m_ui.messages().back();
        QVERIFY2(message.text.startsWith(QStringLiteral("Message Форма отчета ")), qPrintable(message.text));
        QVERIFY2(message.text.contains(QStringLiteral("Broken.FRX")), qPrintable(message.text));
        // The last lines name the method and the line where the error arose; the class name and
        // the error number are in the title.
        QVERIFY2(message.text.endsWith(QStringLiteral("\nMethod print\nLine 0")), qPrintable(message.text));
        QCOMPARE(message.title, QStringLiteral("PrintClass 1098"));
        QVERIFY(m_devices.calls.isEmpty());
    }

    // Qt Test runs storage() once for each row added here, so the same checks are made against
    // every backend supplied.
    void storage_data() { TestServer::addBackendRows(); }

    void storage()
    {
        OPEN_TEST_DATABASE(test);
        WorkAreas& areas = WorkAreas::instance();
        // The work areas are shared by the whole program while the database belongs to this
        // function, so it has to be detached again at the end.
        areas.setDatabase(&test.db());
        Table* table = areas.open(QStringLiteral("account"));
        QVERIFY(table);
        fill(*table, 6);
        writeForm(QStringLiteral("List.FRX"));

        // The scope: for and while over the table, from the current row for while.
        QVERIFY(table->goTo(2));
        PrintClass printer;
        printer.formfile = QStringLiteral("List");
        printer.alias = QStringLiteral("account");
        // Rows failing this condition are skipped and the walk goes on: A4 is left out, but A5 is
        // still printed.
        printer.forCondition = QStringLiteral("accountid <> \"A4\"");
        // The first row failing this condition ends the walk. Starting from record 2 it admits A2
        // to A5 and stops at A6; with A4 skipped, rows 2, 3 and 5 are printed, and A1 lies before
        // the start.
        printer.whileCondition = QStringLiteral("accountid < \"A6\"");
        QVERIFY(printer.print());
        const QString text = printedText();
        for (const char* absent : {"Фирма 1", "Фирма 4", "Фирма 6"})
            QVERIFY2(!text.contains(QString::fromUtf8(absent)), qPrintable(text));
        for (const char* present : {"Фирма 2", "Фирма 3", "Фирма 5"})
            QVERIFY2(text.contains(QString::fromUtf8(present)), qPrintable(text));
        // Back on the record it was on, whatever the report did with the table.
        QCOMPARE(printer.recno, qint64(2));
        QCOMPARE(table->recNo(), qint64(2));

        // A table that became shorter during the print: the position stays as it was left.
        QVERIFY(table->goTo(5));
        // The hook fires while the print is under way, when record 5 has already been noted for
        // restoring. Emptying the table leaves no record 5 to go back to.
        m_devices.during = [table] { QVERIFY(table->zap()); };
        PrintClass second;
        second.formfile = QStringLiteral("List");
        second.alias = QStringLiteral("account");
        QVERIFY(second.print(PrintClass::Preview));
        // recno still tells where the table stood before the print, even though that position
        // could not be restored.
        QCOMPARE(second.recno, qint64(5));
        QVERIFY(table->recNo() != 5);
        // Without this the next print would empty the table again. It also drops the captured
        // table pointer before the areas are closed.
        m_devices.during = nullptr;

        // The user's choice to be asked for the printer: before a print, not before a preview.
        fill(*table, 2);
        QVERIFY(areas.open(QStringLiteral("CONFIG")));
        globals().userid = QStringLiteral("tester");
        QVERIFY(Preferences::LocalSet(QStringLiteral("Print.Prompt"), Value(true)));
        PrintClass asked;
        asked.formfile = QStringLiteral("List");
        asked.alias = QStringLiteral("account");
        QVERIFY(asked.print());
        // The test never sets prompt on the object. print() has to take it from the user's
        // preference and then pass it on in the printer options.
        QVERIFY(asked.prompt);
        QVERIFY(m_devices.options.prompt);
        // Tables are closed while their database is still attached and alive; the pointer in
        // `table` must not be used after this.
        areas.closeAll();
        areas.setDatabase(nullptr);
    }

    void documentsPrintWithTheOwnersForm_data() { TestServer::addBackendRows(); }

    void documentsPrintWithTheOwnersForm()
    {
        OPEN_TEST_DATABASE(test);
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(&test.db());
        Table* account = areas.open(QStringLiteral("account"));
        Table* lines = areas.open(QStringLiteral("SupData"));
        QVERIFY(account && lines);
        // The reports memo maps a document type to a form, one "TYPE=form" pair per line. For type
        // SUPPLY the second line is chosen, so the document prints with Arrival.FRX and the
        // INVOICE line is passed over.
        QVERIFY(account->append(
            {{QStringLiteral("accountid"), Value(QStringLiteral("OWN"))},
             {QStringLiteral("name"), Value(QStringLiteral("ООО Амбар"))},
             {QStringLiteral("reports"), Value::memo(QStringLiteral("INVOICE=Bill\r\nSUPPLY=Arrival"))}}));
        QVERIFY(account->append({{QStringLiteral("accountid"), Value(QStringLiteral("CUS"))},
                                 {QStringLiteral("name"), Value(QStringLiteral("Покупатель"))}}));
        // The D2 line stands between the two D1 lines, so a print that merely stopped at the first
        // foreign line would show one D1 line instead of two.
        for (const char* doc : {"D1", "D2", "D1"})
            QVERIFY(lines->append({{QStringLiteral("docid"), Value(QString::fromLatin1(doc))},
                                   {QStringLiteral("itemid"), Value(QStringLiteral("I-") + doc)}}));
        QString error;
        ReportForm form = listForm({QStringLiteral("docid"), QStringLiteral("itemid")});
        // The expression reads owner and customer, neither of which is a field of the printed
        // lines, so the print object must make both records available under these names.
        form.objects.append(text(0, 0, 300, QStringLiteral("owner.name + \" / \" + customer.name"), 40000));
        form.objects[0].left = 42000;
        QVERIFY2(FrxWriter::write(form, QDir(reports()).filePath(QStringLiteral("Arrival.FRX")), &error),
                 qPrintable(error));

        // Without a document there is nothing to print from: create() returns null and tells the
        // user why.
        QVERIFY(!PrintDocument::create(nullptr));
        QCOMPARE(m_ui.messages().back().text,
                 QStringLiteral("Объект печати документов может создаваться только из документа"));
        QCOMPARE(m_ui.messages().back().code, 48);

        Document document;
        document.alias = QStringLiteral("SupData");
        document.title = QStringLiteral("Приход");
        // Each field steers one part of the print: docid picks the lines, ownerid finds the record
        // that names the form, and accountid finds the customer.
        document.setRecord({{QStringLiteral("docid"), Value(QStringLiteral("D1"))},
                            {QStringLiteral("ownerid"), Value(QStringLiteral("OWN"))},
                            {QStringLiteral("accountid"), Value(QStringLiteral("CUS"))}});
        auto printer = PrintDocument::create(&document);
        QVERIFY(printer);
        QCOMPARE(printer->docid, QStringLiteral("D1"));
        // Must be set before printing, as it is the key looked up in the owner's reports memo.
        printer->documenttype = QStringLiteral("SUPPLY");
        QVERIFY(lines->goTo(1));
        QVERIFY(printer->printDocument(PrintClass::Preview));
        // formfile was never set here; it comes from the owner's memo by way of the usual
        // resolution in the reports folder.
        QCOMPARE(printer->formfile, QDir(reports()).filePath(QStringLiteral("Arrival.FRX")));
        QCOMPARE(printer->title, QStringLiteral("Приход"));
        const QString text = printedText();
        QCOMPARE(int(text.count(QStringLiteral("I-D1"))), 2);
        QVERIFY(!text.contains(QStringLiteral("I-D2")));
        QVERIFY2(text.contains(QStringLiteral("ООО Амбар / Покупатель")), qPrintable(text));
        QCOMPARE(printer->document->value(QStringLiteral("docid")).toText(), QStringLiteral("D1"));

        // An owner not in the table: an empty owner, and the form as it was (none here).
        document.record()[QStringLiteral("ownerid")] = Value(QStringLiteral("NOBODY"));
        auto other = PrintDocument::create(&document);
        other->documenttype = QStringLiteral("SUPPLY");
        // With no owner record there is no memo to take a form from, formfile stays empty, and the
        // print ends with the same message as an unnamed form.
        QVERIFY(!other->printDocument(PrintClass::Preview));
        // The owner is still an object, only without fields, so an unknown owner differs from a
        // null pointer.
        QVERIFY(other->owner && other->owner->isEmpty());
        QCOMPARE(m_ui.messages().back().text, QStringLiteral("Не определен файл отчета."));
        areas.closeAll();
        areas.setDatabase(nullptr);
    }
};

// Supplies main(). The class declares Q_OBJECT in a .cpp file, so the moc output has to be
// included after it for the test to link.
QTEST_MAIN(TestPrintClass)
#include "tst_printclass.moc"
