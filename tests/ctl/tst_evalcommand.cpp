// `ambarctl eval` as an administrator runs it: the printed value, UTF-8 output, the
// errors on standard error and the exit codes 0 and 2; `--help` lists the commands.
#include <QProcess>
#include <QtTest>

// Each data row is one start of the built tool: run() passes the arguments as they are, with no
// shell between, then compares exit code and standard output exactly. The error text is only
// searched for, so a row may give just its telling part. No files are needed and no state passes
// from row to row.
class TestEvalCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void run_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("number") << QStringList {"eval", "1 + 2"} << 0 << "3\n"
                                << "";
        // The result is shown with a decimal comma and three places: 10 / 4 gives 2,500, not 2.5.
        QTest::newRow("fraction with the run's point") << QStringList {"eval", "10 / 4"} << 0 << "2,500\n"
                                                       << "";
        QTest::newRow("text as it is, russian in utf-8")
            << QStringList {"eval", "UPPER('итого: ') + '5'"} << 0 << "ИТОГО: 5\n"
            << "";
        // Adding a number to a date moves it by days, and the result prints day first.
        QTest::newRow("date") << QStringList {"eval", "{^2004-03-05} + 1"} << 0 << "06.03.2004\n"
                              << "";
        // True, printed as ON, because the comparison ignores case and stops at the end of the
        // right-hand string: 'abc' is matched against 'AB' on two characters.
        QTest::newRow("logical") << QStringList {"eval", "'abc' = 'AB'"} << 0 << "ON\n"
                                 << "";
        // Three separate arguments are put together into one expression, 2 * 21.
        QTest::newRow("unquoted pieces") << QStringList {"eval", "2", "*", "21"} << 0 << "42\n"
                                         << "";
        // Positions count from 1. The text has six characters, so 7 is just past its end, where
        // the bracket is missing.
        QTest::newRow("syntax error") << QStringList {"eval", "(1 + 2"} << 2 << ""
                                      << "Синтаксическая ошибка в позиции 7: ожидается \")\"";
        QTest::newRow("run-time error") << QStringList {"eval", "1 / 0"} << 2 << ""
                                        << "Деление на ноль";
        QTest::newRow("no expression") << QStringList {"eval"} << 2 << ""
                                       << "не указано выражение";
        QTest::newRow("unknown command") << QStringList {"frobnicate"} << 2 << ""
                                         << "неизвестная команда";
        QTest::newRow("no command") << QStringList {} << 2 << ""
                                    << "eval";
    }
    void run()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QProcess tool;
        tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), output);
        const QString stderrText = QString::fromUtf8(tool.readAllStandardError());
        // An empty string is contained in every text, so a row without an error needs this exact
        // comparison to prove that standard error stayed silent.
        if (error.isEmpty())
            QCOMPARE(stderrText, QString());
        else
            QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
    }

    void helpListsTheCommands()
    {
        // Asking for help is a success: exit 0 and the list on standard output, whereas a call
        // without a command exits with 2 and names eval on standard error.
        QProcess tool;
        tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), {"--help"});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains("eval"));
    }
};

QTEST_GUILESS_MAIN(TestEvalCommand)
#include "tst_evalcommand.moc"
