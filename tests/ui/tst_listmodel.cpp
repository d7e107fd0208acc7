// The list model over a real SQLite table: the rows of its pages in the table's order
// whichever way they are reached, the counts it shares between orders that show the same
// rows, and rows placed far from the ends of a long list by an estimate that is settled
// where the list's numbering meets an end, when a row number is asked for, or on a jump.
#include "engine/database.h"
#include "engine/indexdefinition.h"
#include "engine/table.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mygrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kRows = 300;   // several pages
const QList<int> kDeleted {1, 64, 65, 200, 300};

// Customers whose names sort otherwise than their record numbers; every third one is of
// type 2, which a filtered tag shows alone; a few are deleted.
struct Customers {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;

    Customers()
    {
        ConnectionOptions options;
        options.folder = dir.path();
        QString error;
        db = Database::open(options, &error);
        QVERIFY2(db && db->createTables(), qPrintable(error));
        QList<IndexDefinition> tags = db->tags(QStringLiteral("Customer"));
        tags << IndexDefinition(QStringLiteral("TYPE2"), QStringLiteral("UPPER(name)"), QStringLiteral("type = 2"));
        QVERIFY2(db->rebuildIndexes(QStringLiteral("Customer"), tags), qPrintable(db->lastError()));
        table = std::make_unique<Table>(*db, QStringLiteral("Customer"));
        QVERIFY(db->begin_transaction());
        for (int i = 1; i <= kRows; ++i) {
            const QString name = QStringLiteral("Клиент %1").arg((i * 7919) % 1000, 3, 10, QChar('0'));
            QVERIFY2(
                table->append({{"custid", QStringLiteral("C%1").arg(i)}, {"name", name}, {"type", i % 3 == 0 ? 2 : 1}}),
                qPrintable(table->lastError()));
        }
        for (int recno : kDeleted)
            QVERIFY(table->goTo(recno) && table->markDeleted());
        QVERIFY(db->commit_transaction());
        QVERIFY(table->goTop());
    }

    // The record numbers in the table's current order, as its own moves give them.
    QList<qint64> inOrder()
    {
        QList<qint64> recnos;
        table->scan([&recnos](const Table& row) {
            recnos << row.recNo();
            return true;
        });
        return recnos;
    }
};

// A longer table for the estimated places: names in an order of their own, a few rows
// deleted, far more rows than are placed exactly near the ends.
constexpr int kLongRows = 5000;
constexpr qint64 kPlacedExactly = 300;
constexpr int kSamples = 16;   // few, so that the estimate misses by some rows

struct LongList {
    Customers data;
    QList<qint64> expected;   // record numbers in the order, as the table's moves give them

    LongList(const QString& tag, bool descending)
    {
        QVERIFY(data.db->begin_transaction());
        const auto insert = data.db->run(
            QStringLiteral(
                "INSERT INTO \"Customer\" (\"custid\", \"name\", \"type\") SELECT 'L' || x, "
                "'Клиент ' || substr('00000' || ((x * 7919) % 10007), -5), 1 FROM "
                "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) SELECT x FROM n) s")
                .arg(kLongRows - kRows));
        QVERIFY2(insert, qPrintable(data.db->lastError()));
        QVERIFY(data.db->commit_transaction());
        QVERIFY(data.table->setOrder(tag, descending));
        expected = data.inOrder();
        ListModel::setPlacing(kPlacedExactly, kSamples);
    }
    ~LongList() { ListModel::setPlacing(ListModel::kPlacedExactly, ListModel::kPlaceSamples); }

    // A model showing the names, as a window would make it.
    std::unique_ptr<ListModel> model()
    {
        auto made = std::make_unique<ListModel>(*data.table);
        ListColumnDefinition name;
        name.source = QStringLiteral("name");
        made->addColumn(name);
        return made;
    }

    // Places the row at `position` of the order the way the window does after a search.
    int place(ListModel& model, qint64 position)
    {
        return data.table->goTo(expected.at(position)) ? model.placeCurrentRow() : -1;
    }

    // The first position from the middle on whose estimate falls above (or below) it.
    qint64 positionPlaced(bool tooHigh)
    {
        for (qint64 position = expected.size() / 2; position < expected.size() - 2 * kPlacedExactly; position += 37) {
            const std::unique_ptr<ListModel> made = model();
            const int row = place(*made, position);
            if (made->isPlaceEstimated() && (tooHigh ? row > position : row < position))
                return position;
        }
        return -1;
    }
};

}   // namespace

class TestListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesFollowTheOrder_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("backwards");   // rows asked from the last one up
        QTest::newRow("record order") << QString() << false << false;
        QTest::newRow("record order from the end") << QString() << false << true;
        QTest::newRow("name") << QStringLiteral("NAME") << false << false;
        QTest::newRow("name from the end") << QStringLiteral("NAME") << false << true;
        QTest::newRow("name descending from the end") << QStringLiteral("NAME") << true << true;
        QTest::newRow("filtered") << QStringLiteral("TYPE2") << false << false;
    }

    void pagesFollowTheOrder()
    {
        QFETCH(QString, tag);
        QFETCH(bool, descending);
        QFETCH(bool, backwards);
        Customers data;
        QVERIFY(data.table->setOrder(tag, descending));
        const QList<qint64> expected = data.inOrder();
        ListModel model(*data.table);
        model.reorder();
        QCOMPARE(model.rowCount(), int(expected.size()));
        QList<qint64> shown(expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            const int row = backwards ? int(shown.size()) - 1 - i : i;
            shown[row] = model.recnoAt(row);
        }
        QCOMPARE(shown, expected);
        // Each page was read once: its rows came together, not one query at a time.
        QCOMPARE(model.pagesRead(), int((expected.size() + ListModel::kPageSize - 1) / ListModel::kPageSize));
    }

    // The record order and the tags without a filter show the same rows: a sort change
    // on a long table takes the count already made. A filtered tag counts its own rows.
    void countsAreSharedByOrdersWithTheSameRows()
    {
        Customers data;
        ListModel::setCountedAtOnce(10);
        ListModel model(*data.table);
        const bool estimatedFirst = model.isCountEstimated();
        QCOMPARE(model.rowCount(), kRows);   // the largest record number, until counted
        QCoreApplication::processEvents();
        const int live = kRows - int(kDeleted.size());
        QCOMPARE(model.rowCount(), live);

        QVERIFY(data.table->setOrder(QStringLiteral("NAME"), true));
        model.reorder();
        const bool estimatedByName = model.isCountEstimated();
        const int byName = model.rowCount();

        QVERIFY(data.table->setOrder(QStringLiteral("TYPE2")));
        model.reorder();
        const bool estimatedFiltered = model.isCountEstimated();
        QCoreApplication::processEvents();
        const int filtered = model.rowCount();
        ListModel::setCountedAtOnce(ListModel::kCountedAtOnce);

        QVERIFY(estimatedFirst);
        QVERIFY(!estimatedByName);
        QCOMPARE(byName, live);
        QVERIFY(estimatedFiltered);
        QCOMPARE(filtered, int(data.inOrder().size()));
        QVERIFY(filtered < live);
    }

    void farRowIsPlacedByEstimate_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("descending");
        QTest::newRow("record order") << QString() << false;
        QTest::newRow("name") << QStringLiteral("NAME") << false;
        QTest::newRow("name descending") << QStringLiteral("NAME") << true;
    }

    // The rows around an estimated place are the true neighbours of the placed row, and
    // near an end a row is placed by counting.
    void farRowIsPlacedByEstimate()
    {
        QFETCH(QString, tag);
        QFETCH(bool, descending);
        LongList list(tag, descending);
        const qint64 rows = list.expected.size();
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        const qint64 position = rows / 2;
        const int row = list.place(model, position);
        QVERIFY(model.isPlaceEstimated());
        QVERIFY(row >= 2 * kPlacedExactly && row < rows - 2 * kPlacedExactly);
        for (int offset = -150; offset <= 150; offset += 15)
            QCOMPARE(model.recnoAt(row + offset), list.expected.at(position + offset));

        for (const qint64 near : {qint64(0), qint64(1), rows - 2, rows - 1}) {
            const std::unique_ptr<ListModel> counted = list.model();
            QCOMPARE(list.place(*counted, near), int(near));
            QVERIFY(!counted->isPlaceEstimated());
        }
    }

    void scrollingToAnEndSettlesThePlace_data()
    {
        QTest::addColumn<bool>("tooHigh");   // the estimate gave a higher row number than the true one
        QTest::addColumn<bool>("up");
        QTest::newRow("row number too high, to the top") << true << true;
        QTest::newRow("row number too low, to the top") << false << true;
        QTest::newRow("row number too high, to the bottom") << true << false;
        QTest::newRow("row number too low, to the bottom") << false << false;
    }

    // A window that follows the shift scrolls through the list from the placed row to an
    // end: there the true places are learnt, the rows are numbered by them, and the rows
    // in sight stay in sight.
    void scrollingToAnEndSettlesThePlace()
    {
        QFETCH(bool, tooHigh);
        QFETCH(bool, up);
        LongList list(QStringLiteral("NAME"), false);
        const qint64 position = list.positionPlaced(tooHigh);
        QVERIFY2(position >= 0, "the sample places no row that way");
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        QTableView view;
        view.setModel(&model);
        view.resize(300, 400);
        QObject::connect(&model, &ListModel::rowsShifted, &view, [&view](int rows) {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + rows);
        });
        QSignalSpy shifted(&model, &ListModel::rowsShifted);
        const int row = list.place(model, position);
        view.setCurrentIndex(model.index(row, 0));
        view.scrollTo(model.index(row, 0));
        const int step = up ? -20 : 20;
        QScrollBar* bar = view.verticalScrollBar();
        int shown = 0;    // the scroll position the end was met at
        int middle = 0;   // a row in sight then, and its record number
        qint64 middleRecno = 0;
        while (shifted.isEmpty() && model.isPlaceEstimated()) {
            const int before = bar->value();
            bar->setValue(before + step);
            view.grab();
            shown = bar->value();
            middle = view.rowAt(view.viewport()->height() / 2);
            middleRecno = model.recnoAt(middle);
            QCoreApplication::processEvents();
            QVERIFY2(bar->value() != before || !shifted.isEmpty() || !model.isPlaceEstimated(), "stuck");
        }
        QCOMPARE(shifted.size(), 1);
        const int shift = shifted.first().first().toInt();
        QCOMPARE(qint64(shift), position - row);
        QVERIFY(!model.isPlaceEstimated());
        // The rows were numbered by their true places and the window scrolled with them.
        QCOMPARE(bar->value(), qBound(0, shown + shift, bar->maximum()));
        QVERIFY(middle + shift >= 0 && middle + shift < list.expected.size());
        if (middleRecno != 0)   // rows straddling the end are blank until then
            QCOMPARE(model.recnoAt(middle + shift), middleRecno);
        QCOMPARE(model.recnoAt(middle + shift), list.expected.at(middle + shift));
        QCOMPARE(view.currentIndex().row(), int(position));
        for (const qint64 at : {qint64(0), position, qint64(list.expected.size()) - 1})
            QCOMPARE(model.recnoAt(int(at)), list.expected.at(at));
    }

    // Whoever asks for the row number gets the true one: the rows are numbered by their
    // true places first, the window's current row moves with them, and the shift is
    // announced for a window that follows.
    void askedRowNumberIsTheTruePlace()
    {
        LongList list(QStringLiteral("NAME"), true);
        const qint64 position = list.positionPlaced(true);
        QVERIFY(position >= 0);
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        QTableView view;
        view.setModel(&model);
        QSignalSpy shifted(&model, &ListModel::rowsShifted);
        const int row = list.place(model, position);
        view.setCurrentIndex(model.index(row, 0));
        QCOMPARE(model.currentRow(), int(position));
        QVERIFY(!model.isPlaceEstimated());
        QCOMPARE(shifted.size(), 1);
        QCOMPARE(shifted.first().first().toLongLong(), position - row);
        QCOMPARE(view.currentIndex().row(), int(position));
        QCOMPARE(model.recnoAt(int(position) + 1), list.expected.at(position + 1));
    }

    void farJumpReadsTruePlaces_data()
    {
        QTest::addColumn<bool>("currentMoved");   // the window went to the last row first
        QTest::newRow("current row left on the placed row") << false;
        QTest::newRow("current row on the last row") << true;
    }

    // A jump far from the placed row reads the rows by their true places at once; the
    // window's current row, when it was left on the placed row, moves to its true place
    // after the paint, without scrolling the window.
    void farJumpReadsTruePlaces()
    {
        QFETCH(bool, currentMoved);
        LongList list(QString(), false);
        const qint64 position = list.positionPlaced(false);
        QVERIFY(position >= 0);
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        QTableView view;
        view.setModel(&model);
        QSignalSpy shifted(&model, &ListModel::rowsShifted);
        const int row = list.place(model, position);
        QCOMPARE(model.recnoAt(row), list.expected.at(position));
        const int last = model.rowCount() - 1;
        view.setCurrentIndex(model.index(currentMoved ? last : row, 0));
        QCOMPARE(model.recnoAt(10), list.expected.at(10));
        QVERIFY(!model.isPlaceEstimated());
        QCoreApplication::processEvents();
        QCOMPARE(view.currentIndex().row(), currentMoved ? last : int(position));
        QVERIFY(shifted.isEmpty());
        QCOMPARE(model.recnoAt(last), list.expected.last());
    }

    // The list keeps the largest record number as it keeps its counts. Rows another
    // workstation adds between two searches lie past it: a search that lands on one shows
    // it, among its true neighbours, and the rows found before are still shown right.
    void rowsAddedElsewhereAreFoundAndShown()
    {
        LongList list(QString(), false);
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        const qint64 middle = list.expected.size() / 2;
        const int first = list.place(model, middle);
        QVERIFY(model.isPlaceEstimated());
        QCOMPARE(model.recnoAt(first), list.expected.at(middle));

        ConnectionOptions options;
        options.folder = list.data.dir.path();
        QString error;
        const std::unique_ptr<Database> other = Database::open(options, &error);
        QVERIFY2(other, qPrintable(error));
        Table added(*other, QStringLiteral("Customer"));
        QList<qint64> addedRecnos;
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(added.append({{"custid", QStringLiteral("N%1").arg(i)}, {"name", QStringLiteral("Новый")}}),
                     qPrintable(added.lastError()));
            addedRecnos << added.recNo();
        }

        // Found through an index of its own, as a typed key finds it.
        Table seeker(*list.data.db, QStringLiteral("Customer"));
        QVERIFY(seeker.setOrder(QStringLiteral("CUSTID")));
        QVERIFY(seeker.seek(Value(QStringLiteral("N1")), Table::SeekMode::Prefix));
        QVERIFY(list.data.table->takeRow(seeker));
        const int row = model.placeCurrentRow();
        QVERIFY(row >= 0);
        QCOMPARE(model.recnoAt(row), addedRecnos.at(1));
        QCOMPARE(model.recnoAt(row - 1), addedRecnos.at(0));
        QCOMPARE(model.recnoAt(row - 2), list.expected.last());

        QCOMPARE(list.place(model, middle) >= 0, true);
        QCOMPARE(model.recnoAt(model.placeCurrentRow()), list.expected.at(middle));
        QCOMPARE(model.recnoAt(model.placeCurrentRow() + 1), list.expected.at(middle + 1));
    }

    // The list keeps the sample of an order between sort changes. Rows another
    // workstation adds in between, all before the placed row, leave the row placed among
    // its true neighbours; once the list is reloaded, as a window refreshes it, the sample
    // is read again and the estimate counts the new rows.
    void sortChangesAfterRowsAddedElsewhere()
    {
        LongList list(QStringLiteral("NAME"), false);
        ListModel::setPlacing(kPlacedExactly, 400);
        const std::unique_ptr<ListModel> made = list.model();
        ListModel& model = *made;
        Table& table = *list.data.table;
        const qint64 middle = list.expected.size() / 2;
        const qint64 recno = list.expected.at(middle);
        QVERIFY(qAbs(list.place(model, middle) - middle) < kLongRows / 20);

        constexpr int kAdded = 3000;
        ConnectionOptions options;
        options.folder = list.data.dir.path();
        QString error;
        const std::unique_ptr<Database> other = Database::open(options, &error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->run(QStringLiteral("INSERT INTO \"Customer\" (\"custid\", \"name\", \"type\") SELECT 'A' || x, "
                                          "'Арбуз ' || x, 1 FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                          "SELECT x + 1 FROM n WHERE x < %1) SELECT x FROM n) s")
                               .arg(kAdded)));
        const QList<qint64> now = list.data.inOrder();
        QCOMPARE(now.at(middle + kAdded), recno);

        const auto sortChange = [&](const QString& tag) {
            QVERIFY(table.setOrder(tag));
            model.reorder();
        };
        sortChange(QString());
        sortChange(QStringLiteral("NAME"));
        QVERIFY(table.goTo(recno));
        const int kept = model.placeCurrentRow();
        QVERIFY(model.isPlaceEstimated());
        for (int offset = -100; offset <= 100; offset += 20)
            QCOMPARE(model.recnoAt(kept + offset), now.at(middle + kAdded + offset));

        model.reload();
        QVERIFY(table.goTo(recno));
        const int fresh = model.placeCurrentRow();
        QVERIFY(model.isPlaceEstimated());
        QVERIFY2(qAbs(fresh - (middle + kAdded)) < kAdded / 4, qPrintable(QString::number(fresh)));
        for (int offset = -100; offset <= 100; offset += 20)
            QCOMPARE(model.recnoAt(fresh + offset), now.at(middle + kAdded + offset));
    }

    void windowFollowsAnEstimatedPlace_data() { scrollingToAnEndSettlesThePlace_data(); }

    // A grid over a list longer than its model's window: a row placed by estimate in the
    // middle is shown among its true neighbours, the window moves as the grid scrolls to
    // an end with the rows in sight staying in sight, the true places are learnt there,
    // and every row shown then holds the record of its place.
    void windowFollowsAnEstimatedPlace()
    {
        QFETCH(bool, tooHigh);
        QFETCH(bool, up);
        constexpr int kWindow = 4096;   // the placed row can stay in it as the ends come into sight
        LongList list(QStringLiteral("NAME"), false);
        const qint64 position = list.positionPlaced(tooHigh);
        QVERIFY2(position >= 0, "the sample places no row that way");
        ListModel::setWindowRows(kWindow);
        const auto restore = qScopeGuard([] { ListModel::setWindowRows(ListModel::kWindowRows); });
        MyGrid grid;
        grid.setTable(list.data.table.get());
        grid.AddColumn(1, QStringLiteral("name"));
        grid.resize(300, 20 * grid.verticalHeader()->defaultSectionSize());
        grid.show();
        ListModel& model = *grid.listModel();
        QVERIFY(list.data.table->goTo(list.expected.at(position)));
        grid.syncToTable();
        QVERIFY(model.isPlaceEstimated());
        QCOMPARE(model.rowCount(), kWindow);
        const int row = grid.currentIndex().row();
        for (int offset = -150; offset <= 150; offset += 15)
            QCOMPARE(model.recnoAt(row + offset), list.expected.at(position + offset));

        QScrollBar* bar = grid.verticalScrollBar();
        for (int scrolls = 0; model.isPlaceEstimated(); ++scrolls) {
            QVERIFY2(scrolls < kLongRows, "stuck");
            bar->setValue(bar->value() + (up ? -20 : 20));
            grid.grab();
            const int middle = grid.rowAt(grid.viewport()->height() / 2);
            const qint64 recno = model.recnoAt(middle);
            const qint64 place = model.windowBase() + middle;
            QCoreApplication::processEvents();
            // The rows in sight stay in sight however the rows are numbered anew.
            const int now = grid.rowAt(grid.viewport()->height() / 2);
            if (recno != 0)
                QCOMPARE(model.recnoAt(now), recno);
            QVERIFY(model.isPlaceEstimated() || model.windowBase() + now != place || recno == 0
                    || list.expected.at(place) == recno);
        }
        QCOMPARE(model.rowCount(), kWindow);
        QCOMPARE(model.windowBase() + grid.currentIndex().row(), position);
        QCOMPARE(list.data.table->recNo(), list.expected.at(position));
        for (int at = grid.rowAt(0); at <= grid.rowAt(grid.viewport()->height() - 1); ++at)
            QCOMPARE(model.recnoAt(at), list.expected.at(model.windowBase() + at));
        QCOMPARE(model.currentRow() + model.windowBase(), position);
    }
};

QTEST_MAIN(TestListModel)
#include "tst_listmodel.moc"
