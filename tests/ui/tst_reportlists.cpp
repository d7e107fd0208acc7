// The reports in the program's windows on the demo firm: the Reports pad and its entries,
// the parameter dialog's blocks, the list window of a result with its marks, Enter on the
// rows, and the window that takes its result with it when it closes.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "engine/database.h"
#include "engine/tempcursor.h"
#include "reports/customercard.h"
#include "reports/lefts.h"
#include "reports/listexport.h"
#include "reports/reports.h"
#include "support_demofirm.h"
#include "trade/pickerswindows.h"
#include "trade/trademodule.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/mytext.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/documents/documentform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/reports/listreportcommands.h"
#include "ui/reports/queryform.h"
#include "ui/reports/reportwindow.h"
#include "ui/reports/reportwindowsui.h"
#include "ui/shell/face.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the reports of a demo firm inside a complete main window and checks what the user would see
// there. The firm is built on disk once; each test then opens it through a Firm, which makes its
// own interface, document windows and pickers the current ones and takes them back when destroyed.
// Where a test needs a list, it runs the report, asks the report windows for the window that
// belongs to it, and reads cells, fonts and column sizes through that window. The current user's
// name matters too, because window layouts are kept per user.
struct Firm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    PickerDialogs pickers;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<InterFace> face;

    explicit Firm(const QString& folder)
    {
        globals().userid = QStringLiteral("tester");
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        // These three calls register members of this object, so the destructor has to clear them
        // before the members die.
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        PickersWindows::setCurrent(&pickers);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
        face = std::make_unique<InterFace>(&window);
        InterfaceItems::add(*face);
        ReportWindowsUi::install(*face);
        face->Show();
        window.resize(1100, 760);
        window.show();
    }
    // Takes things down from the outside in: document forms, the windows inside the main window,
    // the face and kernel, the current pointers, and last the data.
    ~Firm()
    {
        // The forms are collected before the first one is deleted. Should deleting one take
        // another with it, its QPointer becomes null and delete on null does nothing, where a raw
        // pointer would dangle.
        QList<QPointer<QWidget>> left;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<DocumentForm*>(top))
                left.append(top);
        for (const QPointer<QWidget>& form : left)
            delete form.data();
        window.mdiArea()->closeAllSubWindows();
        face.reset();
        kernel.reset();
        PickersWindows::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }
    // The cast is unchecked and relies on install in the constructor having made a ReportWindowsUi
    // the current one.
    ReportWindowsUi& reportWindows() { return static_cast<ReportWindowsUi&>(ReportWindows::current()); }
};

}   // namespace

class TestReportLists : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(QStringLiteral("demo")); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(DemoFirmSupport::build(folder())); }

    void theReportsPadStandsBeforeTheWindowPad()
    {
        Firm firm(folder());
        QStringList pads;
        for (const Face* item : firm.face->items())
            if (item->objectName().startsWith(QLatin1String("Pad")))
                pads << item->objectName();
        // The pads must be direct neighbours: with PadReports at index 3, PadWindow must be at 4.
        QCOMPARE(pads.indexOf(QStringLiteral("PadReports")) + 1, pads.indexOf(QStringLiteral("PadWindow")));
        QMenu* menu = firm.face->popupMenu(QStringLiteral("Reports"));
        QVERIFY(menu);
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(QChar('&')));
        QCOMPARE(entries, QStringList({"Карточка клиента", "Товарная карточка", "-", "Остатки"}));
    }

    void theDialogStacksTheBlocksItShows()
    {
        Firm firm(folder());
        QueryLayout cardLayout;
        cardLayout.group = cardLayout.item = false;
        QueryForm card(cardLayout);
        card.show();
        QVERIFY(card.block(QueryForm::Group).frame->isHidden());
        // The period follows the customer block 10 pixels below, with no gap for the hidden ones.
        const int customerBottom = card.block(QueryForm::Customer).frame->geometry().bottom();
        // QRect::bottom() is the last row inside the frame, so a gap of 10 pixels measures 11:
        // bottom 100, next top 111. The limit of 16 leaves a little room but none for a hidden
        // block.
        QVERIFY2(card.dateFrom()->geometry().top() - customerBottom <= 16,
                 qPrintable(QString::number(card.dateFrom()->geometry().top() - customerBottom)));
        QVERIFY(card.periodNote()->isHidden());

        // The first customer and item of the firm, given as values: names shown, boxes checked.
        Database& db = *firm.db;
        const QString custid =
            db.firstRow(Sql("SELECT \"custid\" FROM \"Invoice\" ORDER BY \"_recno\" LIMIT 1"))->first().toString();
        const QVariantList item =
            *db.firstRow(Sql("SELECT \"itemid\", \"groupid\", \"name\" FROM \"Item\" ORDER BY \"_recno\" LIMIT 1"));
        // Braces are needed here: with round brackets the line would declare a function instead of
        // a form.
        QueryForm all {QueryLayout()};
        // The values go in as first date, last date, owner, customer, group and item. An empty key
        // means all.
        all.setValues(
            {QDate(2024, 1, 1), QDate(9999, 12, 31), "", custid, item.at(1).toString(), item.at(0).toString()});
        // The year 9999 stands for an open end: the box shows no date, yet values() gives
        // 9999-12-31 back.
        QVERIFY(!all.dateTo()->value().toDate().isValid());
        QCOMPARE(all.dateFrom()->value().toDate(), QDate(2024, 1, 1));
        QVERIFY(all.block(QueryForm::Item).check->isChecked());
        QVERIFY(all.block(QueryForm::Item).look->isEnabled());
        QCOMPARE(all.block(QueryForm::Item).name->text(), item.at(2).toString().trimmed());
        QVERIFY(!all.block(QueryForm::Customer).name->text().isEmpty());
        QVERIFY(!all.ownerCheck()->isChecked());
        QVERIFY(!all.owner()->isEnabled());
        QueryParameters read = all.values();
        QCOMPARE(read.datemin, QDate(2024, 1, 1));
        QCOMPARE(read.datemax, QDate(9999, 12, 31));
        QCOMPARE(read.itemid, item.at(0).toString());
        // The owner went in as an empty string and comes back as ten blanks, the form in which a
        // key for all is read.
        QCOMPARE(read.ownerid, QString(10, QChar(' ')));
        // Unchecking covers every key again; a hidden block reads as all keys too.
        all.block(QueryForm::Item).check->click();
        QCOMPARE(all.values().itemid, QString(10, QChar(' ')));
        QVERIFY(all.block(QueryForm::Item).name->text().isEmpty());
        QVERIFY(!all.block(QueryForm::Item).look->isEnabled());
        // This form hides its group block, so the group passed in is dropped while the customer is
        // kept.
        card.setValues({QDate(), QDate(), "", custid, item.at(1).toString(), ""});
        QCOMPARE(card.values().groupid, QString(10, QChar(' ')));
        QCOMPARE(card.values().custid, custid);
        // The item lookup without a group is refused by the picker, the item kept.
        all.setValues({QDate(), QDate(), "", "", "", item.at(0).toString()});
        const qsizetype before = firm.ui.messages().size();
        all.lookup(QueryForm::Item);
        QCOMPARE(firm.ui.messages().size(), before + 1);
        QCOMPARE(all.values().itemid, item.at(0).toString());
        QueryLayout stock;
        stock.periodNote = QStringLiteral("Начало периода на остатки не влияет");
        QueryForm lefts(stock);
        QCOMPARE(lefts.periodNote()->text(), stock.periodNote);
    }

    void aResultInItsListWindow()
    {
        Firm firm(folder());
        Database& db = *firm.db;
        Lefts lefts;
        QVERIFY(lefts.run(db));
        QMdiSubWindow* sub = firm.reportWindows().windowOf(lefts);
        QVERIFY(sub);
        auto* window = qobject_cast<ReportWindow*>(sub->widget());
        QVERIFY(window);
        QCOMPARE(sub->windowTitle(), QStringLiteral("Остатки"));
        // Records count from 1 and grid rows from 0, so 12 records put the total in row 11.
        const int last = int(lefts.result()->recCount()) - 1;
        QCOMPARE(window->cell(last, 1).toString(), QStringLiteral("ВСЕГО"));
        QVERIFY(window->cell(last, 6, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!window->cell(0, 6, Qt::FontRole).isValid());
        // The bold total fits its columns: a cut sum would read as another figure.
        for (int column = 0; column < window->grid()->model()->columnCount(); ++column) {
            const QString text = window->cell(last, column).toString();
            // The cell's font is resolved against the grid's, so that attributes it does not set
            // itself, such as the family, come from the grid and the width is measured in the
            // right font.
            const int needed =
                QFontMetrics(window->cell(last, column, Qt::FontRole).value<QFont>().resolve(window->grid()->font()))
                    .horizontalAdvance(text);
            QVERIFY2(window->grid()->columnWidth(column) > needed, qPrintable(text));
        }
        // Enter on a batch opens the supply that brought it; on the total row nothing.
        QVERIFY(!window->openRow(last));
        QVERIFY(window->openRow(0));
        // The supply opens as a top-level form, not inside the main window, so it is looked for
        // among the application's top-level widgets by the start of its title.
        const auto supplyShown = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<DocumentForm*>(top) && top->windowTitle().startsWith(QStringLiteral("Поставка")))
                    return true;
            return false;
        };
        QTRY_VERIFY(supplyShown());

        // The customer card of every customer with a debt: red exactly below zero.
        auto query = db.run(Sql("SELECT DISTINCT \"custid\" FROM \"Supply\""));
        QVERIFY(query);
        bool sawRed = false;
        // The loop stops after the first card with a negative balance; sawRed then proves that the
        // red case was really met and not just passed over.
        while (query->next() && !sawRed) {
            CustomerCard card;
            card.custid = query->value(0).toString();
            QVERIFY(card.run(db));
            auto* cardWindow = qobject_cast<ReportWindow*>(firm.reportWindows().windowOf(card)->widget());
            const int rows = int(card.result()->recCount());
            for (int row = 0; row < rows; ++row) {
                QVERIFY(card.result()->goTo(row + 1));
                // The sign is taken from the raw amount: a balance of -0.01 must be marked, zero
                // must not. The mark is read in column 7.
                const bool negative = card.result()->field("saldo").toCurrency().raw() < 0;
                QCOMPARE(cardWindow->cell(row, 7, Qt::ForegroundRole).isValid(), negative);
                sawRed = sawRed || negative;
            }
            QCOMPARE(cardWindow->windowTitle(), card.caption());
            QVERIFY(!cardWindow->openRow(0));
            QVERIFY(!cardWindow->openRow(rows - 1));
        }
        QVERIFY(sawRed);

        // A new build closes the old window; closing the window lets the result go.
        QPointer<QMdiSubWindow> old = sub;
        QVERIFY(lefts.run(db));
        QTRY_VERIFY(old.isNull());
        QMdiSubWindow* again = firm.reportWindows().windowOf(lefts);
        QVERIFY(again && again != sub);
        again->close();
        QTRY_VERIFY(!lefts.result());
    }

    // A report's window exports what it shows: its columns in their order, its rows with
    // the total row last, each figure as the window writes it.
    void aReportWindowExportsItsRows()
    {
        Firm firm(folder());
        QStringList opened;
        // The opener is replaced by one that only notes the file names, so no other program
        // starts. It refers to the local list, so it must be taken out again before the test ends.
        ListExport::setOpener([&opened](const QString& file, bool) {
            opened.append(file);
            return 42;
        });
        Lefts lefts;
        QVERIFY(lefts.run(*firm.db));
        auto* window = qobject_cast<ReportWindow*>(firm.reportWindows().windowOf(lefts)->widget());
        QVERIFY(window);
        const int last = window->grid()->model()->rowCount() - 1;
        const QString total = window->cell(last, 6).toString().trimmed();
        QVERIFY(!total.isEmpty());
        QVERIFY(ListReportCommands::toExcel(window));
        QVERIFY(ListReportCommands::toHtml(window));
        QCOMPARE(opened.size(), 2);
        QVERIFY(QFile(opened.at(0)).size() > 0);
        QFile page(opened.at(1));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The page is written in Windows-1251; read as UTF-8, the Russian words below would not be
        // found.
        QStringDecoder cp1251("Windows-1251");
        const QString html = cp1251(page.readAll());
        QVERIFY(html.contains(QStringLiteral("Сумма остатка")));
        // The search for the figure starts at the last total label, so an equal sum in an earlier
        // row cannot pass for it.
        const qsizetype totalAt = html.lastIndexOf(QStringLiteral("ВСЕГО"));
        QVERIFY(totalAt > 0);
        QVERIFY2(html.indexOf(total.toHtmlEscaped(), totalAt) > totalAt, qPrintable(total));
        ListExport::setOpener({});
    }

    // The user's layout of a report's window comes back when the report is shown again:
    // the columns' widths and order, the window's place and size; the marks stay with
    // their columns. Another user has a layout of his own.
    void aReportWindowKeepsItsUsersLayout()
    {
        Firm firm(folder());
        Database& db = *firm.db;
        Lefts lefts;
        QVERIFY(lefts.run(db));
        auto* window = qobject_cast<ReportWindow*>(firm.reportWindows().windowOf(lefts)->widget());
        QVERIFY(window);
        QHeaderView* header = window->grid()->horizontalHeader();
        const int defaultWidth = header->sectionSize(1);
        header->resizeSection(1, defaultWidth + 77);
        // moveSection takes visual positions, so column 4 is translated first. Moving it to the
        // front shifts column 1 from position 1 to 2, but sectionSize goes by the column's own
        // number and is not affected.
        header->moveSection(header->visualIndex(4), 0);
        window->subWindow()->setGeometry(20, 30, 640, 300);

        // A new build closes the window, which keeps its layout first.
        QVERIFY(lefts.run(db));
        auto* again = qobject_cast<ReportWindow*>(firm.reportWindows().windowOf(lefts)->widget());
        QVERIFY(again && again != window);
        QHeaderView* restored = again->grid()->horizontalHeader();
        QCOMPARE(restored->sectionSize(1), defaultWidth + 77);
        QCOMPARE(restored->visualIndex(4), 0);
        QCOMPARE(again->subWindow()->geometry(), QRect(20, 30, 640, 300));
        const int last = int(lefts.result()->recCount()) - 1;
        // Cells are addressed by the column's own number, so column 6 is still the one with the
        // bold total after the move.
        QVERIFY(again->cell(last, 6, Qt::FontRole).value<QFont>().bold());

        // The window closes while the first user is still current, so its layout is kept under his
        // name and not the other's.
        firm.reportWindows().close(lefts);
        const QString user = globals().userid;
        globals().userid = QStringLiteral("another");
        QVERIFY(lefts.run(db));
        auto* others = qobject_cast<ReportWindow*>(firm.reportWindows().windowOf(lefts)->widget());
        QCOMPARE(others->grid()->horizontalHeader()->sectionSize(1), defaultWidth);
        QCOMPARE(others->grid()->horizontalHeader()->visualIndex(4), 4);
        // The name goes back before the firm's destructor closes the remaining window.
        globals().userid = user;
    }
};

QTEST_MAIN(TestReportLists)
#include "tst_reportlists.moc"
