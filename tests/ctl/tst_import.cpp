// `ambarctl import`: old folders written with the DBF codec come over whole on both
// backends and verify equal; a difference marks the new folder unusable; folders that are
// not old data folders are refused with the file named; OLD is never written.
#include "support/testfixtures.h"
#include "support/testserver.h"
#include "support_oldfolder.h"

#include "core/dbftable.h"
#include "core/inifile.h"
#include "engine/database.h"
#include "engine/datafolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A `code` left at -1 marks a run that timed out or crashed, which differs from the codes 0, 1 and
// 2 expected by the tests.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

Result ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    Result r;
    // The limit is five minutes. Output is read only after a normal exit, so a failed run comes
    // back with empty texts and code -1.
    if (!tool.waitForFinished(300000) || tool.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = tool.exitCode();
    r.out = QString::fromUtf8(tool.readAllStandardOutput());
    r.err = QString::fromUtf8(tool.readAllStandardError());
    return r;
}

// Every file of a folder with the hash of its bytes: what "never writes into OLD" compares.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keys are paths relative to the folder, so two snapshots compare equal only if no file was
    // added, removed, renamed or changed, including hidden files and those in subfolders.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// Ties a server schema to a scope: the name is chosen on construction and the schema is dropped on
// destruction, also when a failed check leaves the test early.
class ServerSchema {
public:
    ServerSchema() : m_schema(TestServer::uniqueSchema(QStringLiteral("imp"))) {}
    ~ServerSchema() { TestServer::dropSchema(m_schema); }
    QStringList arguments() const { return TestServer::initArguments(m_schema); }

private:
    QString m_schema;
};

// For use at the top of a test whose data function supplies the `backend` column. It declares
// `schema_` in the test's own scope, so the schema lives until the test returns; objects declared
// later, such as an open Database, are destroyed before it. For a backend other than postgres
// `var` is an empty list and the command line stays as it is. The closing semicolon comes from the
// caller.
#define SERVER_ARGUMENTS(var)                                                                                          \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    std::optional<ServerSchema> schema_;                                                                               \
    if (backend == QLatin1String("postgres"))                                                                          \
        schema_.emplace();                                                                                             \
    const QStringList var = schema_ ? schema_->arguments() : QStringList()

// Gives the values of the first row only. A failed query and an empty result both give an empty
// list, so a comparison with expected values fails in the ordinary way.
QVariantList row(Database& db, const QString& sql)
{
    auto query = db.run(sql);
    if (!query || !query->next())
        return {};
    QVariantList values;
    for (int i = 0; i < query->record().count(); ++i)
        values.append(query->value(i));
    return values;
}

// Always writes to the subfolder `old` of `dir`, so a second call yields the same path. A write
// error is only logged here, and the path is returned all the same.
QString writeFirm(const QTemporaryDir& dir, const QList<OldFolderWriter::Table>& tables)
{
    const QString old = dir.filePath(QStringLiteral("old"));
    QString error;
    if (!OldFolderWriter::write(old, tables, &error))
        qWarning() << error;
    return old;
}

}   // namespace

// There are no members: each test builds its own temporary folder and its own old firm, so nothing
// carries over from one test to the next.
class TstImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs the test once for each backend row; the `backend` column added here is the one
    // SERVER_ARGUMENTS fetches.
    void smallFirmComesOverWhole_data() { TestServer::addBackendRows(); }
    void smallFirmComesOverWhole()
    {
        SERVER_ARGUMENTS(server);
        QTemporaryDir dir;
        const QString old = writeFirm(dir, OldFolderWriter::smallFirm());
        // Taken before the import and compared after it, so any write into the old folder shows up
        // as a difference.
        const QMap<QString, QByteArray> before = snapshot(old);
        const QString target = dir.filePath(QStringLiteral("new"));

        Result r = ambarctl(QStringList {"import", old, target} + server);
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Готово")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("InvData: 4 из 4 строк")), qPrintable(r.out));
        // The OLE field is named, not silently dropped.
        QVERIFY2(r.err.contains(QStringLiteral("PHOTO")), qPrintable(r.err));
        QCOMPARE(snapshot(old), before);

        // `check` and `integrity` get only the folder and no server arguments, so the imported
        // folder itself must know where its data is.
        r = ambarctl({"check", target});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        r = ambarctl({"integrity", target});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));

        QString error;
        std::unique_ptr<Database> db = DataFolder(target).open(&error);
        QVERIFY2(db, qPrintable(error));
        // Windows-1251 and CP866 texts, memos with line breaks, money exact.
        QCOMPARE(row(*db, "SELECT name, address, saldo, region, _deleted FROM \"Customer\" WHERE _recno = 2"),
                 (QVariantList {QStringLiteral("ЗАО «Ёлка, и К°»"), QStringLiteral("Москва,\r\nул. \"Садовая\", 1"),
                                qint64(15005000), QStringLiteral("Центр"), qint64(0)}));
        // The price is compared as a whole number, so no rounding of a floating value can hide a
        // difference.
        QCOMPARE(row(*db, "SELECT name, note, \"Price1\" FROM \"Item\" WHERE itemid = '_ITEM00001'"),
                 (QVariantList {QStringLiteral("Гречка ядрица"), QStringLiteral("Мешки по 50 кг"), qint64(459000)}));
        // Deleted rows stay deleted, in their record order.
        QCOMPARE(row(*db, "SELECT _recno, name FROM \"Customer\" WHERE _deleted = 1"),
                 (QVariantList {qint64(4), QStringLiteral("ИП Щукин (старая запись)")}));
        // The four rows include one marked as deleted. The "4 из 4" in the report above therefore
        // counts deleted rows too.
        QCOMPARE(row(*db, "SELECT COUNT(*), SUM(_deleted) FROM \"InvData\""), (QVariantList {qint64(4), qint64(1)}));
        QCOMPARE(row(*db, "SELECT archive, text FROM \"Invoice\" WHERE _recno = 2"),
                 (QVariantList {qint64(1), QString()}));
        const QVariantList date = row(*db, "SELECT date FROM \"Supply\" WHERE _recno = 1");
        // toDate() takes a date value as well as an ISO text, so the comparison does not depend on
        // which of the two the driver returns.
        QCOMPARE(date.value(0).toDate(), QDate(2004, 3, 1));
        // New rows follow the imported record numbers.
        QVERIFY(db->run("INSERT INTO \"Part\" (groupid, name) VALUES ('_GROUP0003', 'x')"));
        // The INSERT names no `_recno`. The maximum is 3 when the imported rows end at 2 and the
        // new row takes the next number.
        QCOMPARE(row(*db, "SELECT MAX(_recno) FROM \"Part\""), (QVariantList {qint64(3)}));
        // Closes the connection; the checks below read only files of the new folder.
        db.reset();

        // Settings keep the old keys but not the old [Database]; the old tags stay and the
        // standard ones are added; the report forms come along.
        const IniFile baseInf(QDir(target).filePath("BASE.INF"));
        QCOMPARE(baseInf.value("Boot", "Title").value_or(QString()), QStringLiteral("Торговый дом «Север»"));
        QCOMPARE(baseInf.value("Default", "Common.NDS").value_or(QString()), QStringLiteral("18"));
        // `value` returns an optional, so this asks that the key is absent, not merely empty.
        QVERIFY(!baseInf.value("Database", "Path"));
        const IniFile tags(QDir(target).filePath("TAGS.INF"));
        QCOMPARE(tags.value("Customer", "REGION").value_or(QString()), QStringLiteral("region"));
        QVERIFY(tags.value("Invoice", "OWNERYEAR"));
        QFile form(QDir(target).filePath("Reports/invoice.FRX"));
        QVERIFY(form.open(QIODevice::ReadOnly));
        // Ten characters of text and two control bytes make 12. Equality shows that the form was
        // copied byte for byte, without any text conversion.
        QCOMPARE(form.readAll(), QByteArray("form bytes\x01\x02", 12));
    }

    // A batch whose stored remainder disagrees with its sales: the folder is kept but
    // refused until a corrected folder is imported again.
    void differenceMarksTheFolderUnusable()
    {
        QTemporaryDir dir;
        QList<OldFolderWriter::Table> firm = OldFolderWriter::smallFirm();
        // `find` points into `firm` itself, so the change below has to come before writeFirm puts
        // the list on disk.
        OldFolderWriter::Table* lines = OldFolderWriter::find(firm, "SupData");
        // Alters the seventh value of the first SupData row and nothing else; the sales rows stay
        // as they were, and so the two no longer agree.
        lines->rows[0][6] = Value(qint64(90));
        const QString old = writeFirm(dir, firm);
        const QString target = dir.filePath(QStringLiteral("new"));

        // The import runs to its end and reports the difference on standard output. Code 1 then
        // tells the caller that the result is not to be used.
        Result r = ambarctl({"import", old, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Партия 1")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("помечена как непригодная")), qPrintable(r.out));
        r = ambarctl({"check", target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(DataFolder::kUnusable), qPrintable(r.err));

        // The old folder is emptied and written again under the same path, so `old` stays valid
        // for the second import.
        QDir(old).removeRecursively();
        writeFirm(dir, OldFolderWriter::smallFirm());
        // The target still holds the unusable folder. The import has to replace it without the
        // test removing it first.
        r = ambarctl({"import", old, target});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QCOMPARE(ambarctl({"check", target}).code, 0);
    }

    void notAnOldFolderIsRefused_data()
    {
        // `damage` is a small command, an action and a file name with a blank between them;
        // `message` is what the error text must contain.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no container") << "rm BASE.DBC"
                                      << "BASE.DBC";
        QTest::newRow("table missing") << "rm Invoice.dbf"
                                       << "Invoice.dbf";
        QTest::newRow("memo file missing") << "rm Customer.fpt"
                                           << "Customer.fpt";
        QTest::newRow("container memo missing") << "rm BASE.DCT"
                                                << "BASE.DCT";
        // Here the file exists but is no table, and the message has to name the table.
        QTest::newRow("unreadable table") << "garble Item.dbf"
                                          << "Item";
    }
    void notAnOldFolderIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString old = writeFirm(dir, OldFolderWriter::smallFirm());
        // Takes everything after the first blank: "rm BASE.DBC" gives "BASE.DBC".
        const QString file = QDir(old).filePath(damage.section(' ', 1));
        if (damage.startsWith("rm")) {
            QVERIFY(QFile::remove(file));
        } else {
            QFile f(file);
            // WriteOnly empties the file first, so nothing of the real table remains behind the
            // new text.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a table at all");
        }
        // Taken after the damage, so that only changes made by the import count.
        const QMap<QString, QByteArray> before = snapshot(old);
        const QString target = dir.filePath(QStringLiteral("new"));
        const Result r = ambarctl({"import", old, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // These faults are found before anything is created, so not even the target folder may
        // exist.
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(snapshot(old), before);
    }

    void argumentsAreChecked_data()
    {
        // "@" stands for the temporary folder, whose path is not known when the rows are made.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("one folder") << QStringList {"import", "@old"} << "укажите";
        QTest::newRow("inside the old folder") << QStringList {"import", "@old", "@old/new"} << "старой папкой";
        QTest::newRow("the old folder itself") << QStringList {"import", "@old", "@old"} << "старой папкой";
        QTest::newRow("server keys without server")
            << QStringList {"import", "@old", "@new", "--database", "x"} << "без --server";
    }
    void argumentsAreChecked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString old = writeFirm(dir, OldFolderWriter::smallFirm());
        const QMap<QString, QByteArray> before = snapshot(old);
        // Replaces each "@" by the folder path and a slash, so "@old/new" becomes a path inside
        // the old folder. Arguments without "@" stay unchanged.
        arguments.replaceInStrings("@", dir.path() + QChar('/'));
        const Result r = ambarctl(arguments);
        // Code 2 is for a wrong command line, apart from the 1 that a refused or failed import
        // returns.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(snapshot(old), before);
    }

    // A row that cannot be read stops the import after the tables before it were
    // written: nothing is left that check accepts.
    void failureMidwayLeavesNoFolder()
    {
        QTemporaryDir dir;
        const QString old = writeFirm(dir, OldFolderWriter::smallFirm());
        // Point the first memo of the last table past the end of its memo file.
        DbfTable payment;
        QVERIFY(payment.open(QDir(old).filePath("Payment.dbf")));
        // The codec gives the place of the field within a record, so the test does not depend on
        // the order or widths of the columns.
        const int offset = payment.fields().at(payment.fieldIndex("TEXT")).offset;
        QFile f(QDir(old).filePath("Payment.dbf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // Bytes 8 and 9 of a DBF header hold the header's length, low byte first, which is also
        // where the first record begins.
        const int header = qFromLittleEndian<quint16>(bytes.constData() + 8);
        // Header length plus field offset is the position in the file: a header of 296 bytes and
        // an offset of 5 would give byte 301. Only the four bytes of the memo's block number
        // change, so the table itself still opens and the fault appears when the row is read.
        qToLittleEndian<quint32>(0x00FFFFFF, bytes.data() + header + offset);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        const QString target = dir.filePath(QStringLiteral("new"));
        const Result r = ambarctl({"import", old, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Payment")), qPrintable(r.err));
        // The Customer line proves that the import had already written rows when it failed, unlike
        // the refusals made before any work.
        QVERIFY2(r.out.contains(QStringLiteral("Customer: 4 из 4")), qPrintable(r.out));
        QVERIFY(ambarctl({"check", target}).code != 0);
        // The database file has to be gone too, so no half-filled tables remain under the usual
        // name.
        QVERIFY(!QFileInfo::exists(QDir(target).filePath("BASE.sqlite")));
    }

    // Killed midway: what is left is refused by check, and the next import makes it again.
    void killedImportLeavesNoUsableFolder()
    {
        QTemporaryDir dir;
        QList<OldFolderWriter::Table> firm = OldFolderWriter::smallFirm();
        const QString old = writeFirm(dir, firm);
        // A long table last, so that the kill comes while it is written.
        const QList<DbfField> fields {DbfField::make("LINE", 'I'), DbfField::make("TEXT", 'C', 40)};
        QString error;
        // The lambda makes the values row by row from the record number, so the 400000 rows need
        // no list in memory here.
        QVERIFY2(OldFolderWriter::writeTable(
                     old, "journal", 1251, fields, 400000,
                     [](qint64 r) {
                         return ValueList {Value(r), Value(QStringLiteral("запись %1").arg(r))};
                     },
                     {}, &error),
                 qPrintable(error));
        // The row list stays empty because the table file is already written; this entry only
        // makes the container name the table, as its last one.
        firm.append({"journal", QStringLiteral("Журнал"), 1251, fields, {}, {}});
        QVERIFY2(OldFolderWriter::writeContainer(old, firm, &error), qPrintable(error));

        const QString target = dir.filePath(QStringLiteral("new"));
        QProcess tool;
        tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), {"import", old, target});
        QString seen;
        // Ends as soon as the Customer table is reported, and also when the process ends or stays
        // silent for a minute. The marker is plain ASCII, so a chunk that cuts a Cyrillic letter
        // in two cannot spoil it.
        while (!seen.contains(QStringLiteral("Customer:")) && tool.waitForReadyRead(60000))
            seen += QString::fromUtf8(tool.readAllStandardOutput());
        // On Unix this is SIGKILL, which the tool cannot catch, so none of its own cleaning runs.
        tool.kill();
        QVERIFY(tool.waitForFinished(60000));
        // Without the closing word the import was really cut short; otherwise the refusal below
        // would prove nothing.
        QVERIFY2(!seen.contains(QStringLiteral("Готово")), qPrintable(seen));
        const Result refused = ambarctl({"check", target});
        QCOMPARE(refused.code, 1);

        // The same source and the same target, with the leftovers of the killed run still in
        // place.
        const Result again = ambarctl({"import", old, target});
        QVERIFY2(again.code == 0, qPrintable(again.out + again.err));
        QCOMPARE(ambarctl({"check", target}).code, 0);
    }

    // The container and tables another program wrote: tables the catalogue lacks are kept
    // with every field and row.
    void realContainerIsRead()
    {
        SKIP_OR_FAIL_WITHOUT_FIXTURES();
        QTemporaryDir dir;
        const QString old = dir.filePath("old");
        QVERIFY(QDir().mkpath(old));
        const QDir fixtures(TestFixtures::path("dbf/dbc"));
        for (const QString& name : fixtures.entryList(QDir::Files)) {
            // The importer looks for a container named BASE, so "TESTDB.DBC" is copied as
            // "BASE.DBC" and its companion files likewise; the tables keep their names.
            const QString to = name.startsWith("TESTDB.") ? "BASE." + name.section('.', 1) : name;
            QVERIFY(QFile::copy(fixtures.filePath(name), QDir(old).filePath(to)));
        }
        const QString target = dir.filePath("new");
        const Result r = ambarctl({"import", old, target});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QString error;
        std::unique_ptr<Database> db = DataFolder(target).open(&error);
        QVERIFY2(db, qPrintable(error));
        for (const char* table : {"calls", "contacts", "setup", "types"}) {
            DbfTable dbf;
            QVERIFY(dbf.open(fixtures.filePath(QString::fromLatin1(table) + ".dbf")));
            // The expected number comes from the fixture's own table file, read through the codec,
            // so no row counts are written into the test.
            QCOMPARE(row(*db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).value(0).toLongLong(),
                     dbf.recordCount());
        }
        // At least one non-empty note shows that memo texts came over and not just the rows that
        // refer to them.
        QCOMPARE(row(*db, "SELECT COUNT(*) FROM \"calls\" WHERE notes <> ''").value(0).toLongLong() > 0, true);
    }
};

QTEST_GUILESS_MAIN(TstImport)
#include "tst_import.moc"
