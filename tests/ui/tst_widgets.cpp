// The windows of the spine: message boxes from the platform's codes, the chooser `who`,
// the main window's status line and close handler, the debug menu, and errors that
// escape an event handler (logged, then Retry runs the action again, Ignore goes on).
#include "app/errorhandler.h"
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "ui/dialogs/chooserdialog.h"
#include "ui/dialogs/commandwindow.h"
#include "ui/dialogs/messagebox.h"
#include "ui/shell/ambarapplication.h"
#include "ui/shell/debugmenu.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/widgetinterface.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// Lets addColumn and QFETCH carry these types through QVariant in the message box table.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QList<QMessageBox::StandardButton>)

class TestWidgets : public QObject {
    Q_OBJECT

private:
    // Becomes the working directory in initTestCase, so files written under relative names, such
    // as ERROR.LOG, land here and vanish with the test object.
    QTemporaryDir m_dir;

    // Presses a button of the box that is about to open.
    static void pressLater(QMessageBox::StandardButton button, QList<QMessageBox::StandardButton>* seen,
                           QMessageBox::StandardButton* defaultSeen, QMessageBox::Icon* icon)
    {
        // The box blocks its caller in a nested event loop, and that loop is what fires this
        // timer; the call must therefore come before the box is shown. The lambda copies the
        // pointers, so their targets must live until the box closes. QVERIFY inside it leaves only
        // the lambda, not the test.
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                seen->append(box->standardButton(b));
            *defaultSeen = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            *icon = box->icon();
            // The click comes last because it closes the box; buttons, default and icon have to be
            // read before that.
            box->button(button)->click();
        });
    }

private Q_SLOTS:
    void initTestCase() { QDir::setCurrent(m_dir.path()); }
    // Runs before every test function and every data row, so global state does not carry over from
    // one to the next.
    void init() { resetGlobals(); }

    // A code is a sum of three parts: the button set, the icon and the position of the default
    // button. The answer belongs to the button, not to its place: Cancel gives 2 both in "ok
    // cancel" and in "retry cancel".
    void messageBoxCodes_data()
    {
        using B = QMessageBox;
        QTest::addColumn<int>("code");
        QTest::addColumn<B::StandardButton>("press");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<B::StandardButton>>("buttons");
        QTest::addColumn<B::StandardButton>("defaultButton");
        QTest::addColumn<int>("icon");
        // With the button part at 0 only OK is offered; 16 adds just the critical icon.
        QTest::newRow("ok, stop") << 16 << B::Ok << 1 << QList<B::StandardButton> {B::Ok} << B::Ok << int(B::Critical);
        QTest::newRow("ok cancel") << 1 << B::Cancel << 2 << QList<B::StandardButton> {B::Ok, B::Cancel} << B::Ok
                                   << int(B::NoIcon);
        // 2 selects Abort, Retry and Ignore, 48 the warning icon, and 512 makes the third button,
        // Ignore, the default.
        QTest::newRow("abort retry ignore, third default")
            << 48 + 2 + 512 << B::Abort << 3 << QList<B::StandardButton> {B::Abort, B::Retry, B::Ignore} << B::Ignore
            << int(B::Warning);
        // Without a default part the first button of the set, Abort, is the default.
        QTest::newRow("retry") << 2 << B::Retry << 4 << QList<B::StandardButton> {B::Abort, B::Retry, B::Ignore}
                               << B::Abort << int(B::NoIcon);
        // 3 selects Yes, No and Cancel, 32 the question icon, and 256 moves the default to the
        // second button, No.
        QTest::newRow("yes no cancel, second default")
            << 32 + 3 + 256 << B::No << 7 << QList<B::StandardButton> {B::Yes, B::No, B::Cancel} << B::No
            << int(B::Question);
        QTest::newRow("yes no") << 64 + 4 << B::Yes << 6 << QList<B::StandardButton> {B::Yes, B::No} << B::Yes
                                << int(B::Information);
        QTest::newRow("retry cancel") << 5 << B::Cancel << 2 << QList<B::StandardButton> {B::Retry, B::Cancel}
                                      << B::Retry << int(B::NoIcon);
    }

    void messageBoxCodes()
    {
        QFETCH(int, code);
        QFETCH(QMessageBox::StandardButton, press);
        QFETCH(int, answer);
        QFETCH(QList<QMessageBox::StandardButton>, buttons);
        QFETCH(QMessageBox::StandardButton, defaultButton);
        QFETCH(int, icon);
        QList<QMessageBox::StandardButton> seen;
        QMessageBox::StandardButton defaultSeen = QMessageBox::NoButton;
        QMessageBox::Icon iconSeen = QMessageBox::NoIcon;
        // Queued first, since show returns only after a button has been pressed.
        pressLater(press, &seen, &defaultSeen, &iconSeen);
        QCOMPARE(MessageBox::show("Текст", code, "Заголовок"), answer);
        // The platform's style decides the order in which the buttons stand.
        std::sort(seen.begin(), seen.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(seen, buttons);
        QCOMPARE(defaultSeen, defaultButton);
        QCOMPARE(int(iconSeen), icon);
    }

    void scriptReplacesTheBox()
    {
        QStringList asked;
        // With a script installed no window opens: the function receives the text and code, and
        // its return value becomes the answer.
        MessageBox::setScript([&](const QString& text, int code, const QString&) {
            asked << text;
            return code == 4 ? 7 : 1;
        });
        QCOMPARE(MessageBox::show("Вопрос", 4, "T"), 7);
        // The script stays installed between calls and holds a reference to the local list, so it
        // is removed before that list goes out of scope.
        MessageBox::setScript(nullptr);
        QCOMPARE(asked, QStringList {"Вопрос"});
    }

    void chooser()
    {
        // The number is the key handed back on selection; it is independent of both the row and
        // the numbering in the text.
        const QList<UserInterface::ChooserLine> lines {{2, "1. Приходные ордера"}, {5, "2. Поставки"}};
        ChooserDialog who("Открыть", lines);
        QCOMPARE(who.windowTitle(), QString("Открыть"));
        QVERIFY(who.list()->isHeaderHidden());
        // The header is hidden but still carries its text.
        QCOMPARE(who.list()->headerItem()->text(0), QString("Доступные документы"));
        QCOMPARE(who.list()->topLevelItemCount(), 2);
        QCOMPARE(ChooserDialog::promptText("Открыть"),
                 QString("Укажите документ для операции \"Открыть\" и нажмите кнопку \"Готово\" для подтверждения "
                         "Вашего выбора."));
        QVERIFY(who.findChild<QPushButton*>("done")->isDefault());
        QCOMPARE(who.findChild<QPushButton*>("done")->text(), QString("&Готово"));

        // Runs inside exec's event loop. With the dialog as context object, the timer cannot fire
        // after the dialog is gone.
        QTimer::singleShot(0, &who, [&] {
            who.list()->setCurrentItem(who.list()->topLevelItem(1));
            QTest::keyClick(who.list(), Qt::Key_Return);
        });
        who.exec();
        // Row 1 was chosen, and the result is its key 5, not the row index.
        QCOMPARE(who.selectedKey(), 5);

        // Escape leaves the key at 0, so 0 means that nothing was chosen and should not be used as
        // the key of a line.
        ChooserDialog cancelled("Открыть", lines);
        QTimer::singleShot(0, &cancelled, [&] { QTest::keyClick(cancelled.list(), Qt::Key_Escape); });
        cancelled.exec();
        QCOMPARE(cancelled.selectedKey(), 0);
    }

    void kernelUsesTheChooserWindow()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        Kernel kernel(&ui);
        for (const char* name : {"ORDER", "SUPPLY"}) {
            auto* type = new QObject;
            type->setObjectName(name);
            type->setProperty("title", QString(name).toLower());
            kernel.adopt(name, type);
            kernel.Reg(type);
        }
        // Neither type has the method: the chooser has nobody to offer.
        MessageBox::setScript([](const QString&, int, const QString&) { return 1; });
        // The script answers 1 to any box, so a message on the way cannot stop the test waiting
        // for a press. With no candidates Shell returns false and the selected id stays 0.
        QCOMPARE(kernel.Shell(Value(11)), Value(false));
        MessageBox::setScript(nullptr);
        QCOMPARE(kernel.selectedid(), 0);
    }

    void mainWindowStatusAndClose()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        ui.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui.Notify(Value("Отмена прошлых изменений ..."));
        QCOMPARE(window.message(), QString("Отмена прошлых изменений ..."));
        // A value that is not text leaves the message untouched; a call without an argument resets
        // it to a single space, not to an empty string.
        ui.Notify(Value(5));
        QCOMPARE(window.message(), QString("Отмена прошлых изменений ..."));
        ui.Notify();
        QCOMPARE(window.message(), QString(" "));
        QCOMPARE(window.property("userdata").toInt(), MainWindow::kMarker);

        bool allow = false;
        // The handler reads the flag by reference, so changing it later alters the outcome without
        // installing a new handler. False refuses the close and the window stays visible.
        ui.setCloseHandler([&] { return allow; });
        window.close();
        QVERIFY(window.isVisible());
        allow = true;
        window.close();
        QVERIFY(!window.isVisible());
    }

    void activeSubWindowGivesItsDocument()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        window.show();
        QObject owner;
        auto* list = new QWidget;
        list->setObjectName("orderlist");
        // This property ties the list window to the object it belongs to; Look4Document follows it
        // from the active window to the owner.
        list->setProperty("parentobject", QVariant::fromValue<QObject*>(&owner));
        QMdiSubWindow* sub = window.mdiArea()->addSubWindow(list);
        sub->show();
        window.mdiArea()->setActiveSubWindow(sub);
        // The interface reports the widget inside the subwindow, not the QMdiSubWindow around it,
        // and takes the window name from that widget's object name.
        QCOMPARE(ui.activeWindow().window.data(), list);
        QCOMPARE(ui.frontmostWindowName(), QString("orderlist"));
        Kernel kernel(&ui);
        QCOMPARE(kernel.Look4Document(), &owner);
    }

    void debugMenuAndCommandWindow()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        ui.addDebugMenu();
        // The second call must add nothing: the menu bar is expected to hold exactly one entry
        // afterwards.
        ui.addDebugMenu();
        QMenu* menu = ui.debugMenu()->menu();
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("&Debug"));
        QCOMPARE(window.menuBar()->actions().size(), 1);
        QVERIFY(menu->actions().last()->font().bold());
        QVERIFY(menu->actions().last()->text().startsWith("Память"));

        CommandWindow* command = ui.debugMenu()->commandWindow();
        command->input()->setText("1 + 2");
        command->runLine();
        command->input()->setText("1 +");
        command->runLine();
        const QStringList lines = command->output()->toPlainText().split('\n');
        QCOMPARE(lines.at(0), QString("> 1 + 2"));
        QCOMPARE(lines.at(1), QString("3"));
        QVERIFY(lines.at(3).startsWith("Ошибка"));
    }

    void escapedErrorIsLoggedRetriedIgnored()
    {
        // Entries are counted at the end, so a log left by an earlier test would spoil the total.
        QFile::remove("ERROR.LOG");
        ScriptedInterface ui;
        ErrorHandler handler(&ui);
        handler.setTrapping(true);
        // The answers are used in the order given: Retry for the first error, Ignore for the
        // second.
        ui.answer(UserInterface::Retry);
        ui.answer(UserInterface::Ignore);
        int runs = 0;
        QObject receiver;
        // A single shot timer fires once, so a second run can come only from the Retry answer.
        QTimer::singleShot(0, &receiver, [&] {
            ++runs;
            throw std::runtime_error("запись не удалась");
        });
        QTRY_COMPARE(runs, 2);
        // Gives a further run time to happen; the count must still be 2 after Ignore.
        QTest::qWait(50);
        QCOMPARE(runs, 2);
        QCOMPARE(ui.messages().size(), 2);
        QFile log("ERROR.LOG");
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Both failures are logged, the retried one as well as the ignored one, each as a line
        // ending in CR LF.
        QCOMPARE(QString::fromUtf8(log.readAll()).count(" Message :запись не удалась\r\n"), 2);
    }

    void abortEndsTheProgram()
    {
        ScriptedInterface ui;
        ErrorHandler handler(&ui);
        handler.setTrapping(true);
        int ended = -1;
        // Replaces the real end of the process, so the test survives and can read the exit code;
        // -1 shows that it has not been called yet.
        handler.setTerminator([&](int code) { ended = code; });
        ui.answer(UserInterface::Abort);
        QObject receiver;
        QTimer::singleShot(0, &receiver, [] { throw std::runtime_error("fatal"); });
        QTRY_COMPARE(ended, 3);
    }

    // Checks only that the windows can be drawn and saved; the pictures are written to the build
    // directory and compared with nothing.
    void screenshot()
    {
        MainWindow window;
        WidgetInterface ui(&window);
        ui.setMainCaption("Амбар — Демо");
        ui.addDebugMenu();
        ui.Notify(Value("Готово"));
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString file = QStringLiteral(AMBAR_BINARY_DIR "/mainwindow.png");
        QVERIFY(window.grab().save(file));
        ChooserDialog who("Показать список", {{2, "1. Приходные ордера"}, {3, "2. Поставки"}}, &window);
        // Uses show rather than exec, which would block here until someone closed the dialog.
        who.show();
        QVERIFY(QTest::qWaitForWindowExposed(&who));
        QVERIFY(who.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/chooser.png")));
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before the widgets, and the fonts are substituted before
    // the first test creates a window. The value of qExec becomes the exit code, which is nonzero
    // when tests fail.
    AmbarApplication app(argc, argv);
    AmbarApplication::substituteFonts();
    TestWidgets test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_widgets.moc"
