// Outside programs started and waited for, left running on Escape, offered for ending
// after their time, watched on a timer, and the launchers' result and show codes.
#include "support_prompts.h"

#include "system/launcher.h"
#include "system/process.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Waits up to two seconds for a process to be gone.
bool endsSoon(const Process& process)
{
    // Ending a process takes a moment after it is asked for, so the state is polled. qWait() keeps
    // the event loop running meanwhile, and the last isRunning() decides even when the time has
    // just run out.
    QElapsedTimer clock;
    clock.start();
    while (process.isRunning() && clock.elapsed() < 2000)
        QTest::qWait(20);
    return !process.isRunning();
}

}   // namespace

// Real programs such as sleep are run through Process, with ScriptedPrompts giving the Escapes and
// answers a user would. Run() either waits for the program or, with standalone set, returns at
// once; the Launcher cases replace the starting itself and compare what would have been run.
class TestProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty command line and a missing program both make Run() return false, and neither shows
    // a message: telling the user is left to the caller.
    void startRefusals()
    {
        ScriptedPrompts prompts;
        Process process;
        QVERIFY(!process.Run());
        process.commandline = "/no/such/program --flag";
        QVERIFY(!process.Run());
        QVERIFY(prompts.messages.isEmpty());
    }

    // A program that ends within a second is waited for without the note.
    void quickProgramShowsNoNote()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        Process process;
        // Command lines quote with double quotes only.
        process.commandline = "sh -c \"pwd > started.txt\"";
        // The command writes to a relative name, so the file turns up in this folder only if
        // startdir was used.
        process.startdir = dir.path();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(process.Run());
        QVERIFY(!process.isRunning());
        // The process number and the start time stay readable after the program has ended.
        QVERIFY(process.processid > 0);
        QVERIFY(process.start.isValid());
        QVERIFY(prompts.infos.isEmpty());
        QVERIFY(clock.elapsed() < 1000);
        QFile started(dir.filePath("started.txt"));
        QVERIFY(started.open(QIODevice::ReadOnly));
        // The temporary folder may be reached through a symbolic link, so the output of pwd is
        // compared with the resolved path.
        QCOMPARE(QString::fromUtf8(started.readAll()).trimmed(), QDir(dir.path()).canonicalPath());
    }

    void longerWaitShowsTheNote()
    {
        ScriptedPrompts prompts;
        Process process;
        // 1.4 seconds is past the first second, in which no note is shown, yet short enough to end
        // without Escape. The note must appear once and be hidden once.
        process.commandline = "sleep 1.4";
        QVERIFY(process.Run());
        QCOMPARE(prompts.infos, QStringList {"Нажмите ESCAPE для прекращения ожидания"});
        QCOMPARE(prompts.infoHides, 1);
    }

    // Escape answered No: the wait ends and the program runs on; Cancel waits on.
    void escapeLeavesTheProgramRunning()
    {
        ScriptedPrompts prompts;
        // Each Escape brings up the question once, so two Escapes use up the two answers.
        prompts.escapes = 2;
        prompts.answers << 2 << 7;   // Cancel, then No
        Process process;
        process.commandline = "sleep 20";
        QVERIFY(process.Run());
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages[0].code, 32 + 3 + 4096);
        QVERIFY(prompts.messages[0].text.startsWith("Завершить приложение, оставить его"));
        // Run() has returned true although the program is still alive: giving up the wait is not a
        // failure to start. The test must then end the program itself, or it would go on for the
        // rest of its 20 seconds.
        QVERIFY(process.isRunning());
        QVERIFY(process.Kill());
        QVERIFY(endsSoon(process));
        // Nothing left to end.
        QVERIFY(!process.Kill());
        // last() is the message of the second Kill(), added after the two questions counted above.
        QCOMPARE(prompts.messages.last().text, QString("Не могу грохнуть процесс"));
        QCOMPARE(prompts.messages.last().code, 16);
    }

    void escapeYesEndsTheProgram()
    {
        ScriptedPrompts prompts;
        prompts.escapes = 1;
        // The answer Yes makes Run() end the program; it still returns true.
        prompts.answers << 6;
        Process process;
        process.commandline = "sleep 20";
        QVERIFY(process.Run());
        QVERIFY(endsSoon(process));
    }

    // The question comes after the time limit, and again at the next check when the
    // answer was No.
    void timeLimitOffersToEnd()
    {
        ScriptedPrompts prompts;
        // No to the first question, Yes to the second. Without the second answer the wait would
        // have nothing to stop it before the 20 seconds are over.
        prompts.answers << 7 << 6;
        Process process;
        process.commandline = "sleep 20";
        process.timeout = 300;
        QVERIFY(process.Run());
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages[0].text,
                 QString("Что-то приложение подозрительно долго выполняется. Может его грохнуть ?"));
        QCOMPARE(prompts.messages[0].code, 48 + 4 + 4096);
        QVERIFY(prompts.messages[0].at >= 300);
        // The repeat has to come within a second of the first question, so a No does not silence
        // the question for long.
        QVERIFY(prompts.messages[1].at - prompts.messages[0].at < 1000);
        QVERIFY(endsSoon(process));
    }

    // A watching object holds itself until the program ends, or ends it at its time.
    void watching_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("timeout");
        QTest::newRow("ends by itself") << "sleep 0.3" << 0;
        // The program would run for 20 seconds, far beyond the 3 seconds allowed in watching(), so
        // this row passes only if the limit of 400 ms ends it.
        QTest::newRow("ended at its time") << "sleep 20" << 400;
    }

    void watching()
    {
        QFETCH(QString, command);
        QFETCH(int, timeout);
        ScriptedPrompts prompts;
        // The test never deletes this object. QPointer turns null when the object is destroyed,
        // which is how the test sees that it let go of itself.
        QPointer<Process> process = new Process;
        process->commandline = command;
        process->standalone = true;
        process->interval = 50;
        process->timeout = timeout;
        QVERIFY(process->Run());
        QVERIFY(process->isHeld());
        // Copied now, because the object is gone by the time the number is needed.
        const qint64 pid = process->processid;
        QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 3000);
        // A Process that started nothing can still ask about a program by its number. This shows
        // that the program has ended too, not just the object watching it.
        Process probe;
        probe.processid = pid;
        QVERIFY(endsSoon(probe));
        // A watched program is ended at its time without the question that a waiting Run() asks.
        QVERIFY(prompts.messages.isEmpty());
    }

    // With standalone set but no interval, nothing watches the program: the object does not hold
    // itself and may live on the stack. Kill() at the end keeps the sleep from outliving the test.
    void standaloneWithoutWatchReturnsAtOnce()
    {
        Process process;
        process.commandline = "sleep 20";
        process.standalone = true;
        QVERIFY(process.Run());
        QVERIFY(!process.isHeld());
        QVERIFY(process.isRunning());
        QVERIFY(process.Kill());
    }

    // The two functions part on codes outside the usual ones: 11 becomes 1 for shell but stays 11
    // for run, and 0 becomes 1 for shell but stays 0 for run. Both turn -1 into 0.
    void showCodes_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shell");
        QTest::addColumn<int>("run");
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("10") << 10 << 10 << 10;
        QTest::newRow("11") << 11 << 1 << 11;
        QTest::newRow("0") << 0 << 1 << 0;
        QTest::newRow("-1") << -1 << 0 << 0;
    }

    void showCodes()
    {
        QFETCH(int, given);
        QFETCH(int, shell);
        QFETCH(int, run);
        QCOMPARE(Launcher::shellShowCode(given), shell);
        QCOMPARE(Launcher::runShowCode(given), run);
    }

    // Opening goes to the desktop's opener, printing to lp, each in the file's folder.
    void shellAndRun()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("Отчет.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList started;
        // Takes the place of the real start: it notes program, arguments and folder and reports
        // success. It holds a reference to the local list, so it must be removed before this
        // method returns.
        Launcher::setStarter([&](const QString& program, const QStringList& arguments, const QString& folder) {
            started << program + ' ' + arguments.join(' ') + " @" + folder;
            return true;
        });
        const QString full = QFileInfo(file).absoluteFilePath();
        QCOMPARE(Launcher::shell(full, QString(), 11), Launcher::kStarted);
        QCOMPARE(Launcher::shell(full, "-n 2", 1, "print"), Launcher::kStarted);
        // A missing file in an existing folder and a missing folder give different results.
        QCOMPARE(Launcher::shell(dir.filePath("none.html")), Launcher::kFileNotFound);
        QCOMPARE(Launcher::shell(dir.filePath("no/none.html")), Launcher::kPathNotFound);
        QCOMPARE(Launcher::run("notepad report.txt", -1), 33);
        // Brings back real starting, which the last two checks need.
        Launcher::setStarter(nullptr);
        const QString folder = QFileInfo(full).absolutePath();
        // Three entries for five calls: the two missing paths were refused before the starter was
        // reached. For printing, the caller's arguments stand before the file name; run() works in
        // the current folder, not in a file's.
        QCOMPARE(started,
                 (QStringList {"xdg-open " + full + " @" + folder, "lp -n 2 " + full + " @" + folder,
                               "notepad report.txt @" + QDir::currentPath()}));
        QCOMPARE(Launcher::run("/no/such/program"), Launcher::kFileNotFound);
        // Results above 31 mean that the program was started, the 33 above among them.
        QVERIFY(Launcher::run("true") > 31);
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
