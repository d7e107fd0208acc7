// ERROR.LOG: the exact layout of an entry, entries appended with older ones kept, the
// program stack taken from our scope stack, and the global handler's question and answers.
#include "app/errorhandler.h"
#include "app/errorlog.h"
#include "app/scopestack.h"
#include "app/scriptedinterface.h"
#include "core/datetimes.h"
#include "core/globals.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// One folder serves the whole run and is the current one, which is where ERROR.LOG is written.
// init() deletes the log and empties the scope stack before each row, so entries and scopes do not
// leak from one case into the next.
class TestErrorLog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_previous;

    // The stack is filled in by hand, which keeps the expected layout independent of the scopes
    // open during the test.
    static ErrorDetail sample()
    {
        ErrorDetail detail;
        detail.number = 1705;
        detail.message = "Нет доступа к файлу";
        detail.parameter = Value("BASE.DBF");
        detail.source = "USE BASE";
        detail.stack = {"main", "mainloop", "Kernel.Shell"};
        return detail;
    }

    QByteArray readLog()
    {
        QFile file(m_dir.filePath("ERROR.LOG"));
        // A missing log reads as empty, so this result alone cannot tell "no file" from "an empty
        // file".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void cleanupTestCase() { QDir::setCurrent(m_previous); }
    void init()
    {
        resetGlobals();
        QFile::remove(m_dir.filePath("ERROR.LOG"));
        ScopeStack::clear();
    }

    void entryLayout()
    {
        // The time is cut to the minute, not rounded: 14:05:59 is written as 14:05. The rows at
        // the end hold the number, the message and the parameter, and the other four are written
        // as .NULL. so that there are always seven.
        const QByteArray expected = "\r\n 05.03.2004 14:05 --------------------------------------------------"
                                    "\r\n Error   :1705"
                                    "\r\n Message :Нет доступа к файлу"
                                    "\r\n Source  :USE BASE"
                                    "\r\n Line #  :77"
                                    "\r\n Method  :Save"
                                    "\r\n"
                                    "\r\n Program stack :"
                                    "\r\n main"
                                    "\r\n mainloop"
                                    "\r\n Kernel.Shell"
                                    "\r\n"
                                    "\r\n AERROR array"
                                    "\r\n 1\t1705"
                                    "\r\n 2\tНет доступа к файлу"
                                    "\r\n 3\tBASE.DBF"
                                    "\r\n 4\t.NULL."
                                    "\r\n 5\t.NULL."
                                    "\r\n 6\t.NULL."
                                    "\r\n 7\t.NULL."
                                    "\r\n";
        QCOMPARE(ErrorLog::entry(1705, "Save", 77, sample(), DateTimes::make(QDate(2004, 3, 5), QTime(14, 5, 59))),
                 expected);
    }

    void multiLineMessageKeepsTheLayout()
    {
        ErrorDetail detail = sample();
        // A line break inside the message would look like the start of another field, so it
        // becomes a space.
        detail.message = "first\nsecond";
        const QByteArray entry = ErrorLog::entry(1, "m", 1, detail, DateTimes::now());
        QVERIFY(entry.contains("\r\n Message :first second\r\n"));
    }

    void twoEntriesAppendedOldKept()
    {
        {
            // The inner block closes the file, and so writes it out, before the log is opened
            // again for appending.
            QFile file(m_dir.filePath("ERROR.LOG"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\r\n older entry");
        }
        QVERIFY(ErrorLog::logerror(12, "First", 10, sample()));
        QVERIFY(ErrorLog::logerror(1705, "Second", 20, sample()));
        const QByteArray log = readLog();
        // The older text has no line break at its end. The new entry still starts on its own line
        // because each entry begins with one.
        QVERIFY(log.startsWith("\r\n older entry\r\n "));
        static const QRegularExpression header("\r\n \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d -{50}\r\n");
        // The older text has no header line of this form, so just the two new entries are counted.
        QCOMPARE(QString::fromUtf8(log).count(header), 2);
        QVERIFY(log.contains("\r\n Error   :12\r\n"));
        QVERIFY(log.contains("\r\n Line #  :10\r\n Method  :First\r\n"));
        QVERIFY(log.contains("\r\n Line #  :20\r\n Method  :Second\r\n"));
        QVERIFY(log.endsWith(" 7\t.NULL.\r\n"));
    }

    void stackOfTheThrowIsKept()
    {
        std::exception_ptr failure;
        {
            ScopeStack::Guard outer("main");
            try {
                ScopeStack::Guard middle("Kernel.Shell");
                ScopeStack::Guard inner("INVOICE.Save");
                // Unwinding removes the two inner guards before the catch block runs, so their
                // names have to be kept from the moment of the throw.
                throw std::runtime_error("disk full");
            } catch (...) {
                failure = std::current_exception();
            }
            // Only "main" is still open here, yet the detail must list all three scopes, with the
            // innermost as the method.
            const ErrorDetail detail = ErrorDetail::of(failure);
            QCOMPARE(detail.stack, (QStringList {"main", "Kernel.Shell", "INVOICE.Save"}));
            QCOMPARE(detail.method, QString("INVOICE.Save"));
            QCOMPARE(detail.message, QString("disk full"));
            // A standard exception carries no number of its own and gets the general one.
            QCOMPARE(detail.number, ErrorDetail::kProgramError);
        }
        QVERIFY(ScopeStack::current().isEmpty());
    }

    // With trapping on, the three answers lead to three different actions under the same message
    // code. With it off the user has nothing to choose, so the program goes on whatever the
    // answer.
    void handlerAnswers_data()
    {
        QTest::addColumn<bool>("trapping");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("code");
        QTest::newRow("abort") << true << 3 << int(ErrorHandler::Action::Abort) << 48 + 2 + 512;
        QTest::newRow("retry") << true << 4 << int(ErrorHandler::Action::Retry) << 48 + 2 + 512;
        QTest::newRow("ignore") << true << 5 << int(ErrorHandler::Action::Ignore) << 48 + 2 + 512;
        QTest::newRow("trap off: plain report, goes on") << false << 1 << int(ErrorHandler::Action::Ignore) << 16;
    }

    void handlerAnswers()
    {
        QFETCH(bool, trapping);
        QFETCH(int, answer);
        QFETCH(int, action);
        QFETCH(int, code);
        ScriptedInterface ui;
        ErrorHandler handler(&ui);
        handler.setTrapping(trapping);
        ui.answer(answer);
        ErrorDetail error;
        error.number = 12;
        error.message = "Нет переменной";
        error.method = "Print";
        error.line = 7;
        const auto result = handler.handle(error);
        QCOMPARE(int(result), action);
        // The text has one line each for the number, the message, the method and the line number.
        QCOMPARE(ui.messages().first().text, QString("Ошибка № 12\nНет переменной\nPrint\n7"));
        QCOMPARE(ui.messages().first().code, code);
        QCOMPARE(ui.messages().first().title, QString("Ошибка"));
        // ERRHAND writes the entry; with ErrorTrap off nothing is written at all.
        QCOMPARE(readLog().contains("\r\n Method  :Print\r\n"), trapping);
        // Since a missing log also reads as empty, the absence of the file is checked separately.
        if (!trapping)
            QVERIFY(!QFile::exists(m_dir.filePath("ERROR.LOG")));
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
