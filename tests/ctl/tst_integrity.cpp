// `ambarctl integrity`: clean on the demo folder, and every planted fault reported with
// exit code 1.
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A `code` of -1 means the tool gave no usable exit code, so a comparison with 0 or 1 fails.
struct Result {
    int code = -1;
    QString out;
};

Result ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    Result r;
    // waitForFinished() is false when the program cannot start as well as after 120 seconds. The
    // exit status is checked too because exitCode() means nothing after a crash.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = tool.exitCode();
    r.out = QString::fromUtf8(tool.readAllStandardOutput());
    return r;
}

}   // namespace

class TstIntegrity : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString folder() const { return dir.path() + QStringLiteral("/demo"); }

    bool plant(const QString& sql)
    {
        // Declared outside the block below, whose end destroys the query and the connection
        // handle. removeDatabase() may run only after that, or Qt warns that the connection is
        // still in use; it also frees the name "plant" for the next call.
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plant"));
            db.setDatabaseName(folder() + QStringLiteral("/BASE.sqlite"));
            QSqlQuery query(db);
            done = db.open() && query.exec(sql);
            if (!done)
                qWarning() << query.lastError().text();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plant"));
        return done;
    }

private Q_SLOTS:
    // The folder made here serves every test of the class. A failure here makes QtTest skip them
    // all.
    void initTestCase() { QCOMPARE(ambarctl({"init", "--demo", folder()}).code, 0); }

    // Runs before the first fault is planted, since QtTest calls slots in the order they are
    // declared.
    void demoIsClean()
    {
        const Result r = ambarctl({"integrity", folder()});
        QCOMPARE(r.out.trimmed(), QStringLiteral("Нарушений не найдено."));
        QCOMPARE(r.code, 0);
    }

    void plantedFaultFound_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("report");
        QTest::newRow("remainder") << "UPDATE SupData SET remainder = remainder + 10000 WHERE batch = 1"
                                   << "UPDATE SupData SET remainder = remainder - 10000 WHERE batch = 1"
                                   << "Партия 1: остаток";
        // After the fault two rows carry batch 1. The undo picks the one with the larger _recno,
        // so it relies on batch 2 being stored after batch 1.
        QTest::newRow("batch twice") << "UPDATE SupData SET batch = 1 WHERE batch = 2"
                                     << "UPDATE SupData SET batch = 2 WHERE batch = 1 AND _recno = "
                                        "(SELECT MAX(_recno) FROM SupData WHERE batch = 1)"
                                     << "Партия 1 выдана 2 раз";
        // A header deleted without its lines; the index on docid needs the program's collation.
        QTest::newRow("orphan line") << "UPDATE Invoice SET _deleted = 1 WHERE _recno = 1"
                                     << "UPDATE Invoice SET _deleted = 0 WHERE _recno = 1"
                                     << "InvData, строка";
    }
    void plantedFaultFound()
    {
        QFETCH(QString, fault);
        QFETCH(QString, report);
        QVERIFY(plant(fault));
        const Result r = ambarctl({"integrity", folder()});
        QFETCH(QString, undo);
        QVERIFY(plant(undo));   // every later row starts from a clean folder again
        // The checks wait until after the undo because a failing one leaves the slot at once and
        // would leave the fault in the shared folder.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(report), qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TstIntegrity)
#include "tst_integrity.moc"
