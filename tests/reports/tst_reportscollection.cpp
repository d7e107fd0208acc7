// The Reports collection and a report's round: the menu's entries in order, choices out
// of range, the remembered parameters per user and report, the filter ranges, a cancelled
// dialog, the window closed before a build, print and preview of the result through the
// shipped forms read back with pdftotext, and the document behind a row.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "reports/cardforms.h"
#include "reports/customercard.h"
#include "reports/frxreader.h"
#include "reports/lefts.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "reports/reports.h"
#include "reports/reportwindows.h"
#include "support/testdatabase.h"
#include "support_reports.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text has to be something Currency::parse accepts, because its result is dereferenced
// directly.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

// QVERIFY2 returns from this helper alone: a refused row marks the running test as failed, yet
// fillFirm goes on to its next row.
void add(Database& db, const QString& table, const Record& values)
{
    Table t(db, table);
    QVERIFY2(t.append(values), qPrintable(t.lastError()));
}

// A customer with an invoice and a cash receipt order; an item with one supply.
void fillFirm(Database& db)
{
    // The balance of 10 opens the customer's card. The documents below then move it: 10 - 50 = -40
    // after the supply, 1194.50 after the invoice, 994.50 after the cash receipt. The printed form
    // is checked against -40,00 and 994,50, so a change to one total here changes those texts too.
    add(db, "Customer", {{"custid", Value("C1")}, {"name", Value("Альфа")}, {"saldo", money("10")}});
    add(db, "Part", {{"groupid", Value("G1")}, {"name", Value("Крупы")}});
    add(db, "Item", {{"itemid", Value("I1")}, {"groupid", Value("G1")}, {"name", Value("Гречка")}});
    add(db, "Supply",
        {{"docid", Value("S1")},
         {"custid", Value("C1")},
         {"date", Value(QDate(2004, 3, 1))},
         {"number", Value(qint64(4))},
         {"doctype", Value(qint64(2))},
         {"total", money("50")}});
    // 5 units at 10 make the supply's total of 50, and the same 50,00 is looked for on the printed
    // stock report.
    add(db, "SupData",
        {{"docid", Value("S1")},
         {"itemid", Value("I1")},
         {"batch", Value(qint64(1))},
         {"amount", money("5")},
         {"price", money("10")}});
    add(db, "Invoice",
        {{"docid", Value("V1")},
         {"custid", Value("C1")},
         {"date", Value(QDate(2004, 3, 2))},
         {"number", Value(qint64(7))},
         {"doctype", Value(qint64(2))},
         {"total", money("1234.5")}});
    add(db, "Order",
        {{"docid", Value("R1")},
         {"custid", Value("C1")},
         {"date", Value(QDate(2004, 3, 3))},
         {"number", Value(qint64(2))},
         {"total", money("200")}});
}

// The dialog as a test answers it: records what it was given, then confirms or cancels
// with the values the test chose.
class Windows : public ReportWindows {
public:
    bool confirm = true;
    // Left empty, it makes a confirmed dialog return the report's parameters just as they were
    // offered.
    std::optional<QueryParameters> answer;
    QueryParameters given;
    QueryLayout layout;
    QStringList calls;

    // The parameters are copied before the answer is applied, so "given" shows what the report
    // brought to the dialog, not what the test chose. A cancelled dialog leaves the report
    // untouched even when an answer is set.
    bool askParameters(Report& report, const QueryLayout& shown) override
    {
        calls << QStringLiteral("ask");
        given = report.parameters();
        layout = shown;
        if (confirm && answer)
            report.setParameters(*answer);
        return confirm;
    }
    // Opening logs the caption and closing logs the title, which is why the expected log has the
    // customer's name in the "show" entry but not in the "close" one.
    void show(Report& report) override { calls << QStringLiteral("show ") + report.caption(); }
    void close(Report& report) override { calls << QStringLiteral("close ") + report.title; }
    void busy(const QString& text) override { calls << text; }
};

// Printing and previewing both end in a PDF at one path, so a test reads back the pages of
// whichever call came last.
class Recorder : public ReportDevices {
public:
    QString pdf;
    QStringList calls;
    bool print(ReportRun& run, const PrinterOptions&) override { return record(QStringLiteral("print"), run); }
    bool preview(ReportRun& run) override { return record(QStringLiteral("preview"), run); }

private:
    // Logs the bare file name, which keeps the expected text independent of the temporary folder.
    // The error text is dropped; the caller learns of a failure from the returned false.
    bool record(const QString& call, ReportRun& run)
    {
        calls << call + QChar(' ') + QFileInfo(run.request().formfile).fileName();
        QString error;
        return run.writePdf(pdf, &error);
    }
};

}   // namespace

class TestReportsCollection : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedInterface m_ui;
    Windows m_windows;
    Recorder m_devices;

    // Ties the work areas to one test's database. Declare it after the database: locals are
    // destroyed in reverse order, so the pointer is cleared while the database still exists.
    struct Areas {
        explicit Areas(Database& db)
        {
            WorkAreas::instance().setDatabase(&db);
            WorkAreas::instance().open(QStringLiteral("CONFIG"));
            // Has to follow init(), which resets the globals before each test. Remembered
            // parameters are kept under this user.
            globals().userid = QStringLiteral("ivan");
        }
        ~Areas() { WorkAreas::instance().setDatabase(nullptr); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        UserInterface::setCurrent(&m_ui);
        ReportWindows::setCurrent(&m_windows);
        ReportDevices::setCurrent(&m_devices);
        m_devices.pdf = m_dir.filePath(QStringLiteral("report.pdf"));
    }
    void cleanupTestCase()
    {
        ReportDevices::setCurrent(nullptr);
        ReportWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }
    void init()
    {
        resetGlobals();
        // Assigning a fresh value keeps the object's address, so the pointer registered in
        // initTestCase stays valid. The devices have just their log cleared, since their PDF path
        // is set once for the whole run.
        m_windows = Windows();
        m_devices.calls.clear();
    }

    void theMenuListsTheReportsInOrder()
    {
        Kernel kernel(&m_ui);
        Reports* reports = Reports::install();
        QVERIFY(reports);
        QCOMPARE(Reports::current(), reports);
        // A second install hands back the existing collection instead of building another.
        QCOMPARE(Reports::install(), reports);
        QStringList titles;
        for (const Reports::Bar& bar : reports->bars())
            titles << QString::number(bar.number) + QChar(' ') + bar.title;
        QCOMPARE(titles, QStringList({"1 Карточка клиента", "2 Товарная карточка", "3 \\-", "4 Остатки"}));
        // The separator takes a number as well, so four bars are in use and the next free one is
        // 5.
        QCOMPARE(reports->FreeBar(), 5);
        // Two different refusals: the first name is already taken, the second is new but its class
        // does not exist. The lookup after them, in lower case, still finds the original entry.
        QVERIFY(!reports->Add(QStringLiteral("LEFTS"), QStringLiteral("Lefts")));
        QVERIFY(!reports->Add(QStringLiteral("OTHER"), QStringLiteral("NoSuchClass")));
        QCOMPARE(reports->member(QStringLiteral("lefts"))->title, QStringLiteral("Остатки"));
        // Numbers outside the members do nothing, the separator nothing either.
        reports->selection(0);
        reports->selection(5);
        QVERIFY(m_windows.calls.isEmpty());
        reports->selection(3);
        // Choosing the separator is remembered as the last choice although it opens no window.
        QCOMPARE(reports->lastselectedbar, 3);
        QVERIFY(m_windows.calls.isEmpty());
        reports->remove(QStringLiteral("SP100"));
        reports->makemenu();
        // Rebuilding the menu closes the gap: with one of four members removed, the last bar is
        // number 3, not 4.
        QCOMPARE(reports->bars().size(), 3);
        QCOMPARE(reports->bars().last().number, 3);
    }

    void parametersAreRememberedPerUserAndReport_data() { TestServer::addBackendRows(); }
    void parametersAreRememberedPerUserAndReport()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        Areas areas(data.db());
        // The first run: nothing checked, no dates; confirmed as it is, it stores the far end.
        CustomerCard first;
        m_windows.confirm = true;
        QVERIFY(first.GetParameters());
        QCOMPARE(m_windows.given.datemin, QDate());
        QCOMPARE(m_windows.given.datemax, Report::farEnd());
        QVERIFY(!m_windows.layout.group && !m_windows.layout.item && m_windows.layout.customer);
        // No customer chosen becomes a range from ten spaces to ten U+00FF characters. A chosen
        // one, such as C1 below, becomes both ends of the range.
        QCOMPARE(first.mincustid, QString(10, QChar(' ')));
        QCOMPARE(first.maxcustid, QString(10, QChar(0xFF)));

        m_windows.answer = QueryParameters {QDate(2004, 3, 1), QDate(), "O1", "C1", "", ""};
        QVERIFY(first.GetParameters());
        QCOMPARE(first.datemax, Report::farEnd());
        QCOMPARE(first.mincustid, QStringLiteral("C1"));
        QCOMPARE(first.maxcustid, QStringLiteral("C1"));

        // A new object holds nothing from the first run, so the values it offers must come from
        // what was stored. The dialog is cancelled here, which shows that they are loaded before
        // it is asked.
        CustomerCard again;
        m_windows.answer.reset();
        m_windows.confirm = false;
        QVERIFY(!again.GetParameters());
        QCOMPARE(m_windows.given.datemin, QDate(2004, 3, 1));
        QCOMPARE(m_windows.given.custid, QStringLiteral("C1"));
        QCOMPARE(again.ownerid, QStringLiteral("O1"));
        // Another report and another user see their own.
        Lefts lefts;
        QVERIFY(!lefts.GetParameters());
        QCOMPARE(m_windows.given.custid, QString());
        QVERIFY(!m_windows.layout.periodNote.isEmpty());
        // Only the user changes while the report stays the same, so an empty customer proves the
        // user is part of the key.
        globals().userid = QStringLiteral("maria");
        CustomerCard other;
        QVERIFY(!other.GetParameters());
        QCOMPARE(m_windows.given.custid, QString());
    }

    void aRoundFromTheMenuToThePrintedForm_data() { TestServer::addBackendRows(); }
    void aRoundFromTheMenuToThePrintedForm()
    {
        OPEN_TEST_DATABASE(data);
        fillFirm(data.db());
        Areas areas(data.db());
        const QString forms = m_dir.filePath(QStringLiteral("Reports"));
        QString error;
        QVERIFY2(CardForms::write(forms, &error), qPrintable(error));
        globals().reports = forms;
        for (const char* name : {"CustCard.FRX", "ItemCard.FRX", "Lefts.FRX"}) {
            const std::optional<ReportForm> form =
                FrxReader::read(QDir(forms).filePath(QString::fromLatin1(name)), &error);
            QVERIFY2(form, qPrintable(error));
            QVERIFY(!form->objects.isEmpty());
        }

        CustomerCard card;
        m_windows.answer = QueryParameters {QDate(), QDate(), "", "C1", "", ""};
        QVERIFY(card.selection());
        // The order matters: the old window is closed after the dialog is confirmed and before the
        // build starts, and the new one is shown once there is a result.
        QCOMPARE(m_windows.calls,
                 QStringList({"ask", "close Карточка клиента", "Формирование карточки клиента ...",
                              "show Карточка клиента \"Альфа\""}));
        QVERIFY(card.result());
        // Opening balance, supply, invoice, cash receipt and total make five rows.
        QCOMPARE(card.result()->recCount(), qint64(5));

        QVERIFY(card.Print());
        QVERIFY(card.Preview());
        QCOMPARE(m_devices.calls, QStringList({"print CustCard.FRX", "preview CustCard.FRX"}));
        const QString text = ReportTests::pdfPages(m_devices.pdf).join(QChar('\n'));
        for (const char* expected : {"Карточка клиента", "Начальное сальдо", "Накладная", "Приходный ордер", "ВСЕГО",
                                     "1 234,50", "994,50", "-40,00", "Сальдо"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));

        // Enter on a row: the opening row and the total row name no document.
        card.result()->goTop();
        QVERIFY(card.documentOfRow().second.isEmpty());
        // Two steps from the opening row pass the supply of 1 March and reach the invoice of 2
        // March.
        QVERIFY(card.result()->skip());
        QVERIFY(card.result()->skip());
        QCOMPARE(card.documentOfRow(), qMakePair(QStringLiteral("INVOICE"), QStringLiteral("V1")));
        card.result()->goBottom();
        QVERIFY(card.documentOfRow().second.isEmpty());

        // A missing choice leaves the window as it is; a cancelled dialog builds nothing.
        m_windows.calls.clear();
        m_windows.answer = QueryParameters {QDate(), QDate(), "", "", "", ""};
        QVERIFY(!card.selection());
        // No "close" follows "ask", so the choice is checked before the old window is touched and
        // the earlier result survives.
        QCOMPARE(m_windows.calls, QStringList({"ask"}));
        QCOMPARE(m_ui.messages().last().text, QStringLiteral("Клиент не выбран"));
        QVERIFY(card.result());
        m_windows.confirm = false;
        QVERIFY(!card.selection());
        QVERIFY(card.result());

        Lefts lefts;
        m_windows.confirm = true;
        // The stock report accepts the same empty choice that the customer's card has just
        // refused.
        m_windows.answer = QueryParameters {QDate(), QDate(), "", "", "", ""};
        QVERIFY(lefts.selection());
        QVERIFY(lefts.Print());
        const QString stock = ReportTests::pdfPages(m_devices.pdf).join(QChar('\n'));
        for (const char* expected : {"Остатки", "Крупы", "Гречка", "ВСЕГО", "50,00"})
            QVERIFY2(stock.contains(QString::fromUtf8(expected)), qPrintable(stock));
    }
};

QTEST_MAIN(TestReportsCollection)
#include "tst_reportscollection.moc"
