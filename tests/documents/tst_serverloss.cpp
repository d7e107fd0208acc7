// A workstation whose PostgreSQL server goes away under it, on a throwaway server of this
// test's own that it terminates, restarts and stops: saves after the loss succeed, an
// open document keeps its edits, a cut transaction is undone and told, and a server that
// is down is named with its port.
#include "support_documents.h"

#include "app/workareas.h"
#include "core/globals.h"
#include "engine/table.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The comparison in toldReadOnly() is for equality, so this must match the program's message
// character for character.
const QString kReadOnly = QStringLiteral("Данные доступны только для ЧТЕНИЯ и не могут быть записаны.");

using Lines = QList<QPair<QString, int>>;

// The server of this test alone, so that stopping it disturbs no other test.
class OwnServer {
public:
    // Starts the server and points the document tests' databases at it.
    bool start(QString* error)
    {
        // A QTemporaryDir that could not be created still exists as an object, so its validity is
        // checked before its path is used.
        if (!m_dir.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        // The server may run as another user, who must reach its folder.
        QFile::setPermissions(m_dir.path(),
                              QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther | QFile::ExeGroup
                                  | QFile::ReadGroup);
        // The start action's standard output is needed here because it carries the connection
        // settings as shell export lines.
        QString output;
        if (!control(QStringLiteral("start"), &output, error))
            return false;
        // MultilineOption lets ^ and $ match at every line instead of only at the ends of the
        // whole output. A line "export NAME=value" yields "NAME" and "value"; quotes around a
        // value would be kept as part of it.
        static const QRegularExpression exportLine(QStringLiteral("^export (\\w+)=(.*)$"),
                                                   QRegularExpression::MultilineOption);
        // The variables are set in this process, so they must be in place before a test builds its
        // DocDatabase. stoppedServerNamed() reads the host and port back from them.
        for (auto it = exportLine.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            qputenv(match.captured(1).toUtf8().constData(), match.captured(2).toUtf8());
        }
        // Set only after the script succeeded, so the destructor never stops a server that did not
        // start.
        m_started = true;
        return true;
    }
    bool restart(QString* error) { return control(QStringLiteral("restart"), nullptr, error); }
    bool stop(QString* error)
    {
        // Cleared before the attempt, so the destructor does not stop the server a second time,
        // even when this stop fails.
        m_started = false;
        return control(QStringLiteral("stop"), nullptr, error);
    }
    // The body runs before the members are destroyed, so the server is stopped while its folder in
    // m_dir still exists.
    ~OwnServer()
    {
        QString ignored;
        if (m_started)
            stop(&ignored);
    }

private:
    // Runs the cluster script with one action and waits for it to end. `output` may be null when
    // the caller has no use for it; `error` must point to a string and is written only on failure.
    bool control(const QString& action, QString* output, QString* error)
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(AMBAR_SOURCE_DIR "/scripts/pg-test-cluster.sh"), action,
                      m_dir.filePath(QStringLiteral("cluster"))});
        // waitForFinished() gives up after 120000 ms, two minutes, and also returns false when
        // bash cannot be started. The exit status is tested before the exit code because the code
        // means nothing after a crash.
        if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
            *error = action + QStringLiteral(": ") + QString::fromUtf8(script.readAllStandardError());
            return false;
        }
        if (output)
            *output = QString::fromUtf8(script.readAllStandardOutput());
        return true;
    }

    QTemporaryDir m_dir;
    bool m_started = false;
};

// Ends the session of `db` from a second connection, as an administrator or a crashed
// server process would, and waits until the server has let it go.
bool terminateSession(DocDatabase& data, QString* error)
{
    // Asked over the connection under test, since pg_backend_pid() reports the server process of
    // whichever session runs it.
    const std::optional<qint64> pid = data.db().scalar(Sql::raw(QStringLiteral("SELECT pg_backend_pid()")));
    std::unique_ptr<Database> admin = data.openAnother(error);
    if (!pid || !admin)
        return false;
    // pg_terminate_backend() takes an integer, while the pid is held as a 64-bit value, hence the
    // cast.
    if (!admin->run(Sql::format("SELECT pg_terminate_backend(CAST(%1 AS integer))", {Sql::integer(*pid)}))) {
        *error = admin->lastError();
        return false;
    }
    // Termination only signals the process, so its disappearance is polled for: 200 attempts with
    // 25 ms between them, about five seconds plus the time of the queries.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::optional<qint64> alive =
            admin->scalar(Sql::format("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1", {Sql::integer(*pid)}));
        // A query that returned nothing counts as "not known yet" and leads to another attempt,
        // not to success.
        if (alive && *alive == 0)
            return true;
        QTest::qWait(25);
    }
    *error = QStringLiteral("the session outlived its termination");
    return false;
}

}   // namespace

class TestServerLoss : public QObject {
    Q_OBJECT

private:
    // One server serves all the test functions, whereas the two recorders below are made anew for
    // each of them.
    OwnServer m_server;
    std::unique_ptr<ScriptedInterface> m_ui;
    std::unique_ptr<RecordingWindows> m_windows;

    // Returns the new document's key, or an empty string when creating or saving fails. The caller
    // owns `doc` and can go on editing it afterwards.
    static QString storeDocument(TestDocument& doc, const QString& name, const Lines& lines)
    {
        if (!doc.Create())
            return QString();
        doc.setField("name", Value(name));
        doc.contents->setLines(lines);
        return doc.Save() ? doc.field("docid").toText() : QString();
    }
    // The stored name and lines of a document, read on a connection of their own.
    static QStringList stored(DocDatabase& data, const QString& key)
    {
        // A failed connection is returned as the only row, so the caller's comparison fails and
        // shows the reason.
        QString error;
        std::unique_ptr<Database> reader = data.openAnother(&error);
        if (!reader)
            return {error};
        QStringList rows;
        // Document rows come before line rows, and the expected lists in the tests rely on that
        // order. The prefix includes the closing quote and a space, so key "1" does not also pick
        // up "10".
        for (const QString& row :
             rowsOf(*reader, "TDoc", {"docid", "name"}) + rowsOf(*reader, "TLines", {"docid", "itemid"}))
            if (row.startsWith(QStringLiteral("docid=C:\"%1\" ").arg(key)))
                rows << row;
        return rows;
    }
    bool toldReadOnly() const
    {
        for (const auto& message : m_ui->messages())
            if (message.text == kReadOnly)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase() skips every test of the class.
        if (QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            QSKIP("PostgreSQL server binaries not found (Debian package postgresql)");
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }
    void init()
    {
        // Runs before each test function and each data row, so messages and errors left by one
        // cannot satisfy or spoil the checks of the next.
        m_ui = std::make_unique<ScriptedInterface>();
        UserInterface::setCurrent(m_ui.get());
        m_windows = std::make_unique<RecordingWindows>();
        DocumentWindows::setCurrent(m_windows.get());
        globals().userid = QStringLiteral("clerk");
    }
    void cleanup()
    {
        // The DocDatabase is local to the test function and already destroyed here, so the shared
        // work areas must let go of it. The recorders are unregistered before init() replaces
        // them.
        WorkAreas::instance().setDatabase(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }

    void openDocumentSavedAfterLoss_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("session terminated") << false;
        QTest::newRow("server restarted") << true;
    }
    void openDocumentSavedAfterLoss()
    {
        QFETCH(bool, restart);
        DocDatabase data(QStringLiteral("postgres"));
        QVERIFY2(data.isOpen(), qPrintable(data.error()));
        openWorkAreas(data.db());
        TestDocument first;
        const QString key = storeDocument(first, QStringLiteral("до сбоя"), {{"A1", 1}, {"A2", 2}});
        QVERIFY(!key.isEmpty());

        // The document is open with unsaved edits in its record and working cursor when
        // the server goes away.
        TestDocument edited;
        QVERIFY(edited.Open(Value(key)));
        edited.setField("name", Value(QStringLiteral("после сбоя")));
        edited.contents->setLines({{"B1", 5}});
        edited.changes = true;
        QString error;
        QVERIFY2(restart ? m_server.restart(&error) : terminateSession(data, &error), qPrintable(error));

        QVERIFY2(edited.Save(), qPrintable(m_windows->errorTexts.join('\n')));
        QVERIFY(!toldReadOnly());
        // A1 and A2 are gone and B1 alone remains, which shows that the save replaced the lines
        // and did not add to them. Reading on a separate connection shows only what was committed.
        QCOMPARE(stored(data, key),
                 (QStringList {QStringLiteral("docid=C:\"%1\" name=C:\"после сбоя\"").arg(key),
                               QStringLiteral("docid=C:\"%1\" itemid=C:\"B1\"").arg(key)}));
        // A document created after the loss must work too, not only the one that was open during
        // it.
        TestDocument later;
        QVERIFY2(!storeDocument(later, QStringLiteral("новый"), {{"C1", 1}}).isEmpty(),
                 qPrintable(m_windows->errorTexts.join('\n')));
        QVERIFY(m_windows->errorTexts.isEmpty());
    }

    void cutTransactionUndoneAndTold()
    {
        DocDatabase data(QStringLiteral("postgres"));
        QVERIFY2(data.isOpen(), qPrintable(data.error()));
        openWorkAreas(data.db());
        TestDocument doc;
        const QString key = storeDocument(doc, QStringLiteral("до сбоя"), {{"A1", 1}});
        QVERIFY(!key.isEmpty());
        const QStringList before = stored(data, key);

        doc.setField("name", Value(QStringLiteral("после сбоя")));
        doc.contents->setLines({{"B1", 1}, {"B2", 2}});
        doc.changes = true;
        QString error;
        bool cut = false;
        // The hook cuts the session in the middle of Save(). It holds references to local
        // variables, so it must not outlive this function.
        doc.inMySave = [&] { cut = terminateSession(data, &error); };
        QVERIFY(!doc.Save());
        // Checked separately, because a save that failed for some other reason would also pass the
        // line above.
        QVERIFY2(cut, qPrintable(error));
        QCOMPARE(m_windows->errorTexts.size(), 1);
        QVERIFY2(m_windows->errorTexts.first().contains(QStringLiteral("прервано: транзакция отменена")),
                 qPrintable(m_windows->errorTexts.first()));
        // A level left above zero would mean the program still believes it is inside the
        // transaction the server has dropped.
        QCOMPARE(data.db().transactionLevel(), 0);
        QCOMPARE(stored(data, key), before);

        // The edits stay in the document, and the next save writes them.
        doc.inMySave = nullptr;
        QVERIFY2(doc.Save(), qPrintable(m_windows->errorTexts.join('\n')));
        QCOMPARE(stored(data, key),
                 (QStringList {QStringLiteral("docid=C:\"%1\" name=C:\"после сбоя\"").arg(key),
                               QStringLiteral("docid=C:\"%1\" itemid=C:\"B1\"").arg(key),
                               QStringLiteral("docid=C:\"%1\" itemid=C:\"B2\"").arg(key)}));
    }

    // Last: the server is stopped for good.
    void stoppedServerNamed()
    {
        // Qt Test runs the slots in the order of their declaration, so a test that needs the
        // server must be placed above this one.
        DocDatabase data(QStringLiteral("postgres"));
        QVERIFY2(data.isOpen(), qPrintable(data.error()));
        openWorkAreas(data.db());
        TestDocument doc;
        QVERIFY(!storeDocument(doc, QStringLiteral("до остановки"), {{"A1", 1}}).isEmpty());
        doc.setField("name", Value(QStringLiteral("после остановки")));
        doc.changes = true;
        const QString host = qEnvironmentVariable("AMBAR_PG_HOST");
        const QString port = qEnvironmentVariable("AMBAR_PG_PORT");
        QString error;
        QVERIFY2(m_server.stop(&error), qPrintable(error));

        QVERIFY(!doc.Save());
        QVERIFY(!m_ui->messages().isEmpty());
        const QString told = m_ui->messages().last().text;
        // Only the beginning is compared, as the text after the colon is the reason for the
        // failure and may vary.
        QVERIFY2(told.startsWith(QStringLiteral("Нет соединения с сервером базы данных %1, порт %2: ").arg(host, port)),
                 qPrintable(told));
        QVERIFY(!toldReadOnly());
        // An unreachable server must not be treated as a refused login, which would ask the user
        // for a password.
        QVERIFY(m_ui->passwordPrompts().isEmpty());
        QCOMPARE(doc.field("name").toText(), QStringLiteral("после остановки"));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestServerLoss)
#include "tst_serverloss.moc"
