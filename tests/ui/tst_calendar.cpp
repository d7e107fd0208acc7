// The date picker: the first cell on the Monday before the month, keys that move by
// days, weeks, months and years, clicks on neighbouring months and the choice made.
#include "core/globals.h"
#include "ui/controls/calendar.h"
#include "ui/controls/daycell.h"
#include "ui/controls/mytext.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Two dates are followed throughout: date(), the cursor that decides which month is shown, and
// markDate(), the marked day. They move together by keys but can part after a click.
class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { resetGlobals(); }

    void firstCell_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("first");
        // 1 March 2015 is a Sunday in a common year.
        QTest::newRow("month starting on Sunday") << QDate(2015, 3, 15) << QDate(2015, 2, 23);
        // When the 1st is itself a Monday it takes the first cell, with no week of the previous
        // month before it.
        QTest::newRow("month starting on Monday") << QDate(2004, 3, 10) << QDate(2004, 3, 1);
        // 1 January 2021 is a Friday, so the grid starts four days earlier, in the old year.
        QTest::newRow("across the year") << QDate(2021, 1, 31) << QDate(2020, 12, 28);
    }
    void firstCell()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, first);
        QCOMPARE(Calendar::firstCell(date), first);
        Calendar calendar(date);
        QCOMPARE(calendar.cells().first()->date(), first);
        // The grid is 42 cells, six full weeks, whatever the month. For March 2015 it runs from 23
        // February to 5 April.
        QCOMPARE(calendar.cells().last()->date(), first.addDays(41));
    }

    void keys_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("result");
        QTest::newRow("left") << QDate(2015, 3, 1) << int(Qt::Key_Left) << 0 << QDate(2015, 2, 28);
        QTest::newRow("right") << QDate(2015, 2, 28) << int(Qt::Key_Right) << 0 << QDate(2015, 3, 1);
        // Up and Down step seven days: 3 March less 7 is 24 February.
        QTest::newRow("up") << QDate(2015, 3, 3) << int(Qt::Key_Up) << 0 << QDate(2015, 2, 24);
        QTest::newRow("down") << QDate(2015, 12, 28) << int(Qt::Key_Down) << 0 << QDate(2016, 1, 4);
        // A month step keeps the day number where it can and otherwise takes the month's last day;
        // 31 February becomes the 28th and does not spill into March.
        QTest::newRow("PgUp from 31 March") << QDate(2015, 3, 31) << int(Qt::Key_PageUp) << 0 << QDate(2015, 2, 28);
        QTest::newRow("PgUp leap year") << QDate(2016, 3, 31) << int(Qt::Key_PageUp) << 0 << QDate(2016, 2, 29);
        QTest::newRow("PgDn") << QDate(2015, 1, 31) << int(Qt::Key_PageDown) << 0 << QDate(2015, 2, 28);
        // Ctrl turns the page keys into year steps, with the same cut: 29 February 2016 goes to 28
        // February 2015.
        QTest::newRow("Ctrl+PgUp") << QDate(2016, 2, 29) << int(Qt::Key_PageUp) << int(Qt::ControlModifier)
                                   << QDate(2015, 2, 28);
        QTest::newRow("Ctrl+PgDn") << QDate(2015, 7, 14) << int(Qt::Key_PageDown) << int(Qt::ControlModifier)
                                   << QDate(2016, 7, 14);
    }
    void keys()
    {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, result);
        Calendar calendar(start);
        QTest::keyClick(&calendar, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(calendar.date(), result);
        QCOMPARE(calendar.markDate(), result);
        // The cells must be laid out again for the month the key led to, not only the cursor
        // moved.
        QCOMPARE(calendar.cells().first()->date(), Calendar::firstCell(result));
        QVERIFY(calendar.value() == start);   // nothing chosen by moving
    }

    void headingAndColours()
    {
        Calendar calendar(QDate(2015, 3, 15));
        QCOMPARE(calendar.monthLabel()->text(), QStringLiteral("Март"));
        QCOMPARE(calendar.yearLabel()->text(), QStringLiteral("2015"));
        const QList<DayCell*> cells = calendar.cells();
        QCOMPARE(cells[0]->text(), QStringLiteral("23"));
        // 23 February is a weekday outside the shown month, hence grey; weekend days outside it
        // get a pale red instead of the full one.
        QCOMPARE(cells[0]->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        QCOMPARE(cells[5]->palette().color(QPalette::WindowText), QColor(255, 192, 192));   // Saturday 28 February
        QCOMPARE(cells[6]->palette().color(QPalette::WindowText), QColor(Qt::red));         // Sunday 1 March
        QCOMPARE(cells[7]->palette().color(QPalette::WindowText), QColor(Qt::black));       // Monday 2 March
        QCOMPARE(cells[12]->palette().color(QPalette::WindowText), QColor(Qt::red));        // Saturday 7 March
    }

    void clicks()
    {
        Calendar calendar(QDate(2015, 3, 15));
        // The grid starts on 23 February, and 38 days later is 2 April.
        DayCell* grey = calendar.cells()[38];   // Thursday 2 April
        QCOMPARE(grey->date(), QDate(2015, 4, 2));
        QTest::mouseClick(grey, Qt::LeftButton);
        QCOMPARE(calendar.date(), QDate(2015, 4, 2));
        QCOMPARE(calendar.monthLabel()->text(), QStringLiteral("Апрель"));
        // The cells are fetched again because the click turned the page to April. That grid starts
        // on Monday 30 March, so index 19 is 18 April.
        DayCell* sameMonth = calendar.cells()[19];
        QCOMPARE(sameMonth->date(), QDate(2015, 4, 18));
        QTest::mouseClick(sameMonth, Qt::LeftButton);
        QCOMPARE(calendar.date(), QDate(2015, 4, 2));   // the cursor stays
        QCOMPARE(calendar.markDate(), QDate(2015, 4, 18));
        // The left arrow goes back, the right one forward.
        QVERIFY(calendar.backButton()->x() < calendar.forwardButton()->x());
        // The arrows step from the cursor, 2 April, and not from the mark on the 18th: forward
        // gives 2 May, then twice back 2 March.
        calendar.forwardButton()->click();
        QCOMPARE(calendar.date(), QDate(2015, 5, 2));
        calendar.backButton()->click();
        calendar.backButton()->click();
        QCOMPARE(calendar.date(), QDate(2015, 3, 2));
    }

    void monthAndYearMenus()
    {
        Calendar calendar(QDate(2015, 3, 31));
        // Choosing a month or a year cuts the day as the page keys do: 31 March becomes 30 April.
        calendar.setMonth(4);
        QCOMPARE(calendar.date(), QDate(2015, 4, 30));
        Calendar leap(QDate(2016, 2, 29));
        leap.setYear(2017);
        QCOMPARE(leap.date(), QDate(2017, 2, 28));
    }

    void choosing_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QDate>("result");
        QTest::newRow("Enter chooses the cursor date") << true << QDate(2015, 3, 16);
        QTest::newRow("Esc keeps the box's date") << false << QDate(2015, 3, 15);
    }
    void choosing()
    {
        QFETCH(bool, choose);
        QFETCH(QDate, result);
        QWidget window;
        // The window is the box's parent and deletes it, so the box needs no delete of its own.
        auto* box = new MyText(&window);
        box->setValue(Value(QDate(2015, 3, 15)));
        window.show();
        // Calendar::calendar waits for the choice, so the keys are queued beforehand and reach the
        // popup from inside its loop.
        QTimer::singleShot(0, [&] {
            auto* calendar = qobject_cast<Calendar*>(QApplication::activePopupWidget());
            QVERIFY(calendar);
            QTest::keyClick(calendar, Qt::Key_Right);
            QTest::keyClick(calendar, choose ? Qt::Key_Return : Qt::Key_Escape);
        });
        // The chosen date is both returned and written into the box. After Esc the box's old date
        // is returned, the same as if that date had been chosen.
        QCOMPARE(Calendar::calendar(box), result);
        QCOMPARE(box->value(), Value(result));
    }

    void withoutBoxNothingChosenIsEmpty()
    {
        // Without Esc the call below would go on waiting for a choice.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        // With no box there is no earlier date to fall back on, so leaving by Esc gives an invalid
        // QDate.
        QVERIFY(!Calendar::calendar(nullptr, QPoint(10, 10)).isValid());
    }

    void screenshot()
    {
        Calendar calendar(QDate(2015, 3, 15));
        calendar.show();
        // Only the saving is checked; the picture itself is compared with nothing.
        QVERIFY(calendar.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_calendar.png")));
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
