// `ambarctl` on data folders with real faults: damaged pages, an interrupted `init`, a
// BASE.INF that cannot be read or holds nothing the program reads, a broken lock file.
#include "engine/datafolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

// The initial `code` of -1 means that the tool did not end by itself. The tests expect 0 or 1, so
// a crash or a timeout cannot pass for an expected result.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// AMBAR_BINARY_DIR is a string literal supplied by the build and joined to the path at compile
// time, so the tests run the binary from the build tree and not one found through PATH.
QString tool() { return QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"); }

// Runs in `workFolder`, where ERROR.LOG is written.
Result ambarctl(const QStringList& arguments, const QString& workFolder)
{
    QProcess process;
    process.setWorkingDirectory(workFolder);
    process.start(tool(), arguments);
    Result result;
    // Two minutes is the limit. A timeout or a crash returns the untouched Result, with code -1
    // and empty texts, because an exit code means something only after a normal exit.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A file that cannot be opened gives an empty string, so a log that was never written fails the
// `contains` checks made on it.
QString readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Copies only the files directly inside `from`, not its subfolders. QFile::copy does not
// overwrite, so each test needs a folder name of its own; the first file that fails ends the copy
// and leaves the earlier ones in place.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

// The first page of a table's b-tree, read through SQLite's own catalogue.
std::optional<std::pair<qint64, qint64>> rootPage(const QString& file, const QString& table)
{
    // The pair is the root page number and the page size in bytes. It stays empty when the file
    // does not open, the table is not in the catalogue or the page size is unknown.
    std::optional<std::pair<qint64, qint64>> found;
    {
        // The inner block destroys the query and the database handle before removeDatabase is
        // called. Qt warns that the connection is still in use if either of them is alive at that
        // point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            qint64 pageSize = 0;
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
                pageSize = q.value(0).toLongLong();
            if (q.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"))) {
                q.addBindValue(table);
                if (q.exec() && q.next() && pageSize > 0)
                    found = std::make_pair(q.value(0).toLongLong(), pageSize);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return found;
}

}   // namespace

// The tests share one demo folder, built once. Each test that damages a folder works on a copy or
// on a folder it makes itself, so their order does not matter.
class TestFolderFaults : public QObject {
    Q_OBJECT

private:
    // Holds the demo folder and its copies, and removes them from the disk when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString demo() const { return m_dir.filePath(QStringLiteral("demo")); }

    // A fresh copy of the demo folder for one test.
    QString copyOfDemo(const QString& name)
    {
        const QString folder = m_dir.filePath(name);
        // An empty string means that the copy failed; callers check for it before they touch any
        // file.
        return copyFolder(demo(), folder) ? folder : QString();
    }

private Q_SLOTS:
    // Qt Test calls this once before the tests and runs none of them if it fails, so the others
    // can rely on the demo folder being there.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Result made = ambarctl({"init", "--demo", demo()}, m_dir.path());
        QVERIFY2(made.code == 0, qPrintable(made.err));
    }

    // Broken b-tree pages are found by SQLite's page check, by both commands, before
    // any sum over them is believed.
    void damagedPagesAreReported()
    {
        const QString folder = copyOfDemo(QStringLiteral("damaged"));
        QVERIFY(!folder.isEmpty());
        const QString file = QDir(folder).filePath(QStringLiteral("BASE.sqlite"));
        const auto root = rootPage(file, QStringLiteral("SupData"));
        QVERIFY(root);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page 5 with pages of 4096 bytes starts at byte 4 * 4096
        // = 16384.
        QVERIFY(raw.seek((root->first - 1) * root->second));
        // The b-tree header stands at the start of the page, so 64 foreign bytes there spoil the
        // page's structure and not merely a stored value.
        QCOMPARE(raw.write(QByteArray(64, '\xA5')), qint64(64));
        raw.close();

        // A work folder of its own makes ERROR.LOG hold only what the two runs below write.
        QTemporaryDir work;
        Result r = ambarctl({"check", folder}, work.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("повреждён")), qPrintable(r.err));
        QVERIFY2(!r.out.contains(QStringLiteral("пригодна для работы")), qPrintable(r.out));
        // `integrity` tells of the damage on standard output, while `check` uses the error stream;
        // both end with code 1.
        r = ambarctl({"integrity", folder}, work.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("повреждён")), qPrintable(r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("Нарушений не найдено")), qPrintable(r.out));
        // SQLite's own report goes to the log, not to the screen.
        const QString log = readAll(QDir(work.path()).filePath(QStringLiteral("ERROR.LOG")));
        QVERIFY2(log.contains(QStringLiteral("2091")) && log.contains(QStringLiteral("page"), Qt::CaseInsensitive),
                 qPrintable(log));
        QVERIFY2(!r.out.contains(QStringLiteral("page"), Qt::CaseInsensitive), qPrintable(r.out));
    }

    // An `init` killed while it builds leaves its mark; the next `init` makes the folder
    // again and `check` tells what happened meanwhile.
    void interruptedInitIsMadeAgain()
    {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("killed"));
        QProcess init;
        // Started directly, because the ambarctl() helper returns only after the process has ended
        // and this one has to be stopped halfway.
        init.start(tool(), {"init", "--demo", folder});
        QVERIFY(init.waitForStarted(10000));
        const QString pending = QDir(folder).filePath(QStringLiteral("BASE.INF.new"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pending) || init.state() == QProcess::NotRunning, 60000);
        ::kill(static_cast<pid_t>(init.processId()), SIGKILL);
        init.waitForFinished(10000);
        // BASE.INF under its final name means that `init` got to its end, which leaves no
        // interruption to test.
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("BASE.INF"))))
            QSKIP("init finished before it could be stopped");
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(DataFolder::kUnderConstruction)));

        Result r = ambarctl({"check", folder}, work.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("было прервано")), qPrintable(r.err));
        // The same command runs on the half-made folder without any cleaning by the test, so
        // `init` itself has to accept the leftovers.
        r = ambarctl({"init", "--demo", folder}, work.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = ambarctl({"check", folder}, work.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList left = QDir(folder).entryList(QDir::Files);
        QVERIFY2(!left.contains(DataFolder::kUnderConstruction) && !left.contains(QStringLiteral("BASE.INF.new")),
                 qPrintable(left.join(' ')));
        // A finished folder is refused again, as before.
        r = ambarctl({"init", folder}, work.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("уже есть")), qPrintable(r.err));
    }

    // A BASE.INF that cannot be read is refused by `check` and by the folder's own
    // connection (which the program uses), instead of being read as empty.
    void unreadableBaseInf_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("a folder named BASE.INF") << true;
        QTest::newRow("no read permission") << false;
    }
    void unreadableBaseInf()
    {
        QFETCH(bool, folderInItsPlace);
        // Only the permission row is skipped for root; a folder in place of the file cannot be
        // read as a file by root either.
        if (!folderInItsPlace && ::geteuid() == 0)
            QSKIP("running as root: file permissions do not stop root's reads");
        const QString folder = copyOfDemo(QStringLiteral("unreadable_%1").arg(folderInItsPlace));
        QVERIFY(!folder.isEmpty());
        const QString baseInf = QDir(folder).filePath(QStringLiteral("BASE.INF"));
        if (folderInItsPlace) {
            QVERIFY(QFile::remove(baseInf));
            QVERIFY(QDir().mkdir(baseInf));
        } else {
            // Write permission alone leaves the file present but unreadable, which differs from a
            // folder without BASE.INF.
            QVERIFY(QFile::setPermissions(baseInf, QFile::WriteOwner));
        }
        const Result r = ambarctl({"check", folder}, m_dir.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("не удаётся прочитать")), qPrintable(r.err));
        QString error;
        // Called inside the test process, without the tool: the result must be empty and the
        // reason must arrive in `error`.
        QVERIFY(!DataFolder(folder).connectionOptions(&error));
        QVERIFY2(error.contains(QStringLiteral("не удаётся прочитать")), qPrintable(error));
        if (!folderInItsPlace)
            QFile::setPermissions(baseInf, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A file with none of the program's sections is no setting at all: warned of.
    void foreignBaseInfIsWarnedOf_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // The text has a well-formed section with a key, so it is the unknown section name, and
        // not only broken syntax, that has to lead to the warning.
        QTest::newRow("garbage") << QByteArray("\x01\x02 not settings at all\n[Unknown]\nkey=value\n");
    }
    void foreignBaseInfIsWarnedOf()
    {
        QFETCH(QByteArray, text);
        // The size of the text tells the copies apart: the empty row works in `foreign_0`.
        const QString folder = copyOfDemo(QStringLiteral("foreign_%1").arg(text.size()));
        QVERIFY(!folder.isEmpty());
        QFile baseInf(QDir(folder).filePath(QStringLiteral("BASE.INF")));
        QVERIFY(baseInf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        baseInf.write(text);
        baseInf.close();
        const Result r = ambarctl({"check", folder}, m_dir.path());
        // Code 0 with a text on the error stream: the folder is still accepted, and the user is
        // only warned.
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("нет ни одного раздела")), qPrintable(r.err));
        // The counterpart: the untouched demo folder gives no warning, so the text above comes
        // from the replaced BASE.INF.
        QVERIFY(DataFolder(demo()).settingsWarning().isEmpty());
    }

    // `reindex` with a lock file it cannot have names the lock file; nobody else's lock.
    void reindexNamesABrokenLockFile()
    {
        const QString folder = copyOfDemo(QStringLiteral("lockfile"));
        QVERIFY(!folder.isEmpty());
        const QString lck = QDir(folder).filePath(QStringLiteral("BASE.lck"));
        // The result is not checked, since the copy may have no lock file. What counts is that the
        // name is free, or mkdir below fails.
        QFile::remove(lck);
        // A folder under the lock file's name cannot be opened as a file, whatever rights the user
        // has.
        QVERIFY(QDir().mkdir(lck));
        QTemporaryDir work;
        Result r = ambarctl({"reindex", folder}, work.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Файл блокировок")) && r.err.contains(QStringLiteral("BASE.lck")),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("другим пользователем")), qPrintable(r.err));
        QVERIFY(readAll(QDir(work.path()).filePath(QStringLiteral("ERROR.LOG"))).contains(QStringLiteral("1102")));
        QVERIFY(QDir().rmdir(lck));
        // With the obstacle gone the same folder is reindexed, so the refused run left nothing
        // behind that blocks the next one.
        r = ambarctl({"reindex", folder}, work.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestFolderFaults)
#include "tst_folderfaults.moc"
