// The base controls: the status bar's panels laid out from the right, the dialog's tag
// "OK", the decimal key and change hook of text boxes, Enter as Tab in memo boxes, the
// percentage bar's refusals and the page frame's wrapping.
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "ui/controls/cmdcancel.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/fieldbox.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/controls/panel.h"
#include "ui/controls/progresscontrol.h"
#include "ui/controls/statusbar.h"
#include "ui/dialogs/dialogform.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// Qt Test runs the private slots one by one, and a slot whose name ends in _data fills a table
// from which its partner is run once per row, reading the columns by name through QFETCH. Real
// widgets are built in each test, driven by simulated keys, clicks and resizes or by direct calls,
// and then compared with expected text, geometry or focus. The tests share the program's globals,
// which init resets, and the dialog hooks, which are static. Tests that depend on keyboard focus
// first wait for their window to become active.
class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so a decimal point set by
    // one decimalKey row cannot leak into the next test.
    void init() { resetGlobals(); }

    void statusBarLayout_data()
    {
        // Column names and types must match the QFETCH calls in the partner test; a mismatch stops
        // the test at run time, not at compile time.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("firstWidth");
        // 300, 50, 120 and 12 in a 400-pixel window: the bar is 399 wide.
        QTest::newRow("wide") << 400 << QList<int> {0, 217, 267, 387} << 217;
        // The bar is 149 wide, so from the right the lefts are 149 - 12 = 137, 137 - 120 = 17 and
        // 17 - 50 = -33. The first panel stays at 0, and as no room is left for it, its width is 3
        // and not a negative number.
        QTest::newRow("narrower than the fixed panels") << 150 << QList<int> {0, -33, 17, 137} << 3;
    }
    void statusBarLayout()
    {
        QFETCH(int, windowWidth);
        QFETCH(QList<int>, lefts);
        QFETCH(int, firstWidth);
        QWidget window;
        window.resize(windowWidth, 200);
        StatusBar bar(&window);
        // The 300 asked for here does not survive the layout: the first panel takes what the
        // others leave, 399 - 50 - 120 - 12 = 217 in the wide row.
        bar.addPanel(1, QStringLiteral("Готово"), 300);
        bar.addPanel(2, QString(), 50);
        bar.addPanel(3, QString(), 120, 1);
        bar.addPanel(4, QString(), 12);
        // The window is never shown in this test, so the layout is requested directly instead of
        // relying on a resize event.
        bar.layoutPanels();
        QCOMPARE(bar.width(), windowWidth - 1);
        QCOMPARE(bar.y(), 200 - bar.height());
        // Panels are numbered from 1 while the expected list starts at 0, hence the i - 1.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(bar.panel(i)->x(), lefts[i - 1]);
        QCOMPARE(bar.panel(1)->width(), firstWidth);
        QCOMPARE(bar.panel(4)->width(), 12);
    }

    void statusBarFollowsItsWindowAndReusesPanels()
    {
        QWidget window;
        window.resize(400, 100);
        StatusBar bar(&window);
        // Once the window is visible, the later resize is delivered to it at once, and the bar can
        // follow without a call to layoutPanels.
        window.show();
        // Index 0 asks for the next free number, so the two calls make panels 1 and 2.
        bar.addPanel(0, QString(), 100);
        Panel* second = bar.addPanel(0, QString(), 80);
        QCOMPARE(second->index(), 2);
        // An index already in use returns the same panel with its text and width replaced. The new
        // width of 90, not 80, decides the position checked after the resize.
        QCOMPARE(bar.addPanel(2, QStringLiteral("Итого"), 90), second);
        QCOMPARE(second->text()->text(), QStringLiteral("Итого"));
        window.resize(600, 100);
        QCOMPARE(bar.width(), 599);
        QCOMPARE(second->x(), 599 - 90);
        QSignalSpy clicks(&bar, &StatusBar::clicked);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        // The signal's first argument is the number of the clicked panel.
        QCOMPARE(clicks.first().first().toInt(), 2);
    }

    void dialogTag_data()
    {
        QTest::addColumn<bool>("pressOk");
        QTest::newRow("Готово") << true;
        QTest::newRow("Отмена") << false;
    }
    void dialogTag()
    {
        QFETCH(bool, pressOk);
        int activated = 0, deactivated = 0;
        // The hooks belong to the class, not to one form, so they are set before the form is shown
        // and count its single activation and deactivation.
        DialogForm::setActivationHooks([&](QWidget*) { ++activated; }, [&] { ++deactivated; });
        DialogForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form"));
        // showModal does not return until the dialog closes, so the answer is queued first; the
        // zero timer fires once the dialog's event loop is running.
        QTimer::singleShot(0, &form, [&] {
            if (pressOk)
                form.cmdOk()->click();
            else
                QTest::keyClick(&form, Qt::Key_Escape);
        });
        QCOMPARE(form.showModal(), pressOk);
        // Cancelling with Escape leaves the tag empty, so callers can tell the outcome from the
        // tag as well as from the result of showModal.
        QCOMPARE(form.tag(), pressOk ? QStringLiteral("OK") : QString());
        QCOMPARE(activated, 1);
        QCOMPARE(deactivated, 1);
        QVERIFY(!form.isVisible());
        // The lambdas hold references to the local counters and must be removed before those go
        // out of scope, or the next dialog would write to dead variables.
        DialogForm::setActivationHooks(nullptr, nullptr);
    }

    void decimalKey_data()
    {
        // start matters for its type, not its amount: a Currency or Decimal makes the box numeric,
        // a string leaves it a plain text box.
        QTest::addColumn<Value>("start");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Value>("value");
        QTest::newRow("currency, point key") << Value(Currency()) << ","
                                             << "12.5"
                                             << "12,5" << Value(Currency::parse("12.5").value());
        QTest::newRow("number, comma key") << Value(Decimal()) << ","
                                           << "3,25"
                                           << "3,25" << Value::number("3.25");
        QTest::newRow("point setting") << Value(Decimal()) << "."
                                       << "3,25"
                                       << "3.25" << Value::number("3.25");
        // The first point becomes the comma and the second is dropped, while the digits after it
        // are kept: 1.2.3 gives 1,23.
        QTest::newRow("second point ignored") << Value(Currency()) << ","
                                              << "1.2.3"
                                              << "1,23" << Value(Currency::parse("1.23").value());
        QTest::newRow("minus keeps its sign") << Value(Decimal()) << ","
                                              << "-7.5"
                                              << "-7,5" << Value::number("-7.5");
        // With a string value the point key is an ordinary character, even though the setting is a
        // comma.
        QTest::newRow("text box unchanged") << Value(QString()) << ","
                                            << "a.b"
                                            << "a.b" << Value("a.b");
    }
    void decimalKey()
    {
        QFETCH(Value, start);
        QFETCH(QString, point);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(Value, value);
        globals().point = point.at(0);
        MyText box;
        box.setValue(start);
        // Clearing removes the displayed text but the box still remembers its value type, which
        // the final comparison of value relies on.
        box.clear();
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.value(), value);
    }

    void keypadDecimalKey()
    {
        MyText box;
        box.setValue(Value(Currency()));
        box.clear();
        QTest::keyClick(&box, Qt::Key_1);
        // The point setting is not touched here, so the expected comma comes from the state
        // resetGlobals leaves.
        QTest::keyClick(&box, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(&box, Qt::Key_5);
        QCOMPARE(box.text(), QStringLiteral("1,5"));
    }

    void changeHook_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("focusStays");
        QTest::newRow("unchanged: no call") << false << true << 0 << false;
        QTest::newRow("changed and accepted") << true << true << 1 << false;
        QTest::newRow("changed and refused") << true << false << 1 << true;
    }
    void changeHook()
    {
        // The hook is asked only when the text differs from what the box held on gaining focus;
        // its false answer keeps the focus in the box.
        QFETCH(bool, edit);
        QFETCH(bool, accept);
        QFETCH(int, calls);
        QFETCH(bool, focusStays);
        QWidget window;
        // Both boxes are children of the window, which deletes them. The second exists so that Tab
        // has somewhere to go.
        auto* box = new MyText(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        box->setValue(Value(QStringLiteral("Иванов")));
        int called = 0;
        box->setChangeHook([&](MyText*) {
            ++called;
            return accept;
        });
        window.show();
        // Focus is given only inside an active window; without this wait setFocus and the Tab key
        // could have no effect.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        // Gaining focus records the current value, the baseline for deciding whether the user
        // changed anything.
        QCOMPARE(box->enteredValue(), Value(QStringLiteral("Иванов")));
        if (edit)
            QTest::keyClick(box, Qt::Key_A);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(called, calls);
        QCOMPARE(box->hasFocus(), focusStays);
    }

    void memoEnter_data()
    {
        QTest::addColumn<bool>("allowCrLf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moved");
        QTest::newRow("Enter as Tab") << false << "строка" << true;
        QTest::newRow("line breaks allowed") << true << "строка\n" << false;
    }
    void memoEnter()
    {
        QFETCH(bool, allowCrLf);
        QFETCH(QString, text);
        QFETCH(bool, moved);
        QWidget window;
        auto* memo = new MyEdit(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 120);
        memo->setAllowCrLf(allowCrLf);
        // The same text is loaded in both rows, so any difference afterwards comes from the Return
        // key alone.
        memo->setValue(QStringLiteral("строка"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        memo->setFocus();
        // The cursor goes to the end so that an accepted line break lands after the word; at the
        // start it would give a leading break.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->value(), text);
        QCOMPARE(next->hasFocus(), moved);
    }

    void progressValues_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("bar");
        // A control 202 wide has a full bar of 201; half of that is 100.5, which gives 100.
        QTest::newRow("half") << Value::number("0.5") << true << "50%" << 100;
        QTest::newRow("full") << Value(1) << true << "100%" << 201;
        QTest::newRow("over one") << Value::number("1.2") << false << "0%" << 0;
        QTest::newRow("negative") << Value::number("-0.1") << false << "0%" << 0;
        // A string is refused even when it reads as a valid fraction: the type counts, not just
        // the range from 0 to 1.
        QTest::newRow("text") << Value("0.5") << false << "0%" << 0;
    }
    void progressValues()
    {
        QFETCH(Value, value);
        QFETCH(bool, taken);
        QFETCH(QString, caption);
        QFETCH(int, bar);
        ProgressControl progress;
        progress.resize(202, 20);
        // The return value tells whether the value was taken; a refused one leaves the fresh
        // control at 0% with an empty bar.
        QCOMPARE(progress.setValue(value), taken);
        QCOMPARE(progress.caption(), caption);
        QCOMPARE(progress.barWidth(), bar);
    }

    void pageFrameWraps()
    {
        MyPageFrame frame;
        // The frame already has one page when built, so these two become indexes 1 and 2, and 2 is
        // the last page.
        frame.addTab(new QWidget, QStringLiteral("Вторая"));
        frame.addTab(new QWidget, QStringLiteral("Третья"));
        frame.setCurrentIndex(2);
        // Moving on from the last page leads to index 0, and moving back from there returns to 2.
        frame.nextPage();
        QCOMPARE(frame.currentIndex(), 0);
        frame.prevPage();
        QCOMPARE(frame.currentIndex(), 2);
    }

    void fieldBoxTexts()
    {
        // Trailing spaces are cut before comparing, so the two spellings of one city merge; the
        // blank entry disappears and the rest comes back sorted.
        const QStringList offered = FieldBox::distinctTexts({QStringLiteral("Москва  "), QStringLiteral("Архангельск"),
                                                             QStringLiteral("Москва"), QStringLiteral("   ")});
        QCOMPARE(offered, (QStringList {QStringLiteral("Архангельск"), QStringLiteral("Москва")}));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
