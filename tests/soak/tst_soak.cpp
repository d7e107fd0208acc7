// Concurrent writers on one data folder (SQLite, and a PostgreSQL schema when a test
// server is named): afterwards the stock rules hold, every save a writer was told
// succeeded is there with its content unless that writer later changed or deleted it,
// and no refused save left anything behind.
#include "support_soak.h"

#include "engine/datafolder.h"
#include "support/testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Run {
    int code = -1;
    QString out;
};

Run ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_CTL), arguments);
    Run r;
    if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = tool.exitCode();
    r.out = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return r;
}

int setting(const char* name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// What one writer's log says the data must hold: docid -> (type, digest); an empty
// digest for a document that must not be there.
struct Expected {
    QString type;
    QString digest;
};

struct Tally {
    int saved = 0;
    int deleted = 0;
    int refused = 0;
    QMap<QString, int> reasons;   // refusals by the kind of reason the clerk was told
};

// The kind of a refusal's text, so that the figures of two runs can be set side by side.
QString reasonOf(const QString& text)
{
    static const QList<std::pair<const char*, const char*>> kinds {
        {"заблокировать", "lock"},       {"повторяются", "number repeated"}, {"была продана", "sold from batch"},
        {"Остаток товара", "remainder"}, {"не найден", "not found"},         {"другого места", "changed elsewhere"},
    };
    for (const auto& [words, kind] : kinds) {
        if (text.contains(QString::fromUtf8(words)))
            return QString::fromLatin1(kind);
    }
    return text.isEmpty() ? QStringLiteral("(no text)") : text.left(40);
}

}   // namespace

class TstSoak : public QObject {
    Q_OBJECT

    QString m_schema;

    // The demo firm in `folder`, its tables in a schema of their own on the server.
    void makeFolder(const QString& backend, const QString& folder)
    {
        QStringList args {QStringLiteral("init"), QStringLiteral("--demo"), folder};
        if (backend == QLatin1String("postgres")) {
            m_schema = TestServer::uniqueSchema(QStringLiteral("soak"));
            args << TestServer::initArguments(m_schema);
        }
        const Run made = ambarctl(args);
        if (made.code != 0)
            qFatal("ambarctl init failed: %s", qPrintable(made.out));
    }

    void dropSchema()
    {
        if (m_schema.isEmpty())
            return;
        TestServer::dropSchema(m_schema);
        m_schema.clear();
    }

    // Replays one writer's log: the last word on each of its documents stands.
    static void replay(const QString& path, QHash<QString, Expected>& expected, Tally& tally)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
        while (!file.atEnd()) {
            const QStringList words = QString::fromUtf8(file.readLine()).trimmed().split(QChar(' '));
            QVERIFY2(words.size() >= 3, qPrintable(words.join(QChar(' '))));
            const QString& docid = words.at(2);
            if (words.first() == Soak::kSaved) {
                ++tally.saved;
                expected.insert(docid, {words.at(1), words.value(3)});
            } else if (words.first() == Soak::kDeleted) {
                ++tally.deleted;
                expected.insert(docid, {words.at(1), QString()});
            } else {
                ++tally.refused;
                ++tally.reasons[reasonOf(words.mid(4).join(QChar(' ')))];
                // A refused new document must leave nothing; a refused edit or delete
                // leaves what the last reported save wrote.
                if (docid != QLatin1String("-") && !expected.contains(docid))
                    expected.insert(docid, {words.at(1), QString()});
            }
        }
    }

private Q_SLOTS:
    void writersKeepEveryRule_data() { TestServer::addBackendRows(); }

    void writersKeepEveryRule()
    {
        QFETCH(QString, backend);
        const int writers = setting("AMBAR_SOAK_WRITERS", 4);
        const int documents = setting("AMBAR_SOAK_DOCUMENTS", 100);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/firm");
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        makeFolder(backend, folder);
        auto cleanup = qScopeGuard([&] { dropSchema(); });

        QElapsedTimer timer;
        timer.start();
        std::vector<std::unique_ptr<QProcess>> running;
        for (int w = 0; w < writers; ++w) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QStringLiteral(AMBAR_SOAK_WRITER),
                           {folder, QString::number(w), QString::number(1000 + w), QString::number(documents),
                            dir.filePath(QStringLiteral("writer%1.log").arg(w))});
            QVERIFY(process->waitForStarted());
            running.push_back(std::move(process));
        }
        for (auto& process : running) {
            QVERIFY(process->waitForFinished(-1));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        const qint64 writing = timer.elapsed();

        const Run integrity = ambarctl({QStringLiteral("integrity"), folder});
        QVERIFY2(integrity.code == 0, qPrintable(integrity.out));

        QString error;
        std::unique_ptr<Database> db = DataFolder(folder).open(&error);
        QVERIFY2(db, qPrintable(error));
        QHash<QString, QHash<QString, QString>> stored;
        for (const Soak::Kind& kind : Soak::kinds())
            stored.insert(kind.type, Soak::storedDigests(*db, kind));
        db.reset();

        Tally tally;
        QStringList wrong;
        for (int w = 0; w < writers; ++w) {
            QHash<QString, Expected> expected;
            replay(dir.filePath(QStringLiteral("writer%1.log").arg(w)), expected, tally);
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const QHash<QString, QString>& kind = stored.value(it->type);
                if (it->digest.isEmpty() && kind.contains(it.key()))
                    wrong
                        << QStringLiteral("%1 %2 of writer %3 is there but must not be").arg(it->type, it.key()).arg(w);
                else if (!it->digest.isEmpty() && kind.value(it.key()) != it->digest)
                    wrong << QStringLiteral("%1 %2 of writer %3: stored %4, reported %5")
                                 .arg(it->type, it.key())
                                 .arg(w)
                                 .arg(kind.value(it.key(), QStringLiteral("nothing")), it->digest);
            }
        }
        qInfo("%s: %d writers x %d operations in %lld ms: %d saves, %d deletions, %d refusals", qPrintable(backend),
              writers, documents, writing, tally.saved, tally.deleted, tally.refused);
        const double operations = double(writers) * documents;
        QStringList reasons;
        for (auto it = tally.reasons.cbegin(); it != tally.reasons.cend(); ++it)
            reasons << QStringLiteral("%1 %2").arg(it.key()).arg(1000.0 * it.value() / operations, 0, 'f', 1);
        qInfo("%s: refusals per 1,000 operations: %.1f (%s)", qPrintable(backend), 1000.0 * tally.refused / operations,
              qPrintable(reasons.join(QStringLiteral(", "))));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QChar('\n'))));
        // A busy table lock is refused at once, as a clerk is told to try later, so with
        // many writers most saves are refused; a tenth must still go through.
        QVERIFY2(tally.saved > writers * documents / 10, "too few saves went through to prove anything");
    }
};

int main(int argc, char** argv)
{
    // A raised run takes far longer than QtTest's five minutes per test function.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QCoreApplication app(argc, argv);
    TstSoak test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_soak.moc"
