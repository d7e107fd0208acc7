// List windows over a real SQLite database: lazy paging, header sorting and its menu,
// incremental search with a controlled clock, the list keys and layouts kept per user.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "trade/pickerslookups.h"
#include "trade/trademodule.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/radiogroup.h"
#include "ui/dialogs/columnform.h"
#include "ui/dialogs/findform.h"
#include "ui/dialogs/gridform.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/listwindows.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"
#include "ui/lists/myheader.h"
#include "ui/lists/myview.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include "support_demofirm.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Records are appended in order into a new table, so record numbers run from 1 to 500 and, without
// sort or deletions, record n stands in row n - 1.
constexpr int kCustomers = 500;

QString nameOf(int i)
{
    // Names in an order of their own, so that sorting by name differs from record order.
    static const QStringList words {"Ромашка", "Берёза", "Альфа", "Вега", "Гранит", "Дельта", "Europa"};
    // The word repeats every 7 records and the number counts down, which makes each name unique.
    // Record 2 is "Альфа 0498", record 123 is "Гранит 0377" (123 % 7 = 4, 500 - 123 = 377) and
    // record 499 is "Альфа 0001".
    return QStringLiteral("%1 %2").arg(words.at(i % words.size())).arg(kCustomers - i, 4, 10, QChar('0'));
}

// A bare customer table with a main window, without kernel or documents, for tests of the list
// itself. Members go in reverse order: the window with its lists first, then the database, and
// last the folder holding its file.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    MainWindow window;
    // The time in seconds that the incremental search is given; it moves only when a test adds to
    // it, so pauses need no real waiting.
    double clock = 1000;

    Data()
    {
        ConnectionOptions options;
        options.folder = dir.path();
        QString error;
        db = Database::open(options, &error);
        QVERIFY2(db && db->createTables(), qPrintable(error));
        WorkAreas::instance().setDatabase(db.get());
        WorkAreas::instance().open(QStringLiteral("CONFIG"));
        Table* customers = WorkAreas::instance().open(QStringLiteral("Customer"));
        // One transaction around all 500 rows, because SQLite would otherwise commit each write on
        // its own, which is far slower.
        QVERIFY(db->begin_transaction());
        for (int i = 1; i <= kCustomers; ++i)
            QVERIFY(
                customers->append({{"custid", QStringLiteral("_%1").arg(i, 9, 10, QChar('0'))}, {"name", nameOf(i)}}));
        QVERIFY(db->commit_transaction());
        // Puts the table on the first record, whatever record the appends left current.
        customers->goTop();
        // Layouts are kept under this name. Tests that need a user without a kept layout set
        // another one.
        globals().userid = QStringLiteral("tester");
        MyGridText::setClock([this] { return clock; });
    }
    ~Data()
    {
        // The clock function reads a member of this object and the work areas hold a plain pointer
        // to its database, so both are let go before the members are destroyed.
        MyGridText::setClock({});
        WorkAreas::instance().setDatabase(nullptr);
    }
    Table* customers() { return WorkAreas::instance().table(QStringLiteral("Customer")); }

    // Builds the same three columns each time, which the tests count on: the code searches with
    // style 1, the name with style 3, and the short name has neither style nor tag. The name's tag
    // is given outright, while the code's is found through its field name.
    MyView* open()
    {
        auto* view = new MyView(window.mdiArea());
        view->setClsid(QStringLiteral("CUSTOMER.View.1"));
        view->setAlias(QStringLiteral("Customer"));
        MyGrid* grid = view->grid();
        grid->AddColumn(1, QStringLiteral("custid"), QStringLiteral("Код"), Value(qint64(1)));
        grid->AddColumn(2, QStringLiteral("(name)"), QStringLiteral("Наименование"), Value(qint64(3)),
                        Value(QStringLiteral("name")));
        grid->AddColumn(3, QStringLiteral("shortname"), QStringLiteral("Кратко"));
        grid->setReadonly(true);
        // The kept layout is applied to columns, so these must have been added before. The fixed
        // size set after it replaces whatever window size was restored.
        view->RestoreView();
        view->subWindow()->resize(500, 300);
        view->Show();
        return view;
    }
};

// The program as a clerk starts it on the demo firm: its tables open, the kernel with
// the trade types, and the list windows going into the main window.
struct DemoFirm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    // Needs the window's area when it is built, so it is declared after the window; it is
    // destroyed before it for the same reason.
    ListWindows lists {window.mdiArea()};
    std::unique_ptr<Kernel> kernel;

    explicit DemoFirm(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&lists);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
    }
    ~DemoFirm()
    {
        // The kernel and its documents go first, while the interface and the list windows they
        // work with are still registered.
        kernel.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    // The list operation with the type chosen in the kernel's chooser, as from F4.
    Document* list(const QString& type)
    {
        for (int i = 1; i <= kernel->documentcount(); ++i) {
            auto* document = qobject_cast<Document*>(kernel->document(i));
            if (!document || document->property("name").toString() != type)
                continue;
            ui.chooseLine(0);
            kernel->Shell(Value(qint64(14)));
            const QList<UserInterface::ChooserLine> lines = ui.choices().last().lines;
            for (int line = 0; line < lines.size(); ++line) {
                if (lines.at(line).key == i) {
                    ui.chooseLine(line + 1);
                    return kernel->Shell(Value(qint64(14))).toBool() ? document : nullptr;
                }
            }
        }
        return nullptr;
    }
};

template <class Window> Window* shownWindow()
{
    // Windows that are closed but not yet destroyed may still be listed, so only a visible one
    // counts. The caller gets null if there is none.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

void type(MyGrid* grid, const QString& text)
{
    for (QChar c : text) {
        // Key code 0 leaves the character's text as the only thing the grid can go by, so Cyrillic
        // letters need no matching keyboard. The event is sent directly, and the search is
        // finished when the call returns.
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(grid, &event);
    }
}

}   // namespace

class TestListWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }

private Q_SLOTS:
    // The firm is built once and opened afresh by each test that needs it, so layouts saved by one
    // test are still there for the next.
    void initTestCase() { QVERIFY(DemoFirmSupport::build(demoFolder())); }

    void kernelListShowsTheGridHook_data()
    {
        // The expected headers stand in the order of the model's columns. Customers have no money
        // column, so their summary is expected to be empty.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("summary");
        QTest::newRow("customers") << "CUSTOMER" << QStringList {"Кратко", "Наименование", "Адрес", "Телефон"} << "";
        QTest::newRow("supplies") << "SUPPLY" << QStringList {"Дата", "Номер", "Поставщик", "Сумма"} << "Total";
        QTest::newRow("invoices") << "INVOICE" << QStringList {"Дата", "Номер", "Клиент", "Сумма"} << "Total";
        QTest::newRow("orders") << "ORDER" << QStringList {"Дата", "Номер", "Плательщик", "Сумма", "Оплата"} << "Total";
        QTest::newRow("payments") << "PAYMENT" << QStringList {"Дата", "Номер", "Получатель", "Сумма", "Оплата"}
                                  << "Total";
    }

    void kernelListShowsTheGridHook()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, headers);
        QFETCH(QString, summary);
        DemoFirm firm(demoFolder());
        Document* document = firm.list(type);
        // When the list did not open, the last message of the program tells why; without any
        // message the type is shown instead.
        QVERIFY2(document, qPrintable(firm.ui.messages().isEmpty() ? type : firm.ui.messages().last().text));
        auto* view = qobject_cast<MyView*>(document->listform());
        QVERIFY(view);
        // The window's caption has to come from the document's own property, not from a text fixed
        // in the list.
        QCOMPARE(view->caption(), document->property("listcaption").toString());
        MyGrid* grid = view->grid();
        QStringList shown;
        for (int section = 0; section < grid->listModel()->columns(); ++section)
            shown << grid->listModel()->headerData(section, Qt::Horizontal).toString();
        QCOMPARE(shown, headers);
        QCOMPARE(grid->summary(), summary);
        QVERIFY(grid->model()->rowCount() > 0);
        // Every column's cell is drawn from the row, numbers through their pictures.
        for (int column = 0; column < grid->listModel()->columns(); ++column) {
            // An empty value may be drawn blank, so text is demanded only where the record holds
            // something.
            if (!grid->listModel()->value(0, column).isEmpty())
                QVERIFY(!grid->model()->data(grid->model()->index(0, column)).toString().trimmed().isEmpty());
        }
        // The same operation again brings the open list forward instead of a second one.
        QVERIFY(firm.list(type) == document);
        // The document would be the same object in any case; it is the unchanged view that shows
        // no second window was made.
        QCOMPARE(document->listform(), view);
        view->subWindow()->resize(760, 420);
        firm.window.resize(800, 480);
        firm.window.show();
        // The picture is only saved, not compared, so this fails when the file cannot be written.
        QVERIFY(
            firm.window.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/screenshot-list-%1.png").arg(type.toLower())));
    }

    void everySortHeaderHasItsTag_data()
    {
        QTest::addColumn<QString>("type");
        for (const char* type : {"CUSTOMER", "SUPPLY", "INVOICE", "ORDER", "PAYMENT"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }

    // Every header of the demo lists that names a tag sorts by it; a tag the table does
    // not hold offers no sort: no arrow, and the rows keep their order.
    void everySortHeaderHasItsTag()
    {
        QFETCH(QString, type);
        DemoFirm firm(demoFolder());
        Document* document = firm.list(type);
        QVERIFY(document);
        MyGrid* grid = qobject_cast<MyView*>(document->listform())->grid();
        // The grid counts its columns from 1, while the model and the header sections count from
        // 0.
        for (int c = 1; c <= grid->columnCount(); ++c) {
            MyColumn* column = grid->gridColumn(c);
            if (!column || column->tag().trimmed().isEmpty())
                continue;
            QVERIFY2(column->header()->sortable(), qPrintable(column->tag()));
            // Order 1 is ascending. The table reports its order in capitals, so the tag is raised
            // before the two are compared.
            column->header()->ShowOrder(1);
            QCOMPARE(column->header()->sortorder(), 1);
            QCOMPARE(grid->table()->order(), column->tag().toUpper());
        }
        MyColumn* first = grid->gridColumn(1);
        // The sort is taken off before the tag is replaced, so that the empty order checked at the
        // end can only mean that the unknown tag set none.
        first->header()->ShowOrder(0);
        first->setTag(QStringLiteral("NOSUCHTAG"));
        QVERIFY(!first->header()->sortable());
        // Both ways to a sort are tried, the click and the direct call with descending order;
        // neither may change anything.
        first->header()->Click();
        first->header()->ShowOrder(2);
        QCOMPARE(first->header()->sortorder(), 0);
        QVERIFY(first->header()->picture().isEmpty());
        QVERIFY(grid->table()->order().isEmpty());
    }

    // Sorting by a header click reorders the rows of the hook's sort tag.
    void kernelListSortsByTheHooksTag()
    {
        DemoFirm firm(demoFolder());
        Document* document = firm.list(QStringLiteral("INVOICE"));
        QVERIFY(document);
        MyGrid* grid = qobject_cast<MyView*>(document->listform())->grid();
        // The partner is grid column 3, which is column 2 of the model read in the loop.
        grid->gridColumn(3)->header()->ShowOrder(1);
        const int rows = grid->model()->rowCount();
        QVERIFY(rows > 1);
        QString previous;
        // The first 200 rows are enough to show the order. The empty starting text is not greater
        // than any name, and equal neighbours are allowed, since one client can have several
        // invoices.
        for (int row = 0; row < qMin(rows, 200); ++row) {
            const QString name = grid->listModel()->value(row, 2).toText().trimmed().toLower();
            QVERIFY2(previous <= name, qPrintable(previous + " > " + name));
            previous = name;
        }
    }

    // A long table opens on an estimate; the real count (here less: rows were deleted)
    // replaces it without blank rows at the end, and the last row is the last live one.
    void estimatedCountIsCorrected()
    {
        Data data;
        Table* customers = data.customers();
        // Two records at the end and one near the start: 497 stay alive, the last of them is
        // record 498, and it stands in row 496 because the gaps below it close up.
        for (int recno : {kCustomers, kCustomers - 1, 7}) {
            QVERIFY(customers->goTo(recno));
            QVERIFY(customers->markDeleted());
        }
        customers->goTop();
        // With the limit at 10 the table of 500 counts as long, so it opens on the estimate.
        ListModel::setCountedAtOnce(10);
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        // The results are kept in variables and checked later. A failed check leaves the test at
        // once, and the limit, which is shared by all lists, must be back at its normal value
        // before that can happen.
        const bool estimated = grid->listModel()->isCountEstimated();
        const int shownFirst = grid->model()->rowCount();
        // The real count waits for the event loop; until events are processed the grid still shows
        // the estimate.
        QCoreApplication::processEvents();
        ListModel::setCountedAtOnce(ListModel::kCountedAtOnce);
        QVERIFY(estimated);
        QCOMPARE(shownFirst, kCustomers);
        QVERIFY(!grid->listModel()->isCountEstimated());
        QCOMPARE(grid->model()->rowCount(), kCustomers - 3);
        grid->goBottom();
        QCOMPARE(data.customers()->recNo(), qint64(kCustomers - 2));
        QCOMPARE(grid->currentIndex().row(), kCustomers - 4);
        QCOMPARE(grid->listModel()->recnoAt(kCustomers - 4), qint64(kCustomers - 2));
    }

    // The bottom reached while the count is still an estimate: the real count is taken.
    void jumpToEndBeforeTheCount()
    {
        Data data;
        Table* customers = data.customers();
        QVERIFY(customers->goTo(kCustomers));
        QVERIFY(customers->markDeleted());
        customers->goTop();
        ListModel::setCountedAtOnce(10);
        MyView* view = data.open();
        ListModel::setCountedAtOnce(ListModel::kCountedAtOnce);
        // No events have been processed since the list was opened, so the estimate of 500 still
        // stands. With record 500 deleted the bottom has to be record 499, in row 498.
        view->grid()->goBottom();
        QCOMPARE(view->grid()->model()->rowCount(), kCustomers - 1);
        QCOMPARE(view->grid()->listModel()->recnoAt(kCustomers - 2), qint64(kCustomers - 1));
        QCOMPARE(view->grid()->currentIndex().row(), kCustomers - 2);
    }

    void opensLazily()
    {
        Data data;
        MyView* view = data.open();
        QCOMPARE(view->grid()->model()->rowCount(), kCustomers);
        // Drawing into a picture makes the grid paint at once, and painting is what asks for the
        // rows on screen.
        view->grab();
        // Only the pages on screen are read, not the table.
        QVERIFY(view->grid()->listModel()->pagesRead() <= 2);
        // Looked up after the pages were counted, because asking for a far row such as the last
        // one may read another page.
        QCOMPARE(view->grid()->listModel()->value(0, 0).toText(), QStringLiteral("_000000001"));
        QCOMPARE(view->grid()->listModel()->value(kCustomers - 1, 1).toText(), nameOf(kCustomers));
        QCOMPARE(view->property("facemask").toInt(), 2);
        QVERIFY(view->property("view").toBool());
    }

    void headerClicks()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        MyHeader* code = grid->gridColumn(1)->header();
        MyHeader* name = grid->gridColumn(2)->header();
        QCOMPARE(grid->gridColumn(1)->tag(), QStringLiteral("custid"));   // a tag named like the field
        QVERIFY(grid->gridColumn(3)->tag().isEmpty());

        // The middle of the second section, in the header's own coordinates, well away from the
        // edges where a press changes the width.
        const int middle =
            grid->horizontalHeader()->sectionViewportPosition(1) + grid->horizontalHeader()->sectionSize(1) / 2;
        // MouseUp leaves the position for the Click after it to judge by, so the two are called in
        // this order.
        name->MouseUp(1, 0, middle, 5);
        name->Click();
        // The first click on an unsorted name column gives descending order (2) and the next one
        // ascending (1).
        QCOMPARE(name->sortorder(), 2);
        QCOMPARE(data.customers()->order(), QStringLiteral("NAME"));
        QVERIFY(data.customers()->isDescending());
        QCOMPARE(grid->listModel()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
        name->Click();
        QCOMPARE(name->sortorder(), 1);
        QVERIFY(!data.customers()->isDescending());
        // Record 499 comes first: 499 % 7 = 2 gives "Альфа" and 500 - 499 gives 0001. The Latin
        // "Europa" must therefore not sort ahead of the Cyrillic names.
        QCOMPARE(grid->listModel()->value(0, 1).toText(), QStringLiteral("Альфа 0001"));

        // The sizing edge of a header is a width drag, not a click.
        const int edge =
            grid->horizontalHeader()->sectionViewportPosition(1) + grid->horizontalHeader()->sectionSize(1) - 1;
        // The last pixel of the section. The click that follows must leave the order at 1 instead
        // of turning it round.
        name->MouseUp(1, 0, edge, 5);
        name->Click();
        QCOMPARE(name->sortorder(), 1);

        // A column without a tag does not sort; sorting by another clears this header.
        grid->gridColumn(3)->header()->Click();
        QCOMPARE(data.customers()->order(), QStringLiteral("NAME"));
        // Sorting by code has to reset the header of the name, both its order and its bold type;
        // the codes then run down from record 500.
        code->choose(MyHeader::Descending);
        QCOMPARE(name->sortorder(), 0);
        QCOMPARE(grid->listModel()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), false);
        QCOMPARE(grid->listModel()->value(0, 0).toText(), QStringLiteral("_000000500"));
    }

    void headerMenuRemovesTheSortAndKeepsTheRow()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        MyHeader* name = grid->gridColumn(2)->header();
        // The menu is created for the test, which therefore deletes it; it goes before the grid,
        // its parent, and so is not deleted twice.
        std::unique_ptr<QMenu> menu(name->menu(grid));
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries,
                 QStringList({"Убрать сортировку", "-", "По возрастанию", "По убыванию", "-", "Ширина колонок"}));
        name->choose(MyHeader::Ascending);
        QVERIFY(data.customers()->goTo(123));
        // The table was moved without the grid, so the grid has to follow before the sort is
        // removed.
        grid->syncToTable();
        name->choose(MyHeader::NoSort);
        QVERIFY(data.customers()->order().isEmpty());
        // Taking off the sort changes the row but not the record: in record order, record 123
        // stands in row 122.
        QCOMPARE(data.customers()->recNo(), 123);
        QCOMPARE(grid->currentIndex().row(), 122);
    }

    void incrementalSearch_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("pause");   // seconds before the last character
        QTest::addColumn<qint64>("recno");
        QTest::addColumn<QString>("searchText");
        // Style 3: anywhere in the name, case ignored.
        QTest::newRow("anywhere") << 2 << QStringLiteral("ьф") << 0.5 << qint64(2) << QStringLiteral("ЬФ");
        QTest::newRow("pause starts anew") << 2 << QStringLiteral("ьв") << 2.5 << qint64(3) << QStringLiteral("в");
        QTest::newRow("not found keeps row and text")
            << 2 << QStringLiteral("ьщ") << 0.5 << qint64(2) << QStringLiteral("ь");
        // Style 1 in the CUSTID index.
        QTest::newRow("seek") << 1 << QStringLiteral("_0000002") << 0.1 << qint64(200) << QStringLiteral("_0000002");
    }

    void incrementalSearch()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(double, pause);
        QFETCH(qint64, recno);
        QFETCH(QString, searchText);
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        // The current column decides which search is used, so the cell is set first; the table
        // then goes to its top so that each case starts at record 1.
        grid->setCurrentIndex(grid->model()->index(0, column - 1));
        data.customers()->goTop();
        for (int i = 0; i < typed.size(); ++i) {
            // Each character comes 0.1 s after the one before, except the last, which waits for
            // the pause of the case. With 2.5 the clock goes 1000.1 and then 1002.6: "ь" has found
            // "Альфа", and "в" alone goes on to "Вега" in record 3.
            data.clock += i + 1 == typed.size() ? pause : 0.1;
            type(grid, typed.mid(i, 1));
        }
        QCOMPARE(data.customers()->recNo(), recno);
        QCOMPARE(grid->currentIndex().row(), int(recno - 1));
        // The column keeps the text typed so far. Case is levelled on both sides, since only the
        // letters matter here.
        QCOMPARE(grid->gridColumn(column)->text()->tag().toUpper(), searchText.toUpper());
    }

    void styleOneWithoutIndexSearchesAsTwo()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        MyColumn* brief = grid->gridColumn(3);
        // The short name has no tag and so no index to seek in; typing the first character turns
        // the style into 2, and the column keeps it.
        brief->setSearchStyle(1);
        grid->setCurrentIndex(grid->model()->index(0, 2));
        type(grid, QStringLiteral("x"));
        QCOMPARE(brief->searchstyle(), 2);
    }

    void keys()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        int opened = 0;
        // This list has no document behind it, so Enter ends up in this function, which only
        // counts the openings.
        view->setFallbackOpen([&opened] { ++opened; });
        QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(data.customers()->recNo(), kCustomers);
        QCOMPARE(grid->currentIndex().row(), kCustomers - 1);
        QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(data.customers()->recNo(), 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(opened, 1);
        QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(opened, 1);
        view->subWindow()->showMinimized();
        // Asked of the view directly: while the window is minimised, Enter must be reported as not
        // handled and must open nothing.
        QVERIFY(!view->KeyPress(Qt::Key_Return, Qt::NoModifier));
        QCOMPARE(opened, 1);
        view->subWindow()->showNormal();
        // Escape closes the window but its deletion may wait for the event loop. The pointer turns
        // null by itself when the window is gone, which the last check waits for.
        QPointer<QMdiSubWindow> sub = view->subWindow();
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(sub.isNull());
    }

    void layoutsAreKeptPerUser()
    {
        Data data;
        {
            MyView* view = data.open();
            QHeaderView* header = view->grid()->horizontalHeader();
            // Four settings of different kinds are changed before closing: a width, a hidden
            // column, a search switched off (-1) and the current record.
            header->resizeSection(0, 140);
            header->setSectionHidden(2, true);
            view->grid()->gridColumn(2)->setSearchStyle(-1);
            QVERIFY(data.customers()->goTo(42));
            view->Close();
            QCoreApplication::processEvents();
        }
        // Moves the shared table off record 42, so that finding it there again can only come from
        // the kept layout.
        data.customers()->goTop();
        MyView* view = data.open();
        QHeaderView* header = view->grid()->horizontalHeader();
        QCOMPARE(header->sectionSize(0), 140);
        QVERIFY(header->isSectionHidden(2));
        // A hidden column reports a width of 0, which is how the grid's own description of it
        // shows the hiding.
        QCOMPARE(view->grid()->column(3).width, 0);
        QCOMPARE(view->grid()->gridColumn(2)->searchstyle(), -1);
        QCOMPARE(data.customers()->recNo(), 42);
        QCOMPARE(view->grid()->currentIndex().row(), 41);
        // A column switched off does not search.
        view->grid()->setCurrentIndex(view->grid()->model()->index(41, 1));
        type(view->grid(), QStringLiteral("а"));
        QCOMPARE(data.customers()->recNo(), 42);
    }

    // A picture of the main window with its menus, toolbar and a list, kept in the build
    // folder to be looked at.
    void screenshot()
    {
        Data data;
        // Declared after the data and so destroyed before the main window it works on. The items
        // are added before Show().
        InterFace face(&data.window);
        InterfaceItems::add(face);
        face.Show();
        MyView* view = data.open();
        view->setCaption(QStringLiteral("Клиенты"));
        view->grid()->gridColumn(2)->header()->ShowOrder(1);
        data.window.resize(900, 500);
        data.window.show();
        face.ActivateForm(view);
        QVERIFY(data.window.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/screenshot-listwindow.png")));
    }

    // A list opened for the first time stands at the top-left corner of the main window's
    // area, wide enough for its columns and their texts, with the program's icon also
    // when the desktop settings give the main window none; cascading keeps that size.
    void newListWindowsTakeTheirDefaultPlace()
    {
        DemoFirm firm(demoFolder());
        // A user with no kept layout; one saved under a name used before would hide the default
        // place and size. It has to be set before the list is opened.
        globals().userid = QStringLiteral("first-opening");
        firm.window.setWindowIcon(QIcon());
        firm.window.resize(1100, 760);
        firm.window.show();
        // Before the window is exposed the area may not have its final size, and the area is the
        // measure for the checks below.
        QVERIFY(QTest::qWaitForWindowExposed(&firm.window));
        const QSize area = firm.window.mdiArea()->viewport()->size();
        Document* invoices = firm.list(QStringLiteral("INVOICE"));
        QVERIFY(invoices);
        auto* view = qobject_cast<MyView*>(invoices->listform());
        QMdiSubWindow* sub = view->subWindow();
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QVERIFY2(sub->height() >= area.height() / 2, qPrintable(QString::number(sub->height())));
        // The whole header fits into the visible width, so no column has to be scrolled to.
        QVERIFY(view->grid()->viewport()->width() >= view->grid()->horizontalHeader()->length());
        QVERIFY(!sub->windowIcon().isNull());
        // The partners' names of the first page are not cut.
        MyGrid* grid = view->grid();
        const int nameWidth = grid->horizontalHeader()->sectionSize(2);
        for (int row = 0; row < ListModel::kPageSize; ++row) {
            const QString name = grid->model()->data(grid->model()->index(row, 2)).toString();
            // Measured in the grid's own font, with 8 pixels to spare beside the text.
            QVERIFY2(grid->fontMetrics().horizontalAdvance(name) + 8 <= nameWidth, qPrintable(name));
        }

        Document* customers = firm.list(QStringLiteral("CUSTOMER"));
        QVERIFY(customers);
        QMdiSubWindow* second = qobject_cast<MyView*>(customers->listform())->subWindow();
        // Qt's cascading also resizes the windows, which could shrink them; the limits of half the
        // height and a third of the width catch that while allowing for different fonts and
        // styles.
        firm.window.mdiArea()->cascadeSubWindows();
        for (QMdiSubWindow* window : {sub, second}) {
            QVERIFY2(window->height() >= area.height() / 2, qPrintable(window->windowTitle()));
            QVERIFY(window->width() >= area.width() / 3);
        }
    }

    // Closed while maximised, a list keeps only its state; the next opening is normal and
    // at the default size, not at the smallest one.
    void layoutSavedWhileMaximisedReopensAtTheDefaultSize()
    {
        DemoFirm firm(demoFolder());
        globals().userid = QStringLiteral("maximised-once");
        firm.window.resize(1100, 760);
        firm.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&firm.window));
        Document* orders = firm.list(QStringLiteral("ORDER"));
        QVERIFY(orders);
        auto* view = qobject_cast<MyView*>(orders->listform());
        // The size before maximising is the measure for the second opening, which must give
        // exactly the same one.
        const QSize opened = view->subWindow()->size();
        view->subWindow()->showMaximized();
        QVERIFY(view->Close());
        // The document lets go of its list only when the window is really gone, possibly some
        // events later. Opening again before that could bring back the old window.
        QTRY_VERIFY(!orders->listform());
        orders = firm.list(QStringLiteral("ORDER"));
        QVERIFY(orders);
        QMdiSubWindow* again = qobject_cast<MyView*>(orders->listform())->subWindow();
        QVERIFY(!again->isMaximized());
        QCOMPARE(again->size(), opened);
        QVERIFY(again->height() >= firm.window.mdiArea()->viewport()->height() / 2);
    }

    // A column of stored codes shows the texts of its selection box.
    void codedColumnShowsItsTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("orders") << "ORDER";
        QTest::newRow("payments") << "PAYMENT";
    }

    void codedColumnShowsItsTexts()
    {
        QFETCH(QString, type);
        DemoFirm firm(demoFolder());
        Document* document = firm.list(type);
        QVERIFY(document);
        MyGrid* grid = qobject_cast<MyView*>(document->listform())->grid();
        QCOMPARE(grid->listModel()->headerCaption(4), QStringLiteral("Оплата"));
        // The expected texts come from the same source as the selection box, so a stored code
        // showing through, or a text from elsewhere, fails.
        const QStringList texts = PickersLookups::cashTypes();
        for (int row = 0; row < qMin(grid->model()->rowCount(), 50); ++row) {
            const QString shown = grid->model()->data(grid->model()->index(row, 4)).toString();
            QVERIFY2(texts.contains(shown), qPrintable(shown));
            // The column must be wider than its widest text among the rows looked at, so that none
            // of them is cut.
            QVERIFY(grid->fontMetrics().horizontalAdvance(shown) < grid->horizontalHeader()->sectionSize(4));
        }
    }

    // Where cells are entered one by one only the current cell takes the selection
    // colours; otherwise the whole current row does.
    void currentCellStandsOut()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        grid->setCurrentIndex(grid->model()->index(4, 1));
        QCOMPARE(grid->palette().color(QPalette::Highlight), QApplication::palette().color(QPalette::Highlight));
        QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList {grid->model()->index(4, 1)});
        // The change must show at once on the current row, before the cursor moves; after the move
        // to row 7, row 4 must have lost its colours.
        grid->setAllowCellSelection(false);
        QVERIFY(grid->selectionModel()->isRowSelected(4, QModelIndex()));
        grid->setCurrentIndex(grid->model()->index(7, 0));
        QVERIFY(grid->selectionModel()->isRowSelected(7, QModelIndex()));
        QVERIFY(!grid->selectionModel()->isRowSelected(4, QModelIndex()));
    }

    // The menu's find, list settings and column settings reach the active list.
    void menuCommandsActOnTheActiveList()
    {
        Data data;
        InterFace face(&data.window);
        InterfaceItems::add(face);
        face.Show();
        data.window.resize(900, 600);
        data.window.show();
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        data.window.activateWindow();
        // The commands look for the active list, so the main window has to be really active and
        // the grid in focus before any of them is run.
        QVERIFY(QTest::qWaitForWindowActive(&data.window));
        grid->setFocus();
        QCOMPARE(view->property("activegrid").value<QObject*>(), grid);

        face.run(Value(QStringLiteral("myfind")));
        auto* find = shownWindow<FindForm>();
        QVERIFY(find);
        // "Гранит 0377" occurs once, so the search can stop only at record 123. It also leaves the
        // cursor in the name column, which the column settings below depend on.
        find->textBox()->setText(nameOf(123));
        find->findButton()->click();
        QCOMPARE(data.customers()->recNo(), 123);
        QCOMPARE(grid->currentIndex().row(), 122);
        QCOMPARE(grid->currentIndex().column(), 1);
        find->close();

        // The settings form holds up run() until it is closed, so its operator is queued
        // beforehand and works inside the form's own event loop.
        QTimer::singleShot(0, &face, [] {
            auto* form = shownWindow<GridForm>();
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QStringLiteral("Настройка \"Список\""));
            form->list()->item(2)->setCheckState(Qt::Unchecked);
            form->cmdOk()->click();
        });
        face.run(Value(QStringLiteral("grid")));
        QVERIFY(grid->horizontalHeader()->isSectionHidden(2));
        QVERIFY(!grid->horizontalHeader()->isSectionHidden(1));

        QTimer::singleShot(0, &face, [] {
            auto* form = shownWindow<ColumnForm>();
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QStringLiteral("Настройка колонки \"Наименование\""));
            // Choice 3 of the group stands for descending, which the header reports as order 2.
            form->sortGroup()->setValue(3);
            form->cmdOk()->click();
        });
        face.run(Value(QStringLiteral("column")));
        QCOMPARE(grid->gridColumn(2)->header()->sortorder(), 2);
        QCOMPARE(data.customers()->order(), QStringLiteral("NAME"));
        QVERIFY(data.customers()->isDescending());
        // The new sort moves the rows around, but the list has to stay on the record that was
        // found.
        QCOMPARE(data.customers()->recNo(), 123);
    }

    void rowColoursAndBold()
    {
        Data data;
        MyView* view = data.open();
        MyGrid* grid = view->grid();
        grid->setRowBold([](const Record& row) { return row.value("name").toText().startsWith("Вега"); });
        // No colour returned means that the row keeps the usual one, which the last check sees as
        // an invalid value.
        grid->setRowColour([](const Record& row) -> std::optional<QColor> {
            return row.value("name").toText().startsWith("Альфа") ? std::optional<QColor>(Qt::red) : std::nullopt;
        });
        // The rows may already have been read without the two functions, so they are read again.
        grid->listModel()->reload();
        const QModelIndex vega = grid->model()->index(2, 1);    // record 3: "Вега"
        const QModelIndex alpha = grid->model()->index(1, 1);   // record 2: "Альфа"
        QVERIFY(grid->model()->data(vega, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(grid->model()->data(alpha, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(!grid->model()->data(vega, Qt::ForegroundRole).isValid());
    }
};

QTEST_MAIN(TestListWindow)
#include "tst_listwindow.moc"
