// `ambarctl print` as an administrator runs it: a form over a free DBF table or a table
// of a data folder to PDF, with --for and --title, and exit 1 naming what cannot be read.
#include "reports/frxwriter.h"
#include "support/testfixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built ambarctl as a separate process and judges it by its exit code, its messages and
// the text taken back out of the PDF. The slots share m_dir but use different names inside it, so
// none depends on what another left there.
class TestPrintCommand : public QObject {
    Q_OBJECT

private:
    // The two output streams are kept apart because notes and errors are expected on `err`, while
    // the page count is expected on `out`.
    struct Result {
        int code = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;

    // The arguments go to the process as a list without a shell, so "unit_cost > 50" arrives as
    // one argument and its ">" is no redirection. A tool that cannot start or runs over 120
    // seconds leaves `code` at -1.
    static Result ambarctl(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
        Result result;
        if (!tool.waitForFinished(120000))
            return result;
        result.code = tool.exitCode();
        result.out = QString::fromUtf8(tool.readAllStandardOutput());
        result.err = QString::fromUtf8(tool.readAllStandardError());
        return result;
    }

    // The last argument "-" makes pdftotext write to standard output, so no text file is needed.
    // If it fails, the marker text is returned; a check for a product name then fails and prints
    // the marker as its reason.
    static QString pdfText(const QString& pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("(pdftotext failed)");
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QString products() { return TestFixtures::path(QStringLiteral("frx/products.dbf")); }

    // A list of a table's names with the print's title above it.
    void writeForm(const QString& folder, const QString& nameField)
    {
        ReportForm form = ReportForm::blank();
        ReportObject title;
        // The copy made from this object below keeps the kind and the size, so only band and
        // expression differ between the two.
        title.kind = ReportObject::Kind::Field;
        title.band = 0;
        title.width = 50000;
        title.height = 2000;
        // An expression, not a literal: it is evaluated while printing and gives the text passed
        // with --title.
        title.expression = QStringLiteral("title");
        ReportObject name = title;
        name.band = 1;
        // Must name a field of the table given by --alias: prod_name for products.dbf, name for
        // Customer.
        name.expression = nameField;
        form.objects = {title, name};
        // Creates the data folder too when it is not there yet, as for "titled". ambarctl finds
        // the form by the bare name "Names" because it lies in this subfolder.
        QDir().mkpath(folder + QStringLiteral("/Reports"));
        QString error;
        QVERIFY2(FrxWriter::write(form, folder + QStringLiteral("/Reports/Names.frx"), &error), qPrintable(error));
    }

private Q_SLOTS:
    // Placed in initTestCase() so that missing fixtures stop the whole class and not just one
    // slot.
    void initTestCase() { SKIP_OR_FAIL_WITHOUT_FIXTURES(); }

    void aFormOverAFreeTable()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("products.pdf"));
        // Form and table are both given by full path, so the data folder can be an empty temporary
        // one.
        const Result r = ambarctl({"print", m_dir.path(), TestFixtures::path(QStringLiteral("frx/products.frx")),
                                   "--alias", products(), "--for", "unit_cost > 50", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("стр.")), qPrintable(r.out));
        // The bar codes of the form call what we do not have: told, not fatal.
        QVERIFY2(r.err.contains(QStringLiteral("BarcodeImage")), qPrintable(r.err));
        const QString text = pdfText(pdf);
        // Both checks are needed: with unit_cost > 50 the row at 263.50 shows that rows are
        // printed, and the missing row at 18.00 shows that the filter was applied.
        QVERIFY2(text.contains(QStringLiteral("Côte de Blaye")), qPrintable(text));   // 263.50
        QVERIFY2(!text.contains(QStringLiteral("Chai")), qPrintable(text));           // 18.00
    }

    void aFormInTheFoldersReportsWithATitle()
    {
        const QString folder = m_dir.filePath(QStringLiteral("titled"));
        writeForm(folder, QStringLiteral("prod_name"));
        const QString pdf = m_dir.filePath(QStringLiteral("titled.pdf"));
        const Result r =
            ambarctl({"print", folder, "Names", "--alias", products(), "--title", "Прайс-лист", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Прайс-лист")), qPrintable(text));
        // Without --for the row at 18.00, left out in the test above, is printed.
        QVERIFY2(text.contains(QStringLiteral("Chai")), qPrintable(text));
    }

    void aTableOfADataFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("demo"));
        const Result made = ambarctl({"init", "--demo", folder});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        writeForm(folder, QStringLiteral("name"));
        const QString pdf = m_dir.filePath(QStringLiteral("customers.pdf"));
        const Result r = ambarctl({"print", folder, "Names", "--alias", "Customer", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(!pdfText(pdf).trimmed().isEmpty(), qPrintable(pdfText(pdf)));
        // Only the alias differs from the call that has just succeeded, so exit code 1 can only
        // come from the table.
        const Result missing = ambarctl({"print", folder, "Names", "--alias", "NoSuchTable", "--pdf", pdf});
        QCOMPARE(missing.code, 1);
        QVERIFY2(missing.err.contains(QStringLiteral("NoSuchTable")), qPrintable(missing.err));
    }

    // The rows keep two exit codes apart: 1 when a form or table cannot be read, 2 when the
    // command line itself is wrong.
    void whatCannotBeReadIsNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        const QString pdf = QDir::temp().filePath(QStringLiteral("ambar-print-test.pdf"));
        const QString form = TestFixtures::path(QStringLiteral("frx/products.frx"));
        // A bare form name is looked up under the folder: "/nonexistent" and "Gone" give the path
        // expected in the message.
        QTest::newRow("no such form") << QStringList {"print", "/nonexistent", "Gone", "--pdf", pdf} << 1
                                      << "/nonexistent/Reports/Gone.FRX";
        QTest::newRow("a table that is no form")
            << QStringList {"print", "/tmp", products(), "--pdf", pdf} << 1 << "products.dbf не читается";
        // The form is a readable fixture here, so the error has to name the table.
        QTest::newRow("no such table") << QStringList {"print", "/tmp", form, "--alias", "/nonexistent/goods.dbf",
                                                       "--pdf", pdf}
                                       << 1 << "goods.dbf";
        QTest::newRow("no pdf named") << QStringList {"print", "/tmp", form} << 2 << "--pdf";
        QTest::newRow("unknown option") << QStringList {"print", "/tmp", form, "--pdf", pdf, "--colour"} << 2
                                        << "--colour";
    }

    void whatCannotBeReadIsNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, error);
        const Result r = ambarctl(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
