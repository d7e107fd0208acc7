// The storage view on the demo firm, as F4 and "Склад" open it: groups on the left and
// the goods of the current group on the right, the panes following each other, the keys,
// the pane that decides what New and Enter act on, the splitter and the saved layout.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support_demofirm.h"
#include "trade/pickerscursor.h"
#include "trade/storage.h"
#include "trade/trademodule.h"
#include "ui/lists/contx.h"
#include "ui/lists/duallink.h"
#include "ui/lists/listwindows.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/split.h"
#include "ui/lists/storageview.h"
#include "ui/lists/storageviewsui.h"
#include "ui/shell/mainwindow.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program as a clerk starts it on the demo firm, with the storage view installed.
struct StockFirm {
    // Members are destroyed in reverse order, which puts the database last. The window stands
    // before the lists and the views because both are built on its mdiArea().
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    ListWindows lists {window.mdiArea()};
    StorageViewsUi views {window.mdiArea()};
    std::unique_ptr<Kernel> kernel;

    // Opens the folder first and installs the interface, the lists and the views before the kernel
    // is made. A folder that does not open ends the constructor at the check, with db null and
    // nothing installed.
    explicit StockFirm(const QString& folder)
    {
        globals().userid = QStringLiteral("tester");
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&lists);
        StorageViews::setCurrent(&views);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
        window.resize(1000, 700);
        window.show();
    }
    // The kernel goes while the interface and windows it worked with are still installed. The
    // current pointers are then cleared, because they outlive this object and would otherwise
    // point into a dead fixture.
    ~StockFirm()
    {
        kernel.reset();
        StorageViews::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    Document* type(const QString& name) const { return DemoFirmSupport::type(*kernel, name); }
    // Walks the kernel's types, which are numbered from 1 to documentcount() inclusive, and takes
    // the first that casts to Storage. Null means that no such type is registered.
    Storage* storage() const
    {
        for (int i = 1; i <= kernel->documentcount(); ++i) {
            if (auto* stock = qobject_cast<Storage*>(kernel->document(i)))
                return stock;
        }
        return nullptr;
    }

    // The chooser's lines for an operation, cancelled.
    QStringList offered(int operation)
    {
        // Zero stands for no line, as real lines count from 1. The choice is scripted before
        // Shell() runs, because the chooser is answered from the script; what it offered is then
        // read from the last recorded choice.
        ui.chooseLine(0);
        kernel->Shell(Value(qint64(operation)));
        QStringList texts;
        for (const UserInterface::ChooserLine& line : ui.choices().last().lines)
            texts << line.text;
        return texts;
    }

    // F4 and "Склад" in the chooser.
    StorageView* list()
    {
        ui.chooseLine(0);
        kernel->Shell(Value(qint64(14)));
        const QList<UserInterface::ChooserLine> lines = ui.choices().last().lines;
        for (int line = 0; line < lines.size(); ++line) {
            if (lines.at(line).text.endsWith(QStringLiteral("Склад"))) {
                ui.chooseLine(line + 1);
                if (!kernel->Shell(Value(qint64(14))).toBool())
                    return nullptr;
                auto* view = qobject_cast<StorageView*>(storage()->listform());
                // The scripted interface learns the active window from the test, so it has to be
                // told before a command is sent that depends on the view.
                ui.setActiveWindow(view);
                return view;
            }
        }
        return nullptr;
    }

    // The shared work areas that the view moves along with its panes. The tests read them to see
    // where the program as a whole stands, apart from what a grid displays.
    Table* groups() const { return WorkAreas::instance().table(QStringLiteral("Part")); }
    Table* items() const { return WorkAreas::instance().table(QStringLiteral("Item")); }
};

// Sends the key press straight to the widget and returns when it has been handled. No focus or
// active window is needed, so the tests that use it also work on a platform that gives no focus.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

QStringList headers(MyGrid* grid)
{
    QStringList shown;
    // The model is asked and not the header widget, so the titles come in model order, whatever
    // the widths of the columns.
    for (int section = 0; section < grid->listModel()->columns(); ++section)
        shown << grid->listModel()->headerData(section, Qt::Horizontal).toString();
    return shown;
}

// The pane's rows as the grid shows them: the values of one column.
QStringList shownValues(MyGrid* grid, int column = 0)
{
    QStringList values;
    for (int row = 0; row < grid->listModel()->rowCount(); ++row)
        values << grid->listModel()->value(row, column).toText().trimmed();
    return values;
}

// The goods of a group read apart from the view: a picker's handle on the item table in
// the order whose key begins with the group.
QStringList goodsOf(const Value& groupid)
{
    // The cursor is limited to the group by the key value, so its rows come in the same order as
    // the pane should show them. Comparing the two lists thus checks both the choice of goods and
    // their order.
    PickersCursor cursor(QStringLiteral("Item"), QStringLiteral("SORT"), QStringLiteral("groupid"), groupid);
    QStringList names;
    for (const Record& row : cursor.rows())
        names << row.value(QStringLiteral("name")).toText().trimmed();
    return names;
}

// A mouse event on the bar at a place given in the window's coordinates.
void mouse(QWidget* target, QEvent::Type type, int parentX)
{
    // The bar moves while it is dragged, so a place is given in the parent's coordinates, which
    // stay put, and turned into the bar's own at the moment of sending. With the bar at 299, a
    // parentX of 300 becomes 1. The height is fixed at 10 pixels below the bar's top.
    const QPointF local = target->mapFromParent(QPoint(parentX, target->y() + 10));
    // Qt tells the button that caused an event from the buttons held during it: a move is caused
    // by none while the left one is held, and a release is caused by the left one with none held
    // any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

}   // namespace

class TestStorageView : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }

private Q_SLOTS:
    // The demo firm is built once and opened again by each test, so a row that one test stores is
    // there for those after it. A test that adds goods has to remove them.
    void initTestCase() { QVERIFY(DemoFirmSupport::build(demoFolder())); }

    void listingOffersTheStorageOnly()
    {
        StockFirm firm(demoFolder());
        const QStringList listing = firm.offered(14);
        const QStringList creating = firm.offered(10);
        auto has = [](const QStringList& lines, const char* title) {
            for (const QString& line : lines)
                if (line.endsWith(QString::fromUtf8(title)))
                    return true;
            return false;
        };
        QVERIFY2(has(listing, "Склад"), qPrintable(listing.join('|')));
        // Goods and groups are listed inside the storage view, so they must not be offered as
        // lists of their own; for creating it is the other way round, and the storage is the one
        // left out.
        QVERIFY(!has(listing, "Товар") && !has(listing, "Группа"));
        QVERIFY2(has(creating, "Товар") && has(creating, "Группа"), qPrintable(creating.join('|')));
        QVERIFY(!has(creating, "Склад"));
    }

    void opensWithGroupsAndGoods()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        QCOMPARE(view->caption(), QStringLiteral("Склад"));
        QCOMPARE(view->subWindow()->windowTitle(), QStringLiteral("Склад"));
        QCOMPARE(view->clsid(), QStringLiteral("Storage.View"));
        QCOMPARE(view->property("facemask").toInt() & 2, 2);
        QCOMPARE(headers(view->leftGrid()), QStringList {"Группа"});
        QCOMPARE(headers(view->rightGrid()),
                 (QStringList {"Товар", "Ед.изм", "Фасовка", "Цена 1", "Цена 2", "Цена 3", "Цена 4", "Цена 5"}));
        // The row count is widened because QCOMPARE wants the same type on both sides, and the
        // table counts in qint64.
        QCOMPARE(qint64(view->leftGrid()->listModel()->rowCount()), firm.groups()->count());
        QVERIFY(view->leftGrid()->listModel()->rowCount() > 1);
        // The group is taken from the shared area and the goods are read apart from the view, so
        // the comparison below also proves that the left pane and the area stand on the same
        // group. Two empty lists would be equal too, hence the check that the group has goods.
        const QStringList goods = goodsOf(firm.groups()->field(QStringLiteral("groupid")));
        QVERIFY(!goods.isEmpty());
        QCOMPARE(shownValues(view->rightGrid()), goods);
        // A second F4 shows the same window again.
        QCOMPARE(firm.list(), view);
    }

    void movingInTheGroupsShowsTheirGoods()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        MyGrid* groups = view->leftGrid();
        // The view need not open on the first group, so the pane is taken there first. From then
        // on the loop counter and the current row must agree after each step down.
        press(groups, Qt::Key_PageUp, Qt::ControlModifier);
        qint64 shownInAll = 0;
        for (int row = 0; row < groups->listModel()->rowCount(); ++row) {
            if (row > 0)
                press(groups, Qt::Key_Down);
            QCOMPARE(groups->currentIndex().row(), row);
            QCOMPARE(firm.groups()->field(QStringLiteral("name")).toText().trimmed(),
                     groups->listModel()->value(row, 0).toText().trimmed());
            const Value groupid = firm.groups()->field(QStringLiteral("groupid"));
            const QStringList shown = shownValues(view->rightGrid());
            QCOMPARE(shown, goodsOf(groupid));
            // An empty group adds nothing. An item whose group is missing from the pane would
            // leave the sum short of the table's count, and one shown under two groups would make
            // it too large.
            shownInAll += shown.size();
            // The shared item area stands on the item the pane stands on: the first one
            // of a group moved to.
            if (!shown.isEmpty()) {
                const int current = view->rightGrid()->currentIndex().row();
                QVERIFY(current >= 0);
                // For row 0 the group may not have changed at all, if the view already stood on
                // it, and then the goods pane may rightly keep another current item. A real move
                // to a group starts at its first item.
                if (row > 0)
                    QCOMPARE(current, 0);
                QCOMPARE(firm.items()->field(QStringLiteral("name")).toText().trimmed(), shown.at(current));
                QCOMPARE(firm.items()->field(QStringLiteral("groupid")), groupid);
            }
        }
        // Every group visited: every item of the firm was shown under its own group.
        QCOMPARE(shownInAll, firm.items()->count());
    }

    void pageKeysMoveInTheActivePane()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        MyGrid* goods = view->rightGrid();
        // A group with more than one item.
        press(view->leftGrid(), Qt::Key_PageUp, Qt::ControlModifier);
        // The second condition ends the search at the last group. If no group has two items, the
        // size check below fails, where the loop would otherwise run for ever. Two are needed so
        // that the first and the last row differ.
        while (goods->listModel()->rowCount() < 2
               && view->leftGrid()->currentIndex().row() < view->leftGrid()->listModel()->rowCount() - 1)
            press(view->leftGrid(), Qt::Key_Down);
        view->setActivegrid(goods);
        const QStringList shown = shownValues(goods);
        QVERIFY(shown.size() > 1);
        const QString groupBefore = firm.groups()->field(QStringLiteral("groupid")).toText();

        press(goods, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(goods->currentIndex().row(), shown.size() - 1);
        QCOMPARE(firm.items()->field(QStringLiteral("name")).toText().trimmed(), shown.last());
        press(goods, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(goods->currentIndex().row(), 0);
        QCOMPARE(firm.items()->field(QStringLiteral("name")).toText().trimmed(), shown.first());
        // The group pane did not move.
        QCOMPARE(firm.groups()->field(QStringLiteral("groupid")).toText(), groupBefore);

        // Now the other direction: moving the master pane must carry the goods along, though the
        // goods pane was the one used last.
        view->setActivegrid(view->leftGrid());
        press(view->leftGrid(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(view->leftGrid()->currentIndex().row(), view->leftGrid()->listModel()->rowCount() - 1);
        QCOMPARE(shownValues(goods), goodsOf(firm.groups()->field(QStringLiteral("groupid"))));
    }

    void enterOpensThroughThePaneType_data()
    {
        QTest::addColumn<bool>("goodsPane");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("keyfield");
        QTest::newRow("groups") << false << "PART"
                                << "groupid";
        QTest::newRow("goods") << true << "ITEM"
                               << "itemid";
    }

    void enterOpensThroughThePaneType()
    {
        QFETCH(bool, goodsPane);
        QFETCH(QString, type);
        QFETCH(QString, keyfield);
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        MyGrid* pane = goodsPane ? view->rightGrid() : view->leftGrid();
        view->setActivegrid(pane);
        // The active pane decides the view's parent object, and this is the type that Enter is
        // expected to open a record in.
        QCOMPARE(view->parentobject(), firm.type(type));
        press(pane, Qt::Key_PageDown, Qt::ControlModifier);
        const int last = pane->listModel()->rowCount() - 1;
        // Noted before Enter, so that opening a record cannot change what it is compared with. A
        // blank key is refused, as it would equal the blank field of an unfilled record.
        const Value expected = pane->table()->field(keyfield);
        QVERIFY(!expected.toText().trimmed().isEmpty());
        QCOMPARE(pane->currentIndex().row(), last);

        // Enter with a modifier opens nothing.
        press(pane, Qt::Key_Return, Qt::ShiftModifier);
        // This check does double duty: it shows that Shift+Enter did nothing and that the type had
        // no record before, so the record found below must come from the plain Enter.
        QVERIFY(!firm.type(type)->hasRecord());
        press(pane, Qt::Key_Return);
        QVERIFY(firm.type(type)->hasRecord());
        QCOMPARE(firm.type(type)->field(keyfield), expected);
    }

    void enterInAMinimisedViewOpensNothing()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        view->setActivegrid(view->rightGrid());
        view->subWindow()->showMinimized();
        QVERIFY(view->isMinimisedWindow());
        // The event is sent to the grid directly and arrives even though the window is minimised,
        // so the view itself has to turn it down.
        press(view->rightGrid(), Qt::Key_Return);
        QVERIFY(!firm.type(QStringLiteral("ITEM"))->hasRecord());
    }

    void newActsOnTheFocusedPane_data()
    {
        QTest::addColumn<bool>("goodsPane");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("untouched");
        QTest::newRow("groups pane") << false << "PART"
                                     << "ITEM";
        QTest::newRow("goods pane") << true << "ITEM"
                                    << "PART";
    }

    void newActsOnTheFocusedPane()
    {
        QFETCH(bool, goodsPane);
        QFETCH(QString, created);
        QFETCH(QString, untouched);
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        view->setActivegrid(goodsPane ? view->rightGrid() : view->leftGrid());
        // Opening the view has already put choosers on record, so their number is compared with
        // the number before the command and not with zero.
        const int choosersBefore = int(firm.ui.choices().size());
        firm.kernel->Shell(Value(qint64(10)));
        QCOMPARE(int(firm.ui.choices().size()), choosersBefore);   // no chooser: the pane decided
        QVERIFY(firm.type(created)->newdocument);
        // The blank name shows that an empty record was begun and that the current row of the pane
        // was not taken over.
        QVERIFY(firm.type(created)->field(QStringLiteral("name")).toText().trimmed().isEmpty());
        QVERIFY(!firm.type(untouched)->newdocument);
    }

    void focusMakesThePaneActive()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        QApplication::setActiveWindow(&firm.window);
        // Unlike the tests that send events directly, this one needs real focus changes, and these
        // come only to an active window. Without one the test is skipped and does not fail.
        if (!QTest::qWaitForWindowActive(&firm.window))
            QSKIP("the platform gives no window the focus");
        view->rightGrid()->setFocus();
        // The focus change may be handled a little later in the event loop, hence the repeated
        // comparison. The cast gives both sides the type QObject*, as QCOMPARE does not mix types.
        QTRY_COMPARE(view->activegrid(), static_cast<QObject*>(view->rightGrid()));
        QCOMPARE(view->parentobject(), firm.type(QStringLiteral("ITEM")));
        view->leftGrid()->setFocus();
        QTRY_COMPARE(view->activegrid(), static_cast<QObject*>(view->leftGrid()));
        QCOMPARE(view->parentobject(), firm.type(QStringLiteral("PART")));
    }

    void escClosesAndTheNextListMakesANewView()
    {
        StockFirm firm(demoFolder());
        // A QPointer turns null when its object is deleted, which makes the end of the view
        // visible without touching freed memory.
        QPointer<StorageView> view = firm.list();
        QVERIFY(view);
        // The property decides whether Esc may close the view. The same key is pressed under both
        // values, so the difference can come from nothing else.
        view->setProperty("escaped", false);
        press(view->leftGrid(), Qt::Key_Escape);
        QVERIFY(view->isVisible());
        view->setProperty("escaped", true);
        press(view->leftGrid(), Qt::Key_Escape);
        // The deletion is waited for, because the window is still there for a moment after the
        // key. If it remained, the next list would show the old window again and prove nothing.
        QTRY_VERIFY(view.isNull());
        StorageView* again = firm.list();
        QVERIFY(again);
        QVERIFY(again->isVisible());
    }

    void refreshKeepsTheRowsAndShowsNewGoods()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        MyGrid* goods = view->rightGrid();
        view->setActivegrid(goods);
        press(goods, Qt::Key_PageDown, Qt::ControlModifier);
        // The pane stands on the last item and its key is kept, not its row number: the new item
        // may come before it and push it down a row.
        const QString standing = firm.items()->field(QStringLiteral("itemid")).toText();
        const Value groupid = firm.groups()->field(QStringLiteral("groupid"));
        const int before = goods->listModel()->rowCount();

        // Another workstation adds an item to the group; the shared area moves with it.
        Table other(*firm.db, QStringLiteral("Item"), QStringLiteral("other"));
        QVERIFY(other.append({{"itemid", Value("_ZZTEST01")}, {"groupid", groupid}, {"name", Value("ААА новый")}}));
        // The pane keeps the rows it has read, so an item stored elsewhere stays out of sight
        // until Refresh().
        QCOMPARE(goods->listModel()->rowCount(), before);
        view->Refresh();
        QCOMPARE(goods->listModel()->rowCount(), before + 1);
        QCOMPARE(shownValues(goods), goodsOf(groupid));
        // Refresh() reads the rows anew, so both the pane's table and the shared area must be
        // brought back to the item they stood on.
        QCOMPARE(goods->table()->field(QStringLiteral("itemid")).toText(), standing);
        QCOMPARE(firm.items()->field(QStringLiteral("itemid")).toText(), standing);
        // Takes the item out again, since the tests after this one open the same demo folder.
        QVERIFY(other.markDeleted());
    }

    void linkStaysWithinTheMastersRows()
    {
        StockFirm firm(demoFolder());
        Table* groups = firm.groups();
        Table* items = firm.items();
        // The order by name is what the seek further down searches in; the top row gives the link
        // a master to start from.
        QVERIFY(groups->setOrder(QStringLiteral("NAME")) && groups->goTop());
        DualLink link(*groups, *items, QStringLiteral("GROUPID"), QStringLiteral("SORT"));
        QVERIFY(link.isValid());
        // True means that the rows were read for a new key. The second call finds the key
        // unchanged and returns false, which spares reading the goods again each time the master
        // is merely looked at.
        QVERIFY(link.followMaster());
        QCOMPARE(link.key(), groups->field(QStringLiteral("groupid")));
        QVERIFY(!link.followMaster());   // the same group: nothing read again
        // The rows carry the alias of the item table but have a current row of their own, which is
        // why the two can be moved apart and brought together below.
        QCOMPARE(link.rows()->alias(), items->alias());
        QCOMPARE(link.rows()->count(), qint64(goodsOf(link.key()).size()));

        // An item of another group is not among the rows: the copy keeps its row.
        QVERIFY(link.rows()->goBottom());
        const Value last = link.rows()->field(QStringLiteral("itemid"));
        Table scan(*firm.db, QStringLiteral("Item"), QStringLiteral("scan"));
        // Walks a separate handle to the first item outside the link's group, so neither the
        // shared area nor the link's rows move during the search.
        for (bool more = scan.goTop(); more; more = scan.skip(1)) {
            if (scan.field(QStringLiteral("groupid")) != link.key())
                break;
        }
        QVERIFY(items->goTo(scan.recNo()));
        // findChild() goes from the shared area to the rows, and moveChild() from the rows to the
        // area. The first fails here and leaves the rows where they were; the second then brings
        // the area back to that last row.
        QVERIFY(!link.findChild());
        QCOMPARE(link.rows()->field(QStringLiteral("itemid")), last);
        QVERIFY(link.moveChild());
        QCOMPARE(items->field(QStringLiteral("itemid")), last);

        // A master without a current row has no rows.
        QVERIFY(!groups->seek(Value("ЯЯЯЯ нет такой")));
        QVERIFY(link.followMaster());
        QCOMPARE(link.rows()->count(), qint64(0));
        QVERIFY(!link.moveChild());
        // The area is shared, so the order set for this test is taken off again.
        groups->setOrder(QString());
    }

    void layoutAndSplitter()
    {
        StockFirm firm(demoFolder());
        StorageView* view = firm.list();
        QVERIFY(view);
        view->subWindow()->resize(700, 400);
        QCoreApplication::processEvents();
        Split* split = view->split();
        // The QWidget:: qualifier asks for the widget's own size in pixels, past a member of the
        // same name in the view. The value is taken once and holds as long as the window is not
        // resized.
        const int full = view->QWidget::width();
        // The bar's place is read anew at each call, so the same checks serve before and after the
        // drag. With the bar at 299 the left pane is 298 wide, which leaves one pixel free before
        // the bar; the right pane begins right after the bar and ends one pixel short of the
        // view's edge.
        auto checkLayout = [&] {
            QCOMPARE(split->height(), view->QWidget::height());
            QCOMPARE(view->tree()->geometry(), QRect(0, 0, split->x() - 1, view->QWidget::height()));
            QCOMPARE(
                view->list()->geometry(),
                QRect(split->x() + Split::kWidth, 0, full - 1 - split->x() - Split::kWidth, view->QWidget::height()));
            const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->leftGrid());
            // The single column fills the left pane except for a frame of two pixels and the room
            // of a scroll bar, so no sideways scrolling is needed.
            QCOMPARE(view->leftGrid()->horizontalHeader()->sectionSize(0), view->tree()->width() - 2 - scrollBar);
        };
        checkLayout();
        QCOMPARE(split->width(), Split::kWidth);

        const int start = split->x();
        // Pressed one pixel inside the bar, and this offset is kept for the whole drag. The bar is
        // two pixels wider while it is held.
        mouse(split, QEvent::MouseButtonPress, start + 1);
        QCOMPARE(split->width(), Split::kWidth + 2);
        // Closer than the limit to either side: the bar stays.
        mouse(split, QEvent::MouseMove, Split::kLimit - 10);
        QCOMPARE(split->x(), start);
        // A refused move does not end the drag: the bar stays, and the next move within the limits
        // is followed as usual.
        mouse(split, QEvent::MouseMove, full - Split::kLimit + 10);
        QCOMPARE(split->x(), start);
        mouse(split, QEvent::MouseMove, 300);
        QCOMPARE(split->x(), 299);   // the mouse was one pixel into the bar
        mouse(split, QEvent::MouseButtonRelease, 300);
        QCOMPARE(split->width(), Split::kWidth);
        checkLayout();

        // Kept with the window's layout and given back when the view opens again.
        const QPointer<StorageView> closed = view;
        QVERIFY(view->Close());
        // The closed view is deleted by a posted event. Sending it now makes sure that the old
        // view is gone before the list is opened again; otherwise the saved layout would not be
        // put to the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The new view may well be made where the old one was: it is told apart by its
        // pointer having gone.
        QVERIFY(closed.isNull());
        StorageView* again = firm.list();
        QVERIFY(again);
        QCOMPARE(again->split()->x(), 299);
        QCOMPARE(again->subWindow()->size(), QSize(700, 400));
        // The size is already right, but setting it and running the events lets the panes be laid
        // out before they are measured. The width of 298 is the restored place of the bar, 299,
        // less the free pixel.
        again->subWindow()->resize(700, 400);
        QCoreApplication::processEvents();
        QCOMPARE(again->tree()->width(), 298);
    }
};

QTEST_MAIN(TestStorageView)
#include "tst_storageview.moc"
