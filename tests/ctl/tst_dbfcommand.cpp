// `ambarctl dbf`: a table written by the codec printed as structure, as columns and as
// CSV (code page, memos, deleted rows, quoting); a file that is no table is refused.
#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The code starts at -1, which matches none of the exit codes expected below (0, 1 and 2), so a
// run that never ended normally fails its comparison.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the tool ends. A failed start, a crash or more than 60 seconds gives back the
// untouched Result with both texts empty.
Result ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    Result r;
    // waitForFinished() is also true after a crash, and exitCode() means something only after a
    // normal exit, hence the second check.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = tool.exitCode();
    r.out = QString::fromUtf8(tool.readAllStandardOutput());
    r.err = QString::fromUtf8(tool.readAllStandardError());
    return r;
}

}   // namespace

// One table, goods.dbf, is written once by initTestCase() and then only read by structure() and
// rows(); refusals() makes its own bad file beside it. Qt Test runs initTestCase() first and skips
// the rest if it fails. The directory goes away with the test object.
class TstDbfCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString table() const { return dir.filePath("goods.dbf"); }

private Q_SLOTS:
    void initTestCase()
    {
        DbfTable t;
        QVERIFY(t.create(table(),
                         {DbfField::make("NAME", 'C', 20), DbfField::make("PRICE", 'N', 10, 2),
                          DbfField::make("DAY", 'D'), DbfField::make("OK", 'L'), DbfField::make("NOTE", 'M')},
                         0x30, 866));
        // This row carries what CSV has to quote: a comma in the name, quotes and a line break in
        // the memo.
        QVERIFY(t.appendRecord({Value(QStringLiteral("Мёд, липовый")), Value(*Currency::parse("12.5")),
                                Value(QDate(2004, 3, 1)), Value(true),
                                Value::memo(QStringLiteral("сказал \"да\"\r\nи всё"))}));
        // The null date and the empty memo must come out as empty cells, not as placeholders.
        QVERIFY(t.appendRecord({Value(QStringLiteral("Соль")), Value(*Currency::parse("3")), Value(QDate()),
                                Value(false), Value::memo(QString())}));
        // Record numbers start at 0 here, so this marks the second row, the salt.
        QVERIFY(t.setDeleted(1, true));
        QVERIFY(t.save());
    }

    void structure()
    {
        const Result r = ambarctl({"dbf", table(), "--structure"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("Кодовая страница: 866")), qPrintable(r.out));
        // The count includes the deleted record.
        QVERIFY(r.out.contains(QStringLiteral("Записей: 2")));
        QVERIFY(r.out.contains(QStringLiteral("Файл мемо: goods.fpt")));
        QVERIFY2(r.out.contains(QStringLiteral("PRICE        N   10  2  числовое")), qPrintable(r.out));
    }

    void rows_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lines");
        // The first column is the deletion mark, empty for a live row, so that line starts with a
        // tab. A memo's line break is printed as a backslash and n, which keeps each record on one
        // line.
        QTest::newRow("columns") << QStringList {}
                                 << QStringList {
                                        "*\tNAME\tPRICE\tDAY\tOK\tNOTE",
                                        QStringLiteral("\tМёд, липовый\t12.50\t2004-03-01\tT\tсказал \"да\"\\nи всё"),
                                        QStringLiteral("*\tСоль\t3.00\t\tF\t")};
        // In CSV the memo keeps its CR LF inside the quotes, so the first record spans two lines,
        // while records themselves end in a bare LF.
        QTest::newRow("csv")
            << QStringList {"--csv"}
            << QStringList {"_deleted,NAME,PRICE,DAY,OK,NOTE",
                            QStringLiteral("F,\"Мёд, липовый\",12.50,2004-03-01,T,\"сказал \"\"да\"\"\r\nи всё\""),
                            QStringLiteral("T,Соль,3.00,,F,")};
    }
    void rows()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, lines);
        const Result r = ambarctl(QStringList {"dbf", table()} + options);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, lines.join('\n') + '\n');
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList {"dbf"} << 2 << "укажите";
        // No test creates x.dbf, yet 2 is expected and not 1: wrong arguments are reported ahead
        // of a missing file.
        QTest::newRow("unknown option") << QStringList {"dbf", "x.dbf", "--rows"} << 2 << "--rows";
        QTest::newRow("both views") << QStringList {"dbf", "x.dbf", "--csv", "--structure"} << 2 << "вместе";
        QTest::newRow("missing file") << QStringList {"dbf", "@absent.dbf"} << 1 << "absent.dbf";
        QTest::newRow("not a table") << QStringList {"dbf", "@junk.dbf"} << 1 << "junk.dbf";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFile junk(dir.filePath("junk.dbf"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("hello");
        junk.close();
        // The @ stands for the temporary directory: "@junk.dbf" becomes the full path of the file
        // just written.
        arguments.replaceInStrings("@", dir.path() + QChar('/'));
        const Result r = ambarctl(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TstDbfCommand)
#include "tst_dbfcommand.moc"
