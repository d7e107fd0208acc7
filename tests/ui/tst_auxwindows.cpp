// The auxiliary windows: info with its default text gone when dropped, the progress
// window's defaults, values and cancel button, the status-bar bar's place, the note.
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "core/valuetext.h"
#include "ui/controls/busyanimation.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/myedit.h"
#include "ui/controls/numberedmenu.h"
#include "ui/dialogs/infowindow.h"
#include "ui/dialogs/noteform.h"
#include "ui/dialogs/progressform.h"
#include "ui/dialogs/waitwindow.h"
#include "ui/shell/kestobar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/screenprint.h"
#include "ui/shell/widgetinterface.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// Builds the real windows and reads them back through their accessors. Calls that block until the
// user answers are driven by a zero timer queued just before them.
class TestAuxWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each of its data rows, so no row sees
    // globals changed by an earlier one.
    void init() { resetGlobals(); }

    void info_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // An empty text makes the window fall back to its default wording.
        QTest::newRow("empty") << QString() << "Немного подождите ...";
        QTest::newRow("given") << "Построение индексов"
                               << "Построение индексов";
    }
    void info()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // A QPointer turns null when its widget is destroyed, so it may still be read after the
        // block has dropped the owner.
        QPointer<InfoWindow> seen;
        {
            auto window = InfoWindow::info(text);
            seen = window.get();
            QVERIFY(window->isVisible());
            QCOMPARE(window->label()->text(), shown);
            QCOMPARE(window->size(), QSize(300, 60));
        }
        QVERIFY(!seen);   // dropping the object removes the window at once
    }

    void waitWindow()
    {
        auto window = WaitWindow::wait(QStringLiteral("Архивация данных"));
        QVERIFY(window->animation()->isVisible());
        QCOMPARE(window->label()->x(), 40);
    }

    void progressDefaults()
    {
        auto form = ProgressForm::progress();
        QCOMPARE(form->windowTitle(), QStringLiteral("Состояние процесса"));
        QCOMPARE(form->text(), QStringLiteral("Процесс выполнения"));
        QCOMPARE(form->position(), 0);
        QVERIFY(!form->hasCancelButton());
        // Progress is given as a fraction of one and shown in percent: 0.5 becomes position 50.
        form->setValue(Value::number("0.5"));
        QCOMPARE(form->position(), 50);
        // A fraction above one is ignored, not clamped: the position stays 50 and does not jump to
        // 100.
        form->setValue(Value::number("1.2"));
        QCOMPARE(form->position(), 50);
        // The text is taken as a Value, so a number is turned into its text.
        form->setText(Value(12));
        QCOMPARE(form->text(), QStringLiteral("12"));
        QCOMPARE(form->bar()->geometry(), QRect(10, 70, 279, 20));
    }

    void progressCancel()
    {
        // The first value is the text, the second the window title; the flag asks for the cancel
        // button, which the default form lacks.
        ProgressForm form(Value("Экспорт"), Value("Excel"), true);
        QCOMPARE(form.height(), 130);
        QCOMPARE(form.windowTitle(), QStringLiteral("Excel"));
        QVERIFY(!form.cancelled());
        // The click is recorded in the form, which stays alive so that the code doing the work can
        // ask cancelled().
        form.cancelButton()->click();
        QVERIFY(form.cancelled());
        QCOMPARE(form.cancelButton()->size(), QSize(80, 24));
    }

    void statusBarProgress_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("rightMargin");
        // The margin runs from the bar's right edge to the window's. In the normal window, 900
        // wide, the bar ends at 900 - 128 = 772 and starts at 772 - 289 = 483.
        QTest::newRow("maximised") << true << 110;
        QTest::newRow("normal") << false << 128;
    }
    void statusBarProgress()
    {
        QFETCH(bool, maximised);
        QFETCH(int, rightMargin);
        MainWindow window;
        window.resize(900, 600);
        if (maximised)
            window.setWindowState(Qt::WindowMaximized);
        window.show();
        // The geometry checked below depends on the final window size, so the test waits until the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Declared outside the block to show that the bar goes together with the KestoBar that
        // made it.
        QPointer<QProgressBar> bar;
        {
            KestoBar kesto(&window);
            QVERIFY(kesto.show());
            bar = kesto.bar();
            QCOMPARE(bar->parentWidget(), window.statusBar());
            QCOMPARE(window.width() - (bar->x() + bar->width()), rightMargin);
            QCOMPARE(bar->size(), QSize(289, 17));
            QVERIFY(kesto.setValue(Value::number("0.25")));
            QCOMPARE(bar->value(), 25);
            // Two is beyond the whole, so the call answers false and the bar keeps its 25.
            QVERIFY(!kesto.setValue(Value(2)));
            QCOMPARE(bar->value(), 25);
        }
        QVERIFY(!bar);
    }

    void noStatusBarNoProgress()
    {
        MainWindow window;
        window.statusBar()->hide();
        window.show();
        KestoBar kesto(&window);
        // With the status bar hidden there is nowhere to put the progress bar: show refuses, and
        // so does a later setValue.
        QVERIFY(!kesto.show());
        QVERIFY(!kesto.setValue(Value(0)));
    }

    void note_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("note");
        QTest::newRow("accepted") << true << "Новое примечание";
        QTest::newRow("cancelled") << false << "Старое";
    }
    void note()
    {
        QFETCH(bool, accept);
        QFETCH(QString, note);
        // A plain QObject with a dynamic property is enough, since the form reaches the note by
        // property name.
        QObject record;
        record.setProperty("note", QStringLiteral("Старое"));
        // NoteForm::note blocks in a modal loop, so the script is queued first and runs inside
        // that loop. Capturing by reference is sound because the locals outlive the call.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<NoteForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            QCOMPARE(form->edit()->value(), QStringLiteral("Старое"));
            form->edit()->setValue(QStringLiteral("Новое примечание"));
            if (accept)
                form->cmdOk()->click();
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        // True comes back for Esc as well as for OK, so the answer does not tell whether the note
        // was changed; only the property does. A null record gives false.
        QVERIFY(NoteForm::note(&record));
        QCOMPARE(record.property("note").toString(), note);
        QVERIFY(!NoteForm::note(nullptr));
    }

    void menuAnswersTheNumber_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("bar");
        // The menu answers the number given to addItem, not the position: the third entry yields
        // 7. Zero stands for Esc, so an item numbered 0 could not be told from it.
        QTest::newRow("chosen") << true << 7;
        QTest::newRow("Esc") << false << 0;
    }
    void menuAnswersTheNumber()
    {
        QFETCH(bool, choose);
        QFETCH(int, bar);
        NumberedMenu menu;
        // In the item text \< marks the hot key and becomes Qt's ampersand, while \- alone makes a
        // separator, which still counts as an action.
        menu.addItem(3, QStringLiteral("\\<Печать"));
        menu.addItem(4, QStringLiteral("\\-"));
        menu.addItem(7, QStringLiteral("Удалить"), true);
        QCOMPARE(menu.menu()->actions().size(), 3);
        QVERIFY(menu.menu()->actions()[1]->isSeparator());
        QCOMPARE(menu.menu()->actions()[0]->text(), QStringLiteral("&Печать"));
        QTimer::singleShot(0, [&] {
            if (choose) {
                // Return triggers the active action, so the entry at index 2, numbered 7, is made
                // active first.
                menu.menu()->setActiveAction(menu.menu()->actions()[2]);
                QTest::keyClick(menu.menu(), Qt::Key_Return);
            } else {
                QTest::keyClick(menu.menu(), Qt::Key_Escape);
            }
        });
        QCOMPARE(menu.show(QPoint(20, 20)), bar);
    }

    void widgetInterfaceInfo()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        ui.showInfo(QStringLiteral("Отключение данных…"));
        auto* info = window.findChild<InfoWindow*>();
        // The info window may be a top-level window without the main window as its parent, so the
        // search goes on among all top-level widgets.
        if (!info) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* i = qobject_cast<InfoWindow*>(w))
                    info = i;
        }
        QVERIFY(info);
        QVERIFY(info->isVisible());
        QCOMPARE(info->text(), QStringLiteral("Отключение данных…"));
        ui.hideInfo();
        // The pointer is used after hideInfo, so this check relies on the window being hidden and
        // not deleted at once.
        QVERIFY(!info->isVisible());
    }

    void screenPrint()
    {
        MainWindow window;
        // Values of one call are joined by a space. The line break stands between calls, so none
        // follows the last one.
        QCOMPARE(ScreenPrint::screen(&window, {Value(1), Value("два")}), QString());
        ScreenPrint::screen(&window, {Value(true)});
        QCOMPARE(ScreenPrint::printed(&window), QStringLiteral("1 два\n") + ToStr(Value(true)));
    }

    void screenshots()
    {
        // Only the saving is checked here; the pictures in the build folder are for looking at and
        // are compared with nothing.
        auto info = InfoWindow::info(QStringLiteral("Завершение работы программы ..."));
        QVERIFY(info->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_info.png")));
        auto wait = WaitWindow::wait(QStringLiteral("Построение индексов"));
        QVERIFY(wait->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_wait.png")));
        ProgressForm form(Value("Загрузка документа ..."), Value(), true);
        form.setValue(Value::number("0.4"));
        form.show();
        QVERIFY(form.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/shot_progress.png")));
    }
};

QTEST_MAIN(TestAuxWindows)
#include "tst_auxwindows.moc"
