// `ambarctl export` and `ambarctl qreport` over the demo firm: the list of a document type
// as a workbook and as a page, a for condition, the quick-report form kept and printed, and
// exit 1 naming a bad type, folder or path.
#include "core/dbftable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// All tests share one demo firm, created by initTestCase() through the tool itself, and write
// their results beside it in the same temporary directory. The exported files are then checked
// from outside: the workbook by a Python script, the page by its bytes, the form by the table
// codec and by printing it to PDF. The machine therefore needs python3 with openpyxl, and
// pdftotext.
class TestExportCommand : public QObject {
    Q_OBJECT

private:
    struct Result {
        // Stays -1 when the program could not be started or did not finish in time.
        int code = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;

    QString folder() const { return m_dir.filePath(QStringLiteral("firm")); }
    QString out(const QString& name) const { return m_dir.filePath(name); }

    // Serves the tool and the outside checkers alike. It waits up to three minutes; past that, or
    // if the program is not installed, the caller gets -1 and empty texts.
    static Result run(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.start(program, arguments);
        Result result;
        if (!tool.waitForFinished(180000))
            return result;
        result.code = tool.exitCode();
        result.out = QString::fromUtf8(tool.readAllStandardOutput());
        result.err = QString::fromUtf8(tool.readAllStandardError());
        return result;
    }
    static Result ambarctl(const QStringList& arguments)
    {
        return run(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    }

private Q_SLOTS:
    // Every later test reads this firm, so a failure here stops the whole run, with the tool's own
    // message shown.
    void initTestCase()
    {
        const Result made = ambarctl({"init", "--demo", folder()});
        QVERIFY2(made.code == 0, qPrintable(made.err));
    }

    // The invoice list: every invoice once, the sum row's formula over all of them and
    // its cached value equal to the sum of the cells.
    void workbook()
    {
        // The type is given in lower case here and in capitals elsewhere; both must be accepted.
        const Result r = ambarctl({"export", folder(), "invoice", "--xlsx", out("invoices.xlsx")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The workbook is loaded twice because openpyxl gives either the formulas or, with
        // data_only, the values stored with them. Two rows are taken off the count for the
        // captions and the sum. Index 3 in a row tuple and column 4 in cell() are the same column
        // D, as one counts from 0 and the other from 1.
        const Result read = run(QStringLiteral("/usr/bin/python3"),
                                {"-c", R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cached = openpyxl.load_workbook(sys.argv[1], data_only=True).active
rows = list(ws.iter_rows(values_only=True))
last = len(rows)
print(json.dumps({'captions': list(rows[0]), 'rows': last - 2, 'formula': rows[-1][3],
                  'cached': cached.cell(last, 4).value, 'sum': round(sum(r[3] for r in rows[1:-1]), 2)}))
)",
                                 out("invoices.xlsx")});
        QVERIFY2(read.code == 0, qPrintable(read.err));
        // Output that is not JSON gives an empty object, which then fails on the captions.
        const QJsonObject book = QJsonDocument::fromJson(read.out.toUtf8()).object();
        QCOMPARE(book["captions"].toVariant().toStringList(), QStringList({"Дата", "Номер", "Клиент", "Сумма"}));
        const int rows = book["rows"].toInt();
        QVERIFY(rows > 100);
        // Data starts in sheet row 2 under the captions, so the last invoice is in row rows + 1:
        // 150 invoices would need =SUM(D2:D151), with the formula itself in row 152.
        QCOMPARE(book["formula"].toString(), QStringLiteral("=SUM(D2:D%1)").arg(rows + 1));
        // Both sums went through floating point, so they are compared to within a hundredth
        // instead of exactly.
        QVERIFY(qAbs(book["cached"].toDouble() - book["sum"].toDouble()) < 0.01);
    }

    void page()
    {
        const Result all = ambarctl({"export", folder(), "CUSTOMER", "--html", out("all.htm")});
        QVERIFY2(all.code == 0, qPrintable(all.err));
        const Result some =
            ambarctl({"export", folder(), "CUSTOMER", "--html", out("some.htm"), "--for", "LEFT(name, 3) = \"ООО\""});
        QVERIFY2(some.code == 0, qPrintable(some.err));
        QFile whole(out("all.htm"));
        QFile part(out("some.htm"));
        QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::ReadOnly));
        const QByteArray allBytes = whole.readAll();
        const QByteArray someBytes = part.readAll();
        QVERIFY(allBytes.startsWith("<HTML>"));
        // The count is case-sensitive and finds only the bare tag: a row written as TR or with
        // attributes would be missed.
        const qsizetype rowsAll = allBytes.count("<tr>");
        const qsizetype rowsSome = someBytes.count("<tr>");
        // An ignored condition would make both counts equal, and one that matched too little would
        // leave at most a single row; either fails.
        QVERIFY2(rowsSome > 1 && rowsSome < rowsAll, qPrintable(QStringLiteral("%1 of %2").arg(rowsSome).arg(rowsAll)));
    }

    // The kept form is one the engine prints.
    void quickReportForm()
    {
        const QString frx = out("invoices.frx");
        const Result r = ambarctl({"qreport", folder(), "INVOICE", "--frx", frx});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        DbfTable table;
        // The form file is itself a table, so the codec can open it and check its layout directly.
        QVERIFY(table.open(frx));
        QCOMPARE(table.fieldCount(), 75);
        QCOMPARE(table.fields().front().name.toUpper(), QStringLiteral("PLATFORM"));
        QCOMPARE(table.fields().back().name.toUpper(), QStringLiteral("USER"));
        // Records count from 0, so this reads the last one in the form.
        QCOMPARE(table.record(table.recordCount() - 1)[table.fieldIndex(QStringLiteral("TOTALTYPE"))].toInt(), 2);
        const QString pdf = out("invoices.pdf");
        // The form goes back through the tool, which shows that it can be printed and not merely
        // that its fields are right.
        const Result printed = ambarctl({"print", folder(), frx, "--alias", "Invoice", "--pdf", pdf});
        QVERIFY2(printed.code == 0, qPrintable(printed.err));
        // The dash sends the text to standard output. The exit code needs no check: a failed
        // conversion leaves no text, and the search below fails.
        const Result text = run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        for (const char* shown : {"Список накладных", "Клиент", "Сумма"})
            QVERIFY2(text.out.contains(QString::fromUtf8(shown)), qPrintable(text.out.left(2000)));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        // Data functions run after initTestCase(), so the firm already exists and each row spoils
        // just one thing about an otherwise good call.
        const QString firm = folder();
        const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/x.htm"));
        QTest::newRow("bad type") << QStringList {"export", firm, "NOPE", "--html", out("x.htm")} << 1 << "NOPE";
        QTest::newRow("bad folder") << QStringList {"export", m_dir.filePath("nofirm"), "INVOICE", "--xlsx",
                                                    out("x.xlsx")}
                                    << 1 << "nofirm";
        QTest::newRow("bad path") << QStringList {"export", firm, "INVOICE", "--html", nowhere} << 1 << "x.htm";
        // An unknown name in the condition gives 1, like a bad type or path; 2 is kept for calls
        // whose options are themselves wrong, as in the rows with both outputs or no form.
        QTest::newRow("bad condition") << QStringList {"export",     firm,    "INVOICE", "--html",
                                                       out("x.htm"), "--for", "nofield"}
                                       << 1 << "nofield";
        QTest::newRow("both outputs") << QStringList {"export", firm, "INVOICE", "--html", "a", "--xlsx", "b"} << 2
                                      << "--xlsx";
        QTest::newRow("qreport bad type")
            << QStringList {"qreport", firm, "NOPE", "--frx", out("x.frx")} << 1 << "NOPE";
        QTest::newRow("qreport bad path")
            << QStringList {"qreport", firm, "INVOICE", "--frx", m_dir.filePath("no/x.frx")} << 1 << "x.frx";
        QTest::newRow("qreport no form") << QStringList {"qreport", firm, "INVOICE"} << 2 << "--frx";
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, said);
        const Result r = ambarctl(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    }
};

// Unlike QTEST_GUILESS_MAIN, this picks the application class by the Qt modules the test is built
// with, so it may need a display platform to start.
QTEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
