// A list longer than the window of rows its grid's model shows at once, on both backends:
// the keys, the jumps, scrolling, a search and the find window's rows reach every row of
// the list across the window's edges, and the table stands on the row the grid shows.
#include "engine/database.h"
#include "engine/table.h"
#include "ui/lists/listgridtarget.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"

#include "support/testdatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

constexpr int kRows = 700;
constexpr int kWindow = 96;

// Customers whose names sort otherwise than their record numbers, shown by name in a
// grid of about ten rows whose model shows kWindow rows at a time.
struct LongGrid {
    std::unique_ptr<Table> table;
    std::unique_ptr<MyGrid> grid;
    QList<qint64> expected;   // record numbers in the order shown
    QList<QString> codes;     // their codes

    explicit LongGrid(Database& db)
    {
        QVERIFY2(db.createTables(), qPrintable(db.lastError()));
        table = std::make_unique<Table>(db, QStringLiteral("Customer"));
        QVERIFY(db.begin_transaction());
        for (int i = 1; i <= kRows; ++i) {
            const QString name = QStringLiteral("Клиент %1").arg((i * 7919) % 1009, 4, 10, QChar('0'));
            QVERIFY2(table->append({{"custid", QStringLiteral("C%1").arg(i, 4, 10, QChar('0'))}, {"name", name}}),
                     qPrintable(table->lastError()));
        }
        QVERIFY(db.commit_transaction());
        QVERIFY(table->setOrder(QStringLiteral("NAME")));
        table->scan([this](const Table& row) {
            expected << row.recNo();
            codes << row.field(QStringLiteral("custid")).toText().trimmed();
            return true;
        });
        QCOMPARE(expected.size(), kRows);
        QVERIFY(table->goTop());
        ListModel::setWindowRows(kWindow);
        grid = std::make_unique<MyGrid>();
        grid->setTable(table.get());
        grid->setReadonly(true);   // as a list window's: typed keys search
        grid->AddColumn(1, QStringLiteral("custid"), QString(), Value(1));
        grid->AddColumn(2, QStringLiteral("name"));
        grid->resize(300, 12 * grid->verticalHeader()->defaultSectionSize());
        grid->show();
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
    ~LongGrid() { ListModel::setWindowRows(ListModel::kWindowRows); }

    ListModel& model() const { return *grid->listModel(); }

    // The list's row the grid's current row stands for.
    qint64 shownPlace() const { return model().windowBase() + grid->currentIndex().row(); }

    // Empty when the grid shows the list's row `place` as its current row, the table
    // stands on it and the model shows no more than its window; else what is wrong.
    QString wrongAt(qint64 place) const
    {
        if (model().rowCount() != kWindow)
            return QStringLiteral("the model shows %1 rows").arg(model().rowCount());
        if (shownPlace() != place)
            return QStringLiteral("the grid shows row %1 for %2").arg(shownPlace()).arg(place);
        if (model().recnoAt(grid->currentIndex().row()) != expected.at(place))
            return QStringLiteral("row %1 holds the wrong record").arg(place);
        if (table->recNo() != expected.at(place))
            return QStringLiteral("the table stands on %1, not on row %2").arg(table->recNo()).arg(place);
        return QString();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid.get(), key, modifiers);
        QCoreApplication::processEvents();
    }
};

}   // namespace

class TestLongListGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysReachEveryRow_data() { TestServer::addBackendRows(); }

    // Row by row and page by page, down to the end and back up, and the jumps to both ends.
    void keysReachEveryRow()
    {
        OPEN_TEST_DATABASE(test);
        LongGrid list(test.db());
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(list.model().isWindowed());
        QCOMPARE(list.wrongAt(0), QString());
        for (qint64 place = 1; place < kRows; ++place) {
            list.key(Qt::Key_Down);
            QCOMPARE(list.wrongAt(place), QString());
        }
        QCOMPARE(list.model().windowBase(), qint64(kRows - kWindow));
        list.key(Qt::Key_Down);
        QCOMPARE(list.wrongAt(kRows - 1), QString());
        for (qint64 place = kRows - 2; place >= 0; --place) {
            list.key(Qt::Key_Up);
            QCOMPARE(list.wrongAt(place), QString());
        }
        QCOMPARE(list.model().windowBase(), qint64(0));

        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            const bool down = key == Qt::Key_PageDown;
            qint64 place = list.shownPlace();
            for (int pages = 0; place != (down ? kRows - 1 : 0); ++pages) {
                QVERIFY2(pages < kRows, "the page keys stop short of the end");
                list.key(key);
                const qint64 next = list.shownPlace();
                QVERIFY(down ? next > place : next < place);
                place = next;
                QCOMPARE(list.wrongAt(place), QString());
            }
        }

        list.key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(list.wrongAt(kRows - 1), QString());
        list.key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(list.wrongAt(0), QString());
    }

    // Scrolled to an edge of what the model shows, again and again, the window moves with
    // the rows in sight staying in sight, as far as the current row stays in it: the end
    // of the list comes into sight, or the current row is kept and the keys go on from it.
    void scrollingMovesTheWindow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("current");   // the current row's place; none when negative
        QTest::addColumn<bool>("down");
        for (const QString& backend : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            const QByteArray name = backend.toLatin1();
            QTest::newRow(name + " no current row") << backend << -1 << true;
            QTest::newRow(name + " current row, down") << backend << 300 << true;
            QTest::newRow(name + " current row, up") << backend << 300 << false;
        }
    }

    void scrollingMovesTheWindow()
    {
        QFETCH(int, current);
        QFETCH(bool, down);
        OPEN_TEST_DATABASE(test);
        LongGrid list(test.db());
        QVERIFY(!QTest::currentTestFailed());
        if (current >= 0)
            ListGridTarget::of(list.grid.get())->setCurrentRow(current);
        else
            list.grid->setCurrentIndex(QModelIndex());
        QScrollBar* bar = list.grid->verticalScrollBar();
        qint64 top = -1;   // the list's row at the top of the grid
        for (int scrolls = 0; scrolls < kRows; ++scrolls) {
            bar->setValue(down ? bar->maximum() : 0);
            const qint64 shown = list.model().windowBase() + bar->value();
            QCoreApplication::processEvents();
            QCOMPARE(list.model().windowBase() + bar->value(), shown);
            QCOMPARE(list.model().recnoAt(bar->value()), list.expected.at(shown));
            if (shown == top)
                break;
            top = shown;
        }
        QCOMPARE(bar->value(), down ? bar->maximum() : 0);
        if (current < 0) {
            QCOMPARE(list.model().windowBase() + list.model().rowCount(), qint64(kRows));
            return;
        }
        QCOMPARE(list.wrongAt(current), QString());
        QCOMPARE(list.grid->currentIndex().row(), down ? 0 : kWindow - 1);
        list.key(down ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(list.wrongAt(down ? current + 1 : current - 1), QString());
    }

    void listBarTellsThePlaceInTheList_data() { TestServer::addBackendRows(); }

    // The grid's scroll bar spans the whole list, not the window: it follows the keys and
    // the jumps, and moved by hand it brings any place of the list to the top of the grid.
    // A list that fits the window keeps the view's own bar.
    void listBarTellsThePlaceInTheList()
    {
        OPEN_TEST_DATABASE(test);
        LongGrid list(test.db());
        QVERIFY(!QTest::currentTestFailed());
        QScrollBar* whole = list.grid->listScrollBar();
        QScrollBar* own = list.grid->verticalScrollBar();
        QVERIFY(whole->isVisibleTo(list.grid.get()) && !own->isVisibleTo(list.grid.get()));
        QCOMPARE(whole->maximum() - own->maximum(), kRows - kWindow);
        QCOMPARE(whole->value(), 0);

        list.key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(whole->value(), whole->maximum());
        ListGridTarget::of(list.grid.get())->setCurrentRow(kRows / 2);
        QCoreApplication::processEvents();
        QVERIFY(whole->value() <= kRows / 2 && kRows / 2 < whole->value() + whole->pageStep());

        for (const int place : {kRows / 3, 10, whole->maximum() - 5, kRows / 2 + 20, 0}) {
            whole->setValue(place);
            QCoreApplication::processEvents();
            QCOMPARE(list.model().windowBase() + own->value(), qint64(place));
            QCOMPARE(list.model().recnoAt(own->value()), list.expected.at(place));
            QCOMPARE(whole->value(), place);
            QCOMPARE(list.model().rowCount(), kWindow);
        }

        // The wheel scrolls the view's own bar, hidden or not, and the list's bar follows.
        const QPoint inside = list.grid->viewport()->rect().center();
        QWheelEvent wheel(inside, list.grid->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list.grid->viewport(), &wheel);
        QVERIFY(whole->value() > 0);
        QCOMPARE(list.model().windowBase() + own->value(), qint64(whole->value()));

        ListModel::setWindowRows(kRows);
        list.model().reload();
        QVERIFY(!whole->isVisibleTo(list.grid.get()) && own->isVisibleTo(list.grid.get()));
        QCOMPARE(list.model().rowCount(), kRows);
    }

    void searchAndFindReachRowsOutsideTheWindow_data() { TestServer::addBackendRows(); }

    // A typed code lands on a row far outside the window and the window comes to it; the
    // find window sees the rows of the whole list and puts the grid on any of them.
    void searchAndFindReachRowsOutsideTheWindow()
    {
        OPEN_TEST_DATABASE(test);
        LongGrid list(test.db());
        QVERIFY(!QTest::currentTestFailed());
        MyGridText::setClock([] { return 1.0; });
        for (const qint64 place : {qint64(kRows - 40), qint64(kRows / 2), qint64(3)}) {
            MyGridText* box = list.grid->gridColumn(1)->text();
            box->setTag(QString());
            const QString code = list.codes.at(place);
            for (const QChar c : code) {
                QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(list.grid.get(), &event);
            }
            QCoreApplication::processEvents();
            QCOMPARE(list.wrongAt(place), QString());
        }
        MyGridText::setClock({});

        ListGridTarget* find = ListGridTarget::of(list.grid.get());
        QCOMPARE(find->rowCount(), kRows);
        QCOMPARE(find->currentRow(), 3);
        for (const int place : {kRows - 1, 0, kRows / 3}) {
            QCOMPARE(find->cellValue(place, 1).toText().trimmed(), list.codes.at(place));
            find->setCurrentRow(place);
            QCOMPARE(list.wrongAt(place), QString());
            QCOMPARE(find->currentRow(), place);
        }
    }
};

QTEST_MAIN(TestLongListGrid)
#include "tst_longlistgrid.moc"
