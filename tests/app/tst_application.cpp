// Start-up and shutdown: leftover transactions, the main loop's passes and restart,
// Shutdown with ExitConfirm and Quit, DebugPad and ErrorTrap, deltemp, component registration.
#include "app/application.h"
#include "app/componentregistration.h"
#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/memorytransactionlevel.h"
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "engine/datafolder.h"
#include "system/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The cases script a ScriptedInterface in place of a user: answers are queued and the event loop
// is a callback, both set before the pass starts, because runPass() and main() return only when
// everything has happened. Results that exist only while the program runs are therefore copied out
// inside the callback and compared afterwards.
class TestApplication : public QObject {
    Q_OBJECT

private:
    // Replaced by init() for each case and for each data row, so no row sees the files of another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;

    // A failed QVERIFY leaves only this helper; the calling case is marked as failed but runs on.
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private Q_SLOTS:
    // The current folder belongs to the whole process, so the one found at the start is put back
    // after the last case.
    void initTestCase() { m_previous = QDir::currentPath(); }
    void cleanupTestCase() { QDir::setCurrent(m_previous); }

    // A data folder made by the program's builder, titled "Демо".
    void makeDataFolder(const QString& folder)
    {
        // Qt Test runs only slots without parameters, so this one serves as a helper although it
        // stands among the cases.
        QString error;
        QVERIFY2(DataFolder(folder).create(std::nullopt, {{"Boot", "Title", "Демо"}}, &error), qPrintable(error));
    }

    // Each case starts in a fresh start folder that holds a data set.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        // The registry store lies in the case's own folder, so each row starts without registered
        // components. damagedRegistryIsKeptAside() counts on this file name when it plants a
        // broken store.
        qputenv("AMBAR_REGISTRY", m_dir->filePath("registry.json").toUtf8());
        resetGlobals();
        makeDataFolder(m_dir->path());
    }

    // The connection is a single shared object that outlives the case, so it is closed before the
    // next init() replaces the folder under it.
    void cleanup() { DataConnection::instance().close(); }

    // A stuck level is one that a rollback does not lower. The limit shows in the last row: three
    // open levels take three rollbacks, but with nine open the sixth attempt is the last and the
    // pass gives up.
    void rollback_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("stuck");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing open") << 0 << false << 0 << true << "";
        QTest::newRow("level 3 takes three") << 3 << false << 3 << true << "";
        QTest::newRow("level that does not fall") << 2 << true << 1 << false << "Невозможно откатить изменения.";
        QTest::newRow("sixth attempt ends")
            << 9 << false << 6 << false << "Ошибка отката транзакций. Полностью перезагрузите программу.";
    }

    void rollback()
    {
        QFETCH(int, level);
        QFETCH(bool, stuck);
        QFETCH(int, attempts);
        QFETCH(bool, goesOn);
        QFETCH(QString, message);
        ScriptedInterface ui;
        MemoryTransactionLevel transactions(level);
        transactions.setStuck(stuck);
        Application application(&ui, &transactions);
        // Without this the loop would have no request to end. In the rows that fail the callback
        // is never reached, and the application has to end by itself with exit code 1.
        ui.onEventLoop([&] { application.Shutdown(true); });
        application.createGlobals();
        application.runPass();
        QCOMPARE(transactions.rollbacks(), attempts);
        // Zero runs prove that a failed rollback stops the pass before the user can work on the
        // data.
        QCOMPARE(ui.eventLoopRuns(), goesOn ? 1 : 0);
        QCOMPARE(application.ended(), true);
        QCOMPARE(application.exitCode(), goesOn ? 0 : 1);
        // The list is tested for emptiness before first(), which must not be called on an empty
        // list.
        QCOMPARE(ui.messages().isEmpty() ? QString() : ui.messages().first().text, message);
        if (!message.isEmpty()) {
            QCOMPARE(ui.messages().first().code, 16);
            QCOMPARE(ui.messages().first().title, QString("Ошибка"));
        }
        // The notices do not grow with the level: three rollbacks still give just these two.
        if (level > 0 && goesOn)
            QCOMPARE(ui.notices(), (QStringList {"Отмена прошлых изменений ...", " "}));
    }

    // Answer 6 agrees and 7 declines. The rows that expect no question still queue a 7, so a
    // question asked by mistake would be declined and would show up as a shutdown not done.
    void shutdown_data()
    {
        QTest::addColumn<QByteArray>("boot");
        QTest::addColumn<bool>("noAsk");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("processEnds");
        QTest::newRow("asks by default, yes") << QByteArray() << false << 6 << true << true << true;
        QTest::newRow("declined") << QByteArray() << false << 7 << true << false << false;
        QTest::newRow("ExitConfirm off") << QByteArray("ExitConfirm=No\r\n") << false << 7 << false << true << true;
        QTest::newRow("not asked when told") << QByteArray() << true << 7 << false << true << true;
        // Done and processEnds part ways only here: the shutdown is carried out, but the process
        // goes on for the host. The settings also use other spellings of "no" than the row above.
        QTest::newRow("Quit off returns to the host")
            << QByteArray("Quit=.F.\r\nExitConfirm=OFF\r\n") << false << 7 << false << true << false;
    }

    void shutdown()
    {
        QFETCH(QByteArray, boot);
        QFETCH(bool, noAsk);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, done);
        QFETCH(bool, processEnds);
        // Written before the application exists, so that the settings are there when it reads
        // them. With an empty boot text the section has no entries and the defaults apply.
        writeFile("Config.INI", "[Boot]\r\n" + boot);
        ScriptedInterface ui;
        ui.setMainCaption("Амбар");
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        // A QPointer turns null when its object is destroyed, so it can show after the pass that
        // the kernel is gone without keeping it alive.
        QPointer<Kernel> kernelSeen;
        bool result = false;
        ui.answer(answer);
        ui.onEventLoop([&] {
            // The kernel is taken before Shutdown(), which may already release it.
            kernelSeen = application.kernel();
            result = application.Shutdown(noAsk);
        });
        application.createGlobals();
        application.runPass();
        QCOMPARE(result, done);
        QCOMPARE(ui.messages().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(ui.messages().first().text, QString("Завершить работу с программой ?"));
            QCOMPARE(ui.messages().first().code, 36);
            QCOMPARE(ui.messages().first().title, QString("Амбар"));
        }
        // There are three outcomes: the process ends, control returns to the host, or, after a
        // refusal, neither. A refused shutdown must do no cleanup and show no closing text.
        QCOMPARE(application.ended(), processEnds);
        QCOMPARE(application.returnedToHost(), done && !processEnds);
        QCOMPARE(ui.cleanups(), done ? 1 : 0);
        QCOMPARE(ui.infoTexts(), done ? QStringList {"Завершение работы программы ..."} : QStringList());
        // Once control is back with the host, errors must no longer be caught by this program's
        // handler.
        if (done && !processEnds)
            QVERIFY(!application.errorHandler().trapping());
        QVERIFY(kernelSeen.isNull());   // released at the latest when the pass ends
    }

    void closingTheMainWindowGoesThroughShutdown()
    {
        ScriptedInterface ui;
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        // Both start with the opposite of the expected value, so the case fails if the callback
        // never runs.
        bool firstClose = true, secondClose = false;
        // Answers are used in the order they are queued: the first attempt to close is declined
        // with 7, the second is accepted with 6.
        ui.answer(7);
        ui.answer(6);
        ui.onEventLoop([&] {
            firstClose = ui.closeMainWindow();
            secondClose = ui.closeMainWindow();
        });
        application.createGlobals();
        application.runPass();
        QVERIFY(!firstClose);
        QVERIFY(secondClose);
        // The handler must not stay behind in the interface after the shutdown.
        QVERIFY(!ui.closeHandlerInstalled());
        QVERIFY(application.ended());
    }

    void debugPadAndErrorTrap_data()
    {
        QTest::addColumn<QByteArray>("boot");
        QTest::addColumn<bool>("debugKey");
        QTest::addColumn<bool>("trapping");
        QTest::newRow("defaults") << QByteArray() << false << true;
        QTest::newRow("DebugPad on") << QByteArray("DebugPad=Yes\r\n") << true << true;
        QTest::newRow("ErrorTrap off") << QByteArray("ErrorTrap=No\r\n") << false << false;
    }

    void debugPadAndErrorTrap()
    {
        QFETCH(QByteArray, boot);
        QFETCH(bool, debugKey);
        QFETCH(bool, trapping);
        writeFile("Config.INI", "[Boot]\r\n" + boot);
        ScriptedInterface ui;
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        bool trapSeen = false;
        ui.onEventLoop([&] {
            // Read while the loop runs, since a shutdown may switch trapping off, as the shutdown
            // case above shows.
            trapSeen = application.errorHandler().trapping();
            // The key is pressed in each row, also in those where it was not enabled.
            ui.pressDebugKey();
            application.Shutdown(true);
        });
        application.createGlobals();
        application.runPass();
        QCOMPARE(ui.debugKeyEnabled(), debugKey);
        QCOMPARE(ui.debugMenuAdded(), debugKey);
        QCOMPARE(trapSeen, trapping);
    }

    void mainRunsPassesUntilNoRestart()
    {
        ScriptedInterface ui;
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        QList<int> counts;
        int pass = 0;
        // The module runs once in each pass and notes the count it finds. Two ones mean that the
        // second pass got a new kernel; one carried over with its documents would have given a
        // higher second count.
        application.addModule([&](Kernel& kernel) { counts << kernel.documentcount(); });
        ui.onEventLoop([&] {
            // A failed check here leaves only the callback, so the steps below it, which end the
            // pass, are then skipped.
            QCOMPARE(globals().title, QString("Демо"));
            // No user has been named, so the id equals the user name, and it must not be empty.
            QCOMPARE(globals().userid, globals().username);
            QVERIFY(!globals().userid.isEmpty());
            QVERIFY(!globals().usermachine.isEmpty());
            if (++pass == 1) {
                // A plug-in that wants the application rebuilt.
                globals().reboot = true;
                // The consent is queued before Shell() is called, because a question raised inside
                // that call needs its answer at once.
                ui.answer(6);
                application.kernel()->Shell(Value(1));
            } else {
                // The second pass asks for no restart, which lets main() return 0 after two
                // passes.
                application.Shutdown(true);
            }
        });
        QCOMPARE(application.main(), 0);
        QCOMPARE(application.passes(), 2);
        QCOMPARE(counts, (QList<int> {1, 1}));   // SETUP registered before the modules
        QVERIFY(ui.mainWindowShown());
        QCOMPARE(globals().localini, m_dir->filePath("Config.INI"));
        // The built-in components are on record now.
        QVERIFY(!Registry::regread("HKCR\\" + ComponentRegistration::listViewClassId(), Value("")).isEmpty());
        QVERIFY(!Registry::regread("HKCR\\" + ComponentRegistration::mailClassId(), Value("")).isEmpty());
    }

    void missingDataFolderEndsWithoutLoop()
    {
        // Without BASE.INF the folder no longer counts as a data set. The main window still
        // appears, so the single message has a window behind it, but the loop is not entered and
        // main() returns 1.
        QFile::remove(m_dir->filePath("BASE.INF"));
        ScriptedInterface ui;
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        QCOMPARE(application.main(), 1);
        QCOMPARE(ui.eventLoopRuns(), 0);
        QVERIFY(ui.mainWindowShown());
        QVERIFY(globals().isshutdown);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().title, QString("Подключение данных"));
    }

    void setupReadsFoldersAndFormats()
    {
        // The folder is built first and its BASE.INF then overwritten, so the file holds nothing
        // but the format section written below.
        makeDataFolder(m_dir->filePath("data"));
        writeFile("Config.INI", "[Boot]\r\nTables=data\r\nReports=.\\rep\r\n[Desktop]\r\nCaption=Склад\r\n");
        writeFile("data/BASE.INF", "[Format]\r\nSumma=99 999.99\r\nPoint=.\r\nDecimal=3\r\n");
        ScriptedInterface ui;
        MemoryTransactionLevel transactions;
        Application application(&ui, &transactions);
        ui.onEventLoop([&] { application.Shutdown(true); });
        application.createGlobals();
        application.runPass();
        // Folder settings come out with forward slashes and one at the end: "data" becomes "data/"
        // and ".\rep" becomes "./rep/". The reports folder is never created here, so it need not
        // exist. Images has no entry and falls to the start folder.
        QCOMPARE(globals().tables, QString("data/"));
        QCOMPARE(globals().reports, QString("./rep/"));
        QCOMPARE(globals().images, QString("./"));
        QCOMPARE(globals().pic_summa, QString("99 999.99"));
        // Only Summa is set in the file; the picture for totals does not follow it.
        QCOMPARE(globals().pic_total, QString("999 999 999.99"));
        QCOMPARE(globals().point, QChar('.'));
        QCOMPARE(globals().decimals, 3);
        QCOMPARE(ui.mainCaption(), QString("Склад"));
    }

    void deltemp()
    {
        for (const char* name : {"a.tmp", "B.TMP", "c.Cdx", "d.fpt", "e.dbf", "f.tmpx"})
            writeFile(name, "x");
        // Extensions match whatever their case but only as a whole, so B.TMP goes and f.tmpx
        // stays. The exact count also shows that no file of the data set made by init() is
        // deleted.
        QCOMPARE(Application::deltemp(m_dir->path()), 4);
        for (const char* name : {"a.tmp", "B.TMP", "c.Cdx", "d.fpt"})
            QVERIFY(!QFile::exists(m_dir->filePath(name)));
        QVERIFY(QFile::exists(m_dir->filePath("e.dbf")));
        QVERIFY(QFile::exists(m_dir->filePath("f.tmpx")));
    }

    // The rows follow the search step by step: the named file, then a question, then the default
    // file, then a file dialog. Each row stops one step later or at another answer, and an empty
    // chosen name stands for a cancelled dialog.
    void regOCX_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("defaultFile");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("file found") << "comp.ocx"
                                    << "" << QList<int> {} << "" << true << 0 << false;
        QTest::newRow("missing, declined") << "gone.ocx"
                                           << "" << QList<int> {7} << "" << false << 1 << false;
        QTest::newRow("missing, default found") << "gone.ocx"
                                                << "comp.ocx" << QList<int> {6} << "" << true << 1 << false;
        QTest::newRow("missing, dialog cancelled") << "gone.ocx"
                                                   << "gone2.ocx" << QList<int> {6} << "" << false << 1 << true;
        QTest::newRow("missing, file chosen") << "gone.ocx"
                                              << "gone2.ocx" << QList<int> {6} << "comp.ocx" << true << 1 << true;
    }

    void regOCX()
    {
        QFETCH(QString, file);
        QFETCH(QString, defaultFile);
        QFETCH(QList<int>, answers);
        QFETCH(QString, chosen);
        QFETCH(bool, registered);
        QFETCH(int, questions);
        QFETCH(bool, dialog);
        // The only component file there is; the names beginning with "gone" are never created.
        // Bare names are found because the current folder is the case's own.
        writeFile("comp.ocx", "component");
        ScriptedInterface ui;
        for (int answer : answers)
            ui.answer(answer);
        if (!chosen.isEmpty())
            ui.answerFile(m_dir->filePath(chosen));
        ComponentRegistration components(&ui);
        const QString classId = "{TEST-0001}";
        components.addComponent({classId, "Test.Component", "Test component", defaultFile});
        QCOMPARE(components.RegOCX(classId, file), registered);
        QCOMPARE(ui.messages().size(), questions);
        if (questions) {
            // The name in the text can be fixed because each row that asks looks for gone.ocx.
            QCOMPARE(ui.messages().first().text,
                     QString("Не найден файл ActiveX компоненты (gone.ocx)\nЖелаете указать его сами ?"));
            QCOMPARE(ui.messages().first().code, 68);
            QCOMPARE(ui.messages().first().title, QString("Установка"));
        }
        QCOMPARE(ui.fileRequests(), dialog ? QStringList {"OCX|Компонента OCX"} : QStringList());
        QCOMPARE(Registry::regread("HKCR\\" + classId, Value("")).isEmpty(), !registered);
        if (registered) {
            // The program name has to lead back to the class id, so that the component can also be
            // found by name.
            QCOMPARE(Registry::regread("HKCR\\Test.Component\\CLSID", Value("")), Value(classId));
            // Registered once, it is not looked for again.
            QVERIFY(components.RegOCX(classId, "gone.ocx"));
            QCOMPARE(ui.messages().size(), questions);
        }
    }

    // A damaged registry store is kept aside under a name that says so and named to the
    // user; the components go into a fresh store, and the next start says nothing.
    void damagedRegistryIsKeptAside()
    {
        // The text breaks off in the middle of a string, so it cannot be parsed although its
        // format mark is whole.
        const QByteArray damaged = "{\"format\": \"ambar-registry-1\", \"roots\": {\"HKEY_CLA";
        writeFile("registry.json", damaged);
        ScriptedInterface ui;
        ComponentRegistration components(&ui);
        QVERIFY(components.RegActiveX());
        const QStringList aside = QDir(m_dir->path()).entryList({"registry.damaged-*.json"});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir->filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The kept file must match byte for byte, so that nothing in it is lost to the user.
        QCOMPARE(kept.readAll(), damaged);
        QCOMPARE(ui.messages().size(), 1);
        const ScriptedInterface::Message said = ui.messages().first();
        QCOMPARE(said.code, 48);
        // The message shows the path with the platform's separators, so the expected path is
        // converted before the comparison.
        QVERIFY2(said.text.contains("повреждён") && said.text.contains(QDir::toNativeSeparators(kept.fileName())),
                 qPrintable(said.text));
        QVERIFY(!Registry::regread("HKCR\\" + ComponentRegistration::listViewClassId(), Value("")).isEmpty());
        QFile log(m_dir->filePath("ERROR.LOG"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(aside.first()));

        // New objects play the next start; with a new interface the messages count from none.
        ScriptedInterface again;
        ComponentRegistration next(&again);
        QVERIFY(next.RegActiveX());
        QVERIFY(again.messages().isEmpty());
    }

    void unknownComponentCannotBeRegistered()
    {
        // The file is there, so the refusal can only come from the unknown class id.
        writeFile("comp.ocx", "component");
        ScriptedInterface ui;
        ComponentRegistration components(&ui);
        QVERIFY(!components.RegOCX("{NOT-OURS}", "comp.ocx"));
        QCOMPARE(ui.messages().first().text, QString("Не возможно зарегистрировать ActiveX компонент."));
        QCOMPARE(ui.messages().first().code, 48);
    }
};

QTEST_GUILESS_MAIN(TestApplication)
#include "tst_application.moc"
