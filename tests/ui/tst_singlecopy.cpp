// One copy per user: two real processes of the program. The second asks the first to show
// itself and ends; inside the development host both run.
#include "app/singleinstance.h"
#include "engine/datafolder.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the built program as child processes and judges them by process state, exit code and a
// probe of the local socket. The two tests share one temporary folder, which initTestCase() turns
// into a data folder before a copy is started. Each copy is pointed at the same registry file
// there and given a quit delay, so it ends by itself and the tests can wait for that.
class TestSingleCopy : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void start(QProcess& process, bool devHost, int quitAfter)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("AMBAR_REGISTRY", m_dir.filePath("registry.json"));
        env.insert("AMBAR_QUIT_AFTER", QString::number(quitAfter));
        // The environment is inherited, so an ordinary copy has the flag taken out: set in the
        // shell that runs the tests, it would otherwise reach the child.
        if (devHost)
            env.insert("AMBAR_DEVHOST", "1");
        else
            env.remove("AMBAR_DEVHOST");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(AMBAR_BINARY_DIR "/src/main/ambar"), {});
        QVERIFY(process.waitForStarted());
    }

    static bool firstCopyListens()
    {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance::serverName());
        return probe.waitForConnected(200);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A data folder in the start folder, so that each copy reaches its event loop.
        QString error;
        QVERIFY2(DataFolder(m_dir.path()).create(std::nullopt, {{"Boot", "Title", "Test"}}, &error), qPrintable(error));
    }

    void secondCopyEnds()
    {
        QProcess first, second;
        start(first, false, 10);
        // Without this wait the second copy could look for the first before its socket is there,
        // and the outcome would hang on start-up speed.
        QTRY_VERIFY_WITH_TIMEOUT(firstCopyListens(), 5000);
        QElapsedTimer clock;
        clock.start();
        start(second, false, 10);
        QVERIFY(second.waitForFinished(2000));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(second.exitCode(), 0);
        // Both copies got the same quit delay and the first started earlier, so the first still
        // running shows that the second did not end by its delay.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    }

    void developmentHostRunsBoth()
    {
        QProcess first, second;
        start(first, true, 3);
        start(second, true, 3);
        QTest::qWait(1500);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
