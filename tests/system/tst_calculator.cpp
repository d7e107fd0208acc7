// The desktop calculator: the one Config.INI names, a clear message when there is none,
// one already running brought to the front, and Shift starting another.
#include "support_prompts.h"

#include "core/globals.h"
#include "system/calculator.h"
#include "system/process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The processes whose command name is the script's.
QList<qint64> running(const QString& name)
{
    QList<qint64> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        // Linux shows a process's short command name here, followed by a newline, hence the
        // trimming below. For a script started through its "#!" line this is the script's file
        // name, not "sh".
        QFile comm("/proc/" + entry + "/comm");
        Process probe;
        // Entries that are not process numbers, such as "self", convert to 0.
        probe.processid = entry.toLongLong();
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name && probe.isRunning())
            pids << probe.processid;
    }
    return pids;
}

}   // namespace

class TestCalculator : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_name;

private Q_SLOTS:
    void init()
    {
        // Every test starts with fresh globals, its own Config.INI path and no remembered
        // calculator, so the order of the tests does not matter.
        resetGlobals();
        globals().localini = m_dir.filePath("Config.INI");
        Calculator::forget();
    }

    void cleanup()
    {
        // Runs after a failed test too, so no script outlives its test.
        for (qint64 pid : running(m_name))
            ::kill(pid_t(pid), SIGKILL);
        // The raiser set by a test refers to a list on that test's stack and must not stay
        // installed after it returns.
        Calculator::setRaiser(nullptr);
    }

    void noCalculator()
    {
        QFile ini(globals().localini);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Calculator]\r\nProgram=/no/such/calculator\r\n");
        ini.close();
        ScriptedPrompts prompts;
        QVERIFY(!Calculator::runcalc());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, QString("Системный калькулятор не найден."));
        QCOMPARE(prompts.messages[0].code, 64);
        // The title is the caption that ScriptedPrompts supplies.
        QCOMPARE(prompts.messages[0].title, QString("Амбар"));
    }

    void runningOneComesToTheFront()
    {
        // Linux cuts the command name to 15 characters. "testcalc" plus at most four digits makes
        // 12, so the name is seen whole: process 123456 gives "testcalc3456".
        m_name = QStringLiteral("testcalc%1").arg(QCoreApplication::applicationPid() % 10000);
        const QString script = m_dir.filePath(m_name);
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script stays alive long enough for the checks and ends by itself after 30 seconds.
        file.write("#!/bin/sh\nsleep 30\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(globals().localini);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Calculator]\r\nProgram=" + script.toUtf8() + "\r\n");
        ini.close();
        QCOMPARE(Calculator::program(), script);
        QList<qint64> raised;
        // Stands in for raising a real window: it records the process asked for and reports
        // success.
        Calculator::setRaiser([&raised](qint64 pid) {
            raised << pid;
            return true;
        });
        ScriptedPrompts prompts;
        QVERIFY(Calculator::runcalc());
        // The new process takes the script's name only once it has started executing it, so the
        // count is polled rather than checked at once.
        QTRY_COMPARE(running(m_name).size(), 1);
        const qint64 first = running(m_name).first();
        QVERIFY(raised.isEmpty());
        QVERIFY(Calculator::runcalc());
        QCOMPARE(raised, QList<qint64> {first});
        // Leaves time for a second process to show up, had the call wrongly started one.
        QTest::qWait(200);
        QCOMPARE(running(m_name).size(), 1);
        // One started by someone else is found as well.
        Calculator::forget();
        QVERIFY(Calculator::runcalc());
        QCOMPARE(raised.size(), 2);
        // The process must be found by looking at what runs, since forget dropped the remembered
        // one.
        QCOMPARE(raised.last(), first);
        prompts.shift = true;
        QVERIFY(Calculator::runcalc());
        // With Shift held, a second process joins the first instead of the first being raised.
        QTRY_COMPARE(running(m_name).size(), 2);
        QVERIFY(prompts.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
