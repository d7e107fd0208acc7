// Editable grid cells over a working cursor: entry asked of the cell's When, a changed
// value asked of its Valid and written to the row, the decimal key in number cells,
// the keys of a clerk (Enter, Tab, Esc, arrows) and the document marked changed.
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/tempcursor.h"
#include "ui/controls/mytext.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"
#include "ui/lists/statusbarview.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace {

// Column numbers as given to AddColumn. They are not section positions in the view, so a test
// turns a number into a section through column(number)->section() before it builds a model index.
constexpr int kName = 1;
constexpr int kAmount = 2;
constexpr int kPrice = 3;
constexpr int kSumma = 4;
constexpr int kShownName = 5;

// The text takes a point for its decimals, as in "2.75", even in tests where globals().point is a
// comma. The text must parse, since value() is taken without a check.
Value money(const char* text) { return Value(Currency::parse(QString::fromLatin1(text)).value()); }

// A document's line-entry grid in miniature: three lines and the window's document.
struct Fixture {
    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the grid, a child of the window, is gone before the cursor it shows.
    std::unique_ptr<TempCursor> lines;
    Document document;
    QWidget window;
    MyGrid* grid = nullptr;

    // The grid stands in a plain window, or in a list window with a status bar.
    explicit Fixture(bool statusBar = false)
    {
        lines = TempCursor::create(QStringLiteral("lines"),
                                   {FieldSchema(QStringLiteral("name"), FieldSchema::Type::Text, 30),
                                    FieldSchema(QStringLiteral("amount"), FieldSchema::Type::Currency),
                                    FieldSchema(QStringLiteral("price"), FieldSchema::Type::Currency),
                                    FieldSchema(QStringLiteral("summa"), FieldSchema::Type::Currency)});
        const QList<std::pair<const char*, const char*>> rows {{"10", "0"}, {"2", "5"}, {"0", "3"}};
        for (const auto& [amount, price] : rows) {
            QVERIFY(lines->append({{QStringLiteral("name"), Value(QStringLiteral("Гвозди"))},
                                   {QStringLiteral("amount"), money(amount)},
                                   {QStringLiteral("price"), money(price)},
                                   {QStringLiteral("summa"), money("0")}}));
        }
        lines->goTop();
        // The only link the fixture makes between the grid's window and the document. The
        // changesNotify test relies on it when it looks for the mark in document.changes.
        window.setProperty("app", QVariant::fromValue<QObject*>(&document));
        window.resize(640, 240);
        if (statusBar) {
            // The window becomes the parent and so owns the view. The grid is then the view's own,
            // not a second one made here.
            auto* view = new StatusBarView(nullptr, &window);
            view->resize(620, 220);
            grid = view->grid();
        } else {
            grid = new MyGrid(&window);
            grid->resize(620, 220);
        }
        // The grid gets a bare pointer while the fixture keeps ownership, so the tests can also
        // move and read the same cursor directly.
        grid->setTable(lines.get());
        grid->AddColumn(kName, QStringLiteral("name"), QStringLiteral("Наименование"));
        grid->AddColumn(kAmount, QStringLiteral("amount"), QStringLiteral("Кол-во"),
                        Value(QStringLiteral("@Z 999 999.99")));
        grid->AddColumn(kPrice, QStringLiteral("price"), QStringLiteral("Цена"), Value(QStringLiteral("999 999.99")));
        grid->AddColumn(kSumma, QStringLiteral("summa"), QStringLiteral("Сумма"), Value(QStringLiteral("999 999.99")));
        // The parentheses make this an expression over the name, not the field itself. The cell
        // shows a value but cannot be entered, which cellEntry and the Enter order both count on.
        grid->AddColumn(kShownName, QStringLiteral("(name)"), QStringLiteral("Имя"));
    }

    bool show()
    {
        window.show();
        // Focus is given only in an active window. Without this wait QApplication::focusWidget()
        // could be null, and the key helpers send their keys straight to it.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        grid->setFocus();
        return true;
    }
    MyColumn* column(int number) const { return grid->gridColumn(number); }
    MyGridText* cell(int number) const { return column(number)->text(); }
    void goToCell(int row, int number) const
    {
        // Makes the cell current without opening it. The window should be shown first, so that the
        // keys which follow find the grid in focus.
        grid->setCurrentIndex(grid->listModel()->index(row, column(number)->section()));
    }
    QPair<int, int> currentCell() const
    {
        const QModelIndex current = grid->currentIndex();
        // Turns the section back into a column number, so that results compare with kName, kAmount
        // and the rest.
        return {current.row(), grid->columnAtSection(current.column())->index()};
    }
    Value stored(int row, const QString& field) const
    {
        // Reads through a second table over the same data. Seeking with the fixture's own cursor
        // would move it and spoil the tests that compare lines->recNo() with the current row. A
        // record that is not found gives an empty Value.
        Table seeker(lines->database(), lines->name());
        return seeker.goTo(grid->listModel()->recnoAt(row)) ? seeker.field(field) : Value();
    }
    // Keys go where a user's would: to whatever has the focus.
    static void type(const QString& keys)
    {
        // The focus is asked again for each character because the first one may move it. With "-5"
        // the minus goes to the grid and opens the cell, then the 5 goes to the editor. Only
        // Latin-1 characters can be typed this way.
        for (QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

}   // namespace

// Each test builds its own Fixture, so no rows, column settings or document marks pass from one to
// the next. A slot ending in _data supplies the rows for the test of the same name, which reads
// them by column name with QFETCH.
class TestGridCells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so the point set by one row of decimalKey does
    // not leak into later tests. The _data slots run before it and must not depend on this
    // setting.
    void init() { globals().point = QChar(','); }

    void cellEntry_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("readonly");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain cell") << kAmount << 0 << "" << true << false << true;
        QTest::newRow("When refuses the column") << kName << 0 << ".F." << true << false << false;
        // A When need not give a logical value: the number 0 counts as a refusal, like .F.
        QTest::newRow("When answers the number 0") << kAmount << 0 << "0" << true << false << false;
        // Rows 0 and 1 differ only in the line's amount, 10 against 2, so the pair shows that When
        // is evaluated over the row being entered.
        QTest::newRow("When over the row allows") << kPrice << 0 << "amount > 5" << true << false << true;
        QTest::newRow("When over the row refuses") << kPrice << 1 << "amount > 5" << true << false << false;
        QTest::newRow("When names the alias") << kPrice << 1 << "lines.price = 5" << true << false << true;
        // An expression that cannot be evaluated keeps the cell shut; it does not count as a
        // missing When.
        QTest::newRow("faulty When refuses") << kPrice << 0 << "amount >" << true << false << false;
        QTest::newRow("disabled column") << kAmount << 0 << "" << false << false << false;
        QTest::newRow("expression column") << kShownName << 0 << "" << true << false << false;
        QTest::newRow("read-only grid") << kAmount << 0 << "" << true << true << false;
    }
    void cellEntry()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, when);
        QFETCH(bool, enabled);
        QFETCH(bool, readonly);
        QFETCH(bool, opens);
        Fixture f;
        // An empty When, as in the plain row, sets no condition and leaves the cell open to entry.
        f.cell(column)->setWhenProcedure(when);
        f.column(column)->setEnabled(enabled);
        f.grid->setReadonly(readonly);
        QVERIFY(f.show());
        f.goToCell(row, column);
        const Value before = f.grid->listModel()->value(row, f.column(column)->section());

        // The digit both asks for entry and becomes the first character typed, so an opened editor
        // holds "7" and not "107".
        Fixture::type(QStringLiteral("7"));

        QCOMPARE(f.cell(column)->isEditing(), opens);
        // Holds for opened cells too: what is typed stays in the editor, and the model keeps the
        // old value until entry is finished.
        QCOMPARE(f.grid->listModel()->value(row, f.column(column)->section()), before);
        if (opens) {
            QCOMPARE(QApplication::focusWidget(), f.cell(column)->editor());
            QCOMPARE(f.cell(column)->editor()->text(), QStringLiteral("7"));
            // The value from before entry is kept beside the editor's text for as long as the cell
            // is open.
            QCOMPARE(f.cell(column)->tmpval(), before);
        } else {
            QCOMPARE(QApplication::focusWidget(), f.grid);
        }
    }

    void validAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Value>("stored");
        QTest::newRow("negative refused") << "-5" << false << money("10");
        QTest::newRow("positive written") << "7" << true << money("7");
        // Zero is a value like any other here: it passes amount >= 0 and replaces the 10, and is
        // not taken for an empty entry.
        QTest::newRow("zero written") << "0" << true << money("0");
        QTest::newRow("decimals written") << "2,75" << true << money("2.75");
    }
    void validAmount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(Value, stored);
        Fixture f;
        MyGridText* amount = f.cell(kAmount);
        // Valid names the field but must see the value just typed. The row still holds 10, which
        // would pass, yet -5 has to be refused.
        amount->setValidProcedure(QStringLiteral("amount >= 0"));
        QVERIFY(f.show());
        f.goToCell(0, kAmount);

        Fixture::type(typed);
        Fixture::press(Qt::Key_Return);

        QCOMPARE(f.stored(0, QStringLiteral("amount")), stored);
        QCOMPARE(amount->isEditing(), !accepted);
        if (accepted) {
            // Enter went on to the next cell, and the grid shows the written value.
            QCOMPARE(f.currentCell(), qMakePair(0, kPrice));
            QCOMPARE(f.grid->listModel()->value(0, f.column(kAmount)->section()), stored);
        } else {
            // After a refusal the cell stays open with its former value put back: -5 is dropped,
            // the editor shows 10 and keeps the focus.
            QCOMPARE(amount->editor()->value(), money("10"));
            QCOMPARE(QApplication::focusWidget(), amount->editor());
            QCOMPARE(f.currentCell(), qMakePair(0, kAmount));
        }
    }

    void refusedValueHoldsTheCellAgainstAClick()
    {
        Fixture f;
        MyGridText* amount = f.cell(kAmount);
        amount->setValidProcedure(QStringLiteral("amount >= 0"));
        QVERIFY(f.show());
        f.goToCell(0, kAmount);
        Fixture::type(QStringLiteral("-5"));

        // The click lands on another row and another column, so leaving the cell would show both
        // in the current index and in the cursor's record.
        const QRect elsewhere = f.grid->visualRect(f.grid->listModel()->index(2, f.column(kName)->section()));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, elsewhere.center());

        QCOMPARE(f.currentCell(), qMakePair(0, kAmount));
        QVERIFY(amount->isEditing());
        QCOMPARE(QApplication::focusWidget(), amount->editor());
        QCOMPARE(amount->editor()->value(), money("10"));
        QCOMPARE(f.stored(0, QStringLiteral("amount")), money("10"));
        // The cursor must stay with the held cell as well. If it followed the click to row 2,
        // later reads and writes through it would hit the wrong line.
        QCOMPARE(f.lines->recNo(), f.grid->listModel()->recnoAt(0));
    }

    void acceptedValueFollowsAClick()
    {
        Fixture f;
        QVERIFY(f.show());
        f.goToCell(0, kAmount);
        Fixture::type(QStringLiteral("4"));

        const QRect elsewhere = f.grid->visualRect(f.grid->listModel()->index(2, f.column(kName)->section()));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, elsewhere.center());

        // No key finishes the entry here: the click alone has to write the 4 into row 0 and then
        // move on to row 2.
        QVERIFY(!f.cell(kAmount)->isEditing());
        QCOMPARE(f.currentCell(), qMakePair(2, kName));
        QCOMPARE(f.stored(0, QStringLiteral("amount")), money("4"));
        // The table stands on the row the grid shows, not on the row written.
        QCOMPARE(f.lines->recNo(), f.grid->listModel()->recnoAt(2));
    }

    void decimalKey_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point key, comma setting") << "," << int(Qt::Key_Period) << "." << false << "12,5";
        QTest::newRow("comma key, comma setting") << "," << int(Qt::Key_Comma) << "," << false << "12,5";
        QTest::newRow("keypad of an English layout") << "," << int(Qt::Key_Period) << "." << true << "12,5";
        QTest::newRow("keypad of a Russian layout") << "," << int(Qt::Key_Comma) << "," << true << "12,5";
        // The event carries no text at all, so the key code and the keypad modifier are all there
        // is to recognise the decimal key by.
        QTest::newRow("keypad giving no character") << "," << int(Qt::Key_Period) << "" << true << "12,5";
        QTest::newRow("comma key, point setting") << "." << int(Qt::Key_Comma) << "," << false << "12.5";
    }
    void decimalKey()
    {
        QFETCH(QString, point);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, keypad);
        QFETCH(QString, shown);
        globals().point = point.at(0);
        Fixture f;
        QVERIFY(f.show());
        f.goToCell(1, kPrice);

        Fixture::type(QStringLiteral("12"));
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // Built by hand because the key code, the text and the keypad modifier must be chosen
        // separately, even with the text empty. QTest::keyClick would derive the text from the
        // key.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        Fixture::type(QStringLiteral("5"));

        QCOMPARE(f.cell(kPrice)->editor()->text(), shown);
        Fixture::press(Qt::Key_Return);
        // The stored number is the same under either setting: "12,5" and "12.5" both end as 12.5,
        // so the setting affects only how the text is typed and shown.
        QCOMPARE(f.stored(1, QStringLiteral("price")), money("12.5"));
    }

    void decimalKeyOpensTheCell()
    {
        Fixture f;
        QVERIFY(f.show());
        f.goToCell(1, kPrice);
        // The point goes to the grid, not to an open editor, so the key that opens the cell has to
        // be translated too. The text ",5" with no leading zero is then read as 0.5.
        Fixture::type(QStringLiteral(".5"));
        QCOMPARE(f.cell(kPrice)->editor()->text(), QStringLiteral(",5"));
        Fixture::press(Qt::Key_Tab);
        QCOMPARE(f.stored(1, QStringLiteral("price")), money("0.5"));
    }

    void textCellKeepsThePoint()
    {
        Fixture f;
        QVERIFY(f.show());
        f.goToCell(0, kName);
        // The setting is a comma here, so a translation applied to all cells would store "a,b". It
        // belongs to number cells only.
        Fixture::type(QStringLiteral("a.b"));
        Fixture::press(Qt::Key_Return);
        QCOMPARE(f.stored(0, QStringLiteral("name")), Value(QStringLiteral("a.b")));
    }

    void windowWritesTheValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Value>("amount");
        QTest::addColumn<Value>("summa");
        QTest::addColumn<bool>("editing");
        QTest::newRow("accepted and the row recalculated") << "3" << money("3") << money("15") << false;
        QTest::newRow("refused by the window") << "200" << money("2") << money("0") << true;
    }
    void windowWritesTheValue()
    {
        QFETCH(QString, typed);
        QFETCH(Value, amount);
        QFETCH(Value, summa);
        QFETCH(bool, editing);
        Fixture f;
        TempCursor* lines = f.lines.get();
        qint64 written = 0;
        // The hook takes over writing the value and may change other fields of the row. Returning
        // false refuses the value and leaves the cell open, as a failed Valid does.
        f.cell(kAmount)->setWriteHook([&](qint64 recno, const Value& value) {
            // Refuses before written is set and before the cursor moves, so a refused entry leaves
            // written at 0 and the row untouched.
            if (value.toCurrency() > Currency::fromInt(100))
                return false;
            written = recno;
            // The hook is given a record number, so it puts the cursor on that record before
            // reading the price and replacing the fields.
            if (!lines->goTo(recno))
                return false;
            const Currency price = lines->field(QStringLiteral("price")).toCurrency();
            return lines->replace(
                {{QStringLiteral("amount"), value}, {QStringLiteral("summa"), Value(value.toCurrency() * price)}});
        });
        QVERIFY(f.show());
        f.goToCell(1, kAmount);

        Fixture::type(typed);
        Fixture::press(Qt::Key_Return);

        QCOMPARE(f.stored(1, QStringLiteral("amount")), amount);
        QCOMPARE(f.stored(1, QStringLiteral("summa")), summa);
        // The sum was changed by the hook, not typed. The grid has to show it without the test
        // asking for a refresh.
        QCOMPARE(f.grid->listModel()->value(1, f.column(kSumma)->section()), summa);
        QCOMPARE(f.cell(kAmount)->isEditing(), editing);
        QCOMPARE(written, editing ? 0 : f.grid->listModel()->recnoAt(1));
    }

    void changesNotify_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::addColumn<Qt::Key>("finish");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Value>("stored");
        QTest::newRow("typing marks the document") << true << Qt::Key_Return << true << money("9");
        // The mark is set by typing, not by writing, so Esc brings back the value 10 but does not
        // clear the mark.
        QTest::newRow("Esc restores, the mark stays") << true << Qt::Key_Escape << true << money("10");
        QTest::newRow("a cell that does not notify") << false << Qt::Key_Return << false << money("9");
    }
    void changesNotify()
    {
        QFETCH(bool, notify);
        QFETCH(Qt::Key, finish);
        QFETCH(bool, changed);
        QFETCH(Value, stored);
        Fixture f;
        f.cell(kAmount)->setChangesNotify(notify);
        QVERIFY(f.show());
        f.goToCell(0, kAmount);
        QVERIFY(!f.document.changes);

        Fixture::type(QStringLiteral("9"));
        Fixture::press(finish);

        QCOMPARE(f.document.changes, changed);
        QCOMPARE(f.stored(0, QStringLiteral("amount")), stored);
        QVERIFY(!f.cell(kAmount)->isEditing());
        // Finishing returns the focus to the grid. The cell Enter moves to is made current but not
        // opened.
        QCOMPARE(QApplication::focusWidget(), f.grid);
    }

    void enteringWithoutTypingChangesNothing()
    {
        Fixture f;
        int calls = 0;
        f.cell(kAmount)->setWriteHook([&](qint64, const Value&) { return ++calls > 0; });
        // This Valid would refuse any value, so the cell can close only if an unchanged value is
        // not put to it. The counter in the hook shows the same for writing.
        f.cell(kAmount)->setValidProcedure(QStringLiteral(".F."));
        QVERIFY(f.show());
        f.goToCell(0, kAmount);
        Fixture::press(Qt::Key_F2);
        QVERIFY(f.cell(kAmount)->isEditing());
        Fixture::press(Qt::Key_Return);
        QVERIFY(!f.cell(kAmount)->isEditing());
        QCOMPARE(calls, 0);
        QVERIFY(!f.document.changes);
    }

    void keysMoveToTheNextCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("toRow");
        // That leaves the amount and the sum as the only stops. From the sum of row 0, Enter
        // passes the shown name and the name of row 1 and lands on that row's amount; Shift+Tab
        // runs the same path backwards.
        QTest::addColumn<int>("toColumn");
        // Names cannot be entered and prices are shut for this test.
        QTest::newRow("Enter skips to the sum")
            << 0 << kAmount << Qt::Key_Return << Qt::KeyboardModifiers() << 0 << kSumma;
        QTest::newRow("Enter wraps to the next row")
            << 0 << kSumma << Qt::Key_Enter << Qt::KeyboardModifiers() << 1 << kAmount;
        QTest::newRow("Tab as Enter") << 1 << kAmount << Qt::Key_Tab << Qt::KeyboardModifiers() << 1 << kSumma;
        QTest::newRow("Shift+Tab goes back")
            << 1 << kAmount << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << kSumma;
        // The value is still written and the editor closed. Only the move is missing, as no cell
        // that can be entered follows.
        QTest::newRow("Enter on the last cell stays")
            << 2 << kSumma << Qt::Key_Return << Qt::KeyboardModifiers() << 2 << kSumma;
        QTest::newRow("Down moves the row") << 0 << kAmount << Qt::Key_Down << Qt::KeyboardModifiers() << 1 << kAmount;
        QTest::newRow("Up moves the row") << 2 << kSumma << Qt::Key_Up << Qt::KeyboardModifiers() << 1 << kSumma;
    }
    void keysMoveToTheNextCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        Fixture f;
        f.cell(kName)->setWhenProcedure(QStringLiteral(".F."));
        f.column(kPrice)->setEnabled(false);
        QVERIFY(f.show());
        f.goToCell(row, column);

        Fixture::type(QStringLiteral("8"));
        Fixture::press(key, modifiers);

        QVERIFY(!f.cell(column)->isEditing());
        // Every finishing key must write first and move second: the 8 belongs to the starting row,
        // while the cursor ends on the row moved to.
        QCOMPARE(f.stored(row, f.column(column)->boundField()), money("8"));
        QCOMPARE(f.currentCell(), qMakePair(toRow, toColumn));
        QCOMPARE(f.lines->recNo(), f.grid->listModel()->recnoAt(toRow));
    }

    void closingTheWindowKeepsWhatWasTyped()
    {
        Fixture f;
        f.cell(kAmount)->setValidProcedure(QStringLiteral("amount >= 0"));
        QVERIFY(f.show());
        f.goToCell(1, kAmount);
        Fixture::type(QStringLiteral("5"));
        // No finishing key is pressed. Hiding the window has to end the entry and write the 5
        // while the cursor is still there.
        f.window.hide();
        QVERIFY(!f.cell(kAmount)->isEditing());
        QCOMPARE(f.stored(1, QStringLiteral("amount")), money("5"));
    }

    void statusLine_data()
    {
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<QStringList>("notices");
        // The cell's text is announced on entry, and a single space replaces it when the cell is
        // left. A window with its own status bar sends no notices through the interface.
        QTest::newRow("window without a status bar") << false << QStringList {"Количество товара", " "};
        QTest::newRow("list window with a status bar") << true << QStringList {};
    }
    void statusLine()
    {
        QFETCH(bool, statusBar);
        QFETCH(QStringList, notices);
        ScriptedInterface ui;
        UserInterface::setCurrent(&ui);
        {
            Fixture f(statusBar);
            f.cell(kAmount)->setProperty("statusbartext", QStringLiteral("Количество товара"));
            QVERIFY(f.show());
            f.goToCell(0, kAmount);
            Fixture::press(Qt::Key_F2);
            QVERIFY(f.cell(kAmount)->isEditing());
            Fixture::press(Qt::Key_Escape);
        }
        UserInterface::setCurrent(nullptr);
        QCOMPARE(ui.notices(), notices);
    }

    void doubleClickOpensTheCellSelected()
    {
        Fixture f;
        QVERIFY(f.show());
        const QRect cell = f.grid->visualRect(f.grid->listModel()->index(1, f.column(kAmount)->section()));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        MyText* editor = f.cell(kAmount)->editor();
        QVERIFY(editor);
        QCOMPARE(editor->value(), money("2"));
        // The whole value is selected on opening, so the 6 typed next replaces the 2. Without the
        // selection the text would become "26" or "62".
        QCOMPARE(editor->selectedText(), editor->text());
        Fixture::type(QStringLiteral("6"));
        QCOMPARE(editor->text(), QStringLiteral("6"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGridCells)
#include "tst_gridcells.moc"
