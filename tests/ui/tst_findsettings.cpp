// The find window with and without wrap over a plain grid, hidden columns searched by
// their display pictures, and the list and column settings dialogs' presets and results.
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/radiogroup.h"
#include "ui/dialogs/columnform.h"
#include "ui/dialogs/findform.h"
#include "ui/dialogs/gridform.h"
#include "ui/dialogs/gridsettingstarget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

// A list held in memory that the dialogs read and change through the target interface, while the
// tests set up and check its public fields directly. Columns count from 1 in the interface but
// from 0 in cols, hence the c - 1 throughout; rows count from 0 on both sides. Nothing checks the
// range, so callers must pass existing rows and columns.
class FakeGrid : public GridSettingsTarget {
public:
    struct Col {
        QString caption;
        int width = 80;
        bool visible = true;
        bool enabled = true;
        bool resizable = true;
        int searchStyle = 2;
        int sortOrder = 0;
        bool tag = true;
        QString inputMask;
    };
    QList<Col> cols;
    QList<ValueList> rows;
    // Both the row a search starts from and the place where the tests read its result.
    int row = 0;
    bool cellSelection = true;
    // Zero means that no cell has been focused yet, as real columns start at 1.
    int focusedColumn = 0;
    // Keeps each order passed to showOrder(), so a test sees how many calls were made as well as
    // the last value.
    QList<int> orders;

    QString windowCaption() const override { return QStringLiteral("Клиенты"); }
    // With no real widget behind the grid, the place of a cell comes from cellScreenRect().
    QWidget* gridWidget() const override { return nullptr; }
    int columnCount() const override { return int(cols.size()); }
    QString headerCaption(int c) const override { return cols[c - 1].caption; }
    bool columnVisible(int c) const override { return cols[c - 1].visible; }
    int columnWidth(int c) const override { return cols[c - 1].width; }
    void setColumnShown(int c, int width, bool enabled, bool resizable, bool visible) override
    {
        cols[c - 1].width = width;
        cols[c - 1].enabled = enabled;
        cols[c - 1].resizable = resizable;
        cols[c - 1].visible = visible;
    }
    int searchStyle(int c) const override { return cols[c - 1].searchStyle; }
    void setSearchStyle(int c, int style) override { cols[c - 1].searchStyle = style; }
    int sortOrder(int c) const override { return cols[c - 1].sortOrder; }
    bool hasSortTag(int c) const override { return cols[c - 1].tag; }
    // Clears the order of all columns before setting one, so at most one column is ever marked as
    // sorted.
    void showOrder(int c, int order) override
    {
        for (Col& col : cols)
            col.sortOrder = 0;
        cols[c - 1].sortOrder = order;
        orders.append(order);
    }
    bool allowsCellSelection() const override { return cellSelection; }
    // Fixed, and independent of the column that focusCell() records.
    int currentColumn() const override { return 2; }
    int rowCount() const override { return int(rows.size()); }
    int currentRow() const override { return row; }
    void setCurrentRow(int r) override { row = r; }
    Value cellValue(int r, int c) const override { return rows[r][c - 1]; }
    QString columnFormat(int) const override { return QString(); }
    QString columnInputMask(int c) const override { return cols[c - 1].inputMask; }
    void focusCell(int r, int c) override
    {
        row = r;
        focusedColumn = c;
    }
    // Cells are 80 by 18 from the point (10, 50), whatever width a column has. Row 1, column 2
    // begins at x = 10 + 80 = 90 and y = 50 + 18 = 68.
    QRect cellScreenRect(int r, int c) const override { return QRect(10 + 80 * (c - 1), 50 + 18 * r, 80, 18); }
};

FakeGrid customers()
{
    FakeGrid grid;
    for (const QString& caption : {QStringLiteral("Наименование"), QStringLiteral("Город"), QStringLiteral("Долг")}) {
        FakeGrid::Col col;
        col.caption = caption;
        grid.cols.append(col);
    }
    // Index 2 is column 3, the debt: hidden, but with a mask, so that the find tests can look for
    // 1500 as "1 500,00".
    grid.cols[2].visible = false;
    grid.cols[2].inputMask = QStringLiteral("999 999.99");
    // "Москва" stands in rows 0 and 2, which gives a repeated search a second hit; the other texts
    // searched for occur once.
    grid.rows = {
        {Value("ООО Ромашка"), Value("Москва"), Value(Currency::parse("1500").value())},
        {Value("ИП Петров"), Value("Тверь"), Value(Currency::parse("20").value())},
        {Value("АО Заря"), Value("Москва"), Value(Currency::parse("0").value())},
    };
    return grid;
}

}   // namespace

class TestFindSettings : public QObject {
    Q_OBJECT

private:
    // Shared by all tests and not emptied between them, so checks on messages compare counts or
    // look at the last one.
    ScriptedInterface m_ui;
    FakeGrid m_grid;

private Q_SLOTS:
    void initTestCase()
    {
        UserInterface::setCurrent(&m_ui);
        // The finder returns the address of m_grid. init() assigns new contents to that same
        // object, so the address stays good for every test.
        FindForm::setTargetFinder([this] { return &m_grid; });
    }
    void init()
    {
        resetGlobals();
        // Runs before each data row too, so changes to rows, widths or orders do not carry over.
        m_grid = customers();
    }

    void findButtonFollowsText()
    {
        FindForm form;
        QVERIFY(!form.findButton()->isEnabled());
        QTest::keyClicks(form.textBox(), QStringLiteral("a"));
        QVERIFY(form.findButton()->isEnabled());
        FindForm given(QStringLiteral("Тверь"));
        QVERIFY(given.findButton()->isEnabled());
        QVERIFY(!given.caseBox()->isChecked());
        QVERIFY(!given.wrapBox()->isChecked());
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QList<int>>("hits");   // row after each search, -1 for "not found"
        // The first search includes the starting row, and the next one goes on below the hit: from
        // row 0 it finds row 0, then row 2.
        QTest::newRow("down the list") << "москва" << 0 << false << false << QList<int> {0, 2};
        QTest::newRow("stops at the end") << "ромашка" << 0 << false << false << QList<int> {0, -1};
        // From row 1 the search runs off the end and comes round to row 0; the second search goes
        // all the way round to the same row.
        QTest::newRow("wrap starts again at the top") << "ромашка" << 1 << true << false << QList<int> {0, 0};
        QTest::newRow("case-sensitive") << "москва" << 0 << true << true << QList<int> {-1};
        QTest::newRow("hidden column by its picture") << "1 500,00" << 0 << false << false << QList<int> {0};
        QTest::newRow("raw digits are not the picture") << "1500" << 0 << true << false << QList<int> {-1};
        // Even without wrap, a hit on the last row is found again by the next search instead of
        // reporting nothing.
        QTest::newRow("hit on the last row searches it again") << "Заря" << 2 << false << false << QList<int> {2, 2};
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, startRow);
        QFETCH(bool, wrap);
        QFETCH(bool, caseSensitive);
        QFETCH(QList<int>, hits);
        m_grid.row = startRow;
        FindForm form(text);
        form.wrapBox()->setChecked(wrap);
        form.caseBox()->setChecked(caseSensitive);
        // One window serves all the searches of a row, so each click continues from where the last
        // one left the grid.
        for (int expected : hits) {
            // Messages from earlier rows are still in the list, so a miss is recognised by exactly
            // one more.
            const int shown = int(m_ui.messages().size());
            int before = m_grid.row;
            form.findButton()->click();
            if (expected < 0) {
                QCOMPARE(m_grid.row, before);   // back where the search began
                QCOMPARE(m_ui.messages().size(), shown + 1);
                QCOMPARE(m_ui.messages().last().text, QStringLiteral("Строка не найдена."));
                QCOMPARE(m_ui.messages().last().code, 64);
                QCOMPARE(m_ui.messages().last().title, QStringLiteral("Поиск"));
            } else {
                QCOMPARE(m_grid.row, expected);
                QVERIFY(m_grid.focusedColumn > 0);
            }
        }
    }

    void foundWindowMovesBelowTheCell()
    {
        m_grid.row = 0;
        FindForm form(QStringLiteral("Тверь"));
        form.show();
        QVERIFY(form.find());
        QCOMPARE(m_grid.focusedColumn, 2);
        // "Тверь" is in row 1, column 2, whose cell starts at (90, 68) and is 18 high, so the
        // window's corner lands at (90, 86), just under it.
        QCOMPARE(form.pos(), QPoint(90, 50 + 18 + 18));
    }

    void gridSettings()
    {
        m_grid.cols[1].width = 0;
        m_grid.cols[1].visible = false;
        GridForm form(&m_grid);
        QCOMPARE(form.windowTitle(), QStringLiteral("Настройка \"Клиенты\""));
        // Hidden columns are listed as well: column 3 is hidden from the start and column 2 just
        // above, yet all three appear.
        QCOMPARE(form.list()->count(), 3);
        QCOMPARE(form.list()->item(0)->text(), QStringLiteral("Наименование"));
        QCOMPARE(form.list()->item(1)->checkState(), Qt::Unchecked);
        form.list()->item(0)->setCheckState(Qt::Unchecked);
        form.list()->item(1)->setCheckState(Qt::Checked);
        form.list()->item(2)->setCheckState(Qt::Unchecked);
        // showModal() does not return until the dialog closes, so the click is queued beforehand
        // and fires inside the dialog's own event loop.
        QTimer::singleShot(0, &form, [&] { form.cmdOk()->click(); });
        QVERIFY(form.showModal());
        // Clearing a tick hides the column and also sets its width to 0 and locks it; a newly
        // ticked column gets the standard width in place of its 0.
        QVERIFY(!m_grid.cols[0].visible);
        QCOMPARE(m_grid.cols[0].width, 0);
        QVERIFY(!m_grid.cols[0].resizable);
        QVERIFY(!m_grid.cols[0].enabled);
        QVERIFY(m_grid.cols[1].visible);
        QCOMPARE(m_grid.cols[1].width, GridForm::kShownWidth);
        QVERIFY(m_grid.cols[1].resizable);
    }

    void gridSettingsCancelled()
    {
        GridForm form(&m_grid);
        form.list()->item(0)->setCheckState(Qt::Unchecked);
        QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        QVERIFY(!form.showModal());
        // The tick was cleared in the list only; after Escape the grid still has its old setting.
        QVERIFY(m_grid.cols[0].visible);
    }

    void columnPresets_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("enabled");
        // Styles -1, 0 and 1 all show as option 1, and only style 0 disables the group; 2 and 3
        // show as the option of the same number.
        QTest::newRow("switched off") << -1 << 1 << true;
        QTest::newRow("no search") << 0 << 1 << false;
        QTest::newRow("index seek") << 1 << 1 << true;
        QTest::newRow("from the start") << 2 << 2 << true;
        QTest::newRow("anywhere") << 3 << 3 << true;
    }
    void columnPresets()
    {
        QFETCH(int, style);
        QFETCH(int, option);
        QFETCH(bool, enabled);
        m_grid.cols[0].searchStyle = style;
        ColumnForm form(&m_grid, 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Настройка колонки \"Наименование\""));
        QCOMPARE(form.searchGroup()->value(), option);
        QCOMPARE(form.searchGroup()->isEnabled(), enabled);
    }

    void columnApplies()
    {
        m_grid.cols[1].sortOrder = 2;
        ColumnForm form(&m_grid, 2);
        // Options are one higher than orders: order 2 shows as option 3, and option 1 chosen below
        // comes back as order 0.
        QCOMPARE(form.sortGroup()->value(), 3);
        form.searchGroup()->setValue(1);
        form.sortGroup()->setValue(1);
        QTimer::singleShot(0, &form, [&] { form.cmdOk()->click(); });
        QVERIFY(form.showModal());
        // Option 1 is written back as -1, not as 1, although both styles are shown by that option.
        QCOMPARE(m_grid.cols[1].searchStyle, -1);
        QCOMPARE(m_grid.orders, QList<int> {0});   // physical order again
    }

    void columnWithoutTagOrSelection()
    {
        m_grid.cols[0].tag = false;
        ColumnForm form(&m_grid, 1);
        QVERIFY(!form.sortGroup()->isEnabled());
        m_grid.cellSelection = false;
        // Without cell selection, run() refuses with a message and returns false.
        QVERIFY(!ColumnForm::run(&m_grid));
        QCOMPARE(m_ui.messages().last().text,
                 QStringLiteral("Для этого вида списка настройка колонок не предусмотрена"));
        QCOMPARE(m_ui.messages().last().title, QStringLiteral("Настройка колонки"));
        QCOMPARE(m_ui.messages().last().code, 48);
        // A null target is also answered with false.
        QVERIFY(!GridForm::run(nullptr));
    }

    void screenshots()
    {
        FindForm find(QStringLiteral("Москва"));
        find.show();
        // Checks only that the picture could be written, not how it looks. AMBAR_BINARY_DIR must
        // be a string literal, as it is joined to the file name at compile time.
        QVERIFY(find.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_find.png")));
        GridForm grid(&m_grid);
        grid.show();
        QVERIFY(grid.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_gridform.png")));
        grid.close();
        ColumnForm column(&m_grid, 1);
        column.show();
        QVERIFY(column.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_columnform.png")));
        column.close();
    }
};

QTEST_MAIN(TestFindSettings)
#include "tst_findsettings.moc"
