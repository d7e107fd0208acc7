// `ambarctl forms` and `ambarctl init`: a new data folder comes with its print forms; an
// old one without them gets them, a form the firm changed stays unless --force, and a
// folder that is no data folder is refused.
#include "reports/frxreader.h"
#include "reports/frxwriter.h"
#include "reports/shippedforms.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestFormsCommand : public QObject {
    Q_OBJECT

    struct Result {
        int code = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;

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

    static QStringList shipped()
    {
        QStringList files;
        for (const ShippedForms::Form& form : ShippedForms::forms())
            files << form.file;
        return files;
    }

    // The number of objects of a form on disk; -1 when it cannot be read.
    static qsizetype objects(const QString& path)
    {
        QString error;
        const std::optional<ReportForm> form = FrxReader::read(path, &error);
        return form ? form->objects.size() : -1;
    }

private Q_SLOTS:
    void aFolderGetsTheFormsAndKeepsTheFirms()
    {
        const QString folder = m_dir.filePath(QStringLiteral("firm"));
        const Result init = ambarctl({QStringLiteral("init"), folder});
        QCOMPARE(init.code, 0);
        QDir reports(folder + QStringLiteral("/Reports"));
        for (const QString& file : shipped())
            QVERIFY2(objects(reports.filePath(file)) > 0, qPrintable(file));

        // An old folder: no forms at all, then one of them changed by the firm.
        QVERIFY(reports.removeRecursively());
        Result forms = ambarctl({QStringLiteral("forms"), folder});
        QCOMPARE(forms.code, 0);
        QVERIFY2(forms.out.contains(ShippedForms::kInvoice), qPrintable(forms.out));
        for (const QString& file : shipped())
            QVERIFY2(objects(reports.filePath(file)) > 0, qPrintable(file));

        ReportForm own = ReportForm::blank();
        QString error;
        QFile::remove(reports.filePath(ShippedForms::kInvoice));
        QVERIFY(FrxWriter::write(own, reports.filePath(QStringLiteral("INVOICE.frx")), &error));
        QFile::remove(reports.filePath(ShippedForms::kOrder));
        forms = ambarctl({QStringLiteral("forms"), folder});
        QCOMPARE(forms.code, 0);
        QVERIFY2(forms.out.contains(QStringLiteral("Записаны формы: ") + ShippedForms::kOrder), qPrintable(forms.out));
        QVERIFY2(forms.out.contains(QStringLiteral("Оставлены формы фирмы:")), qPrintable(forms.out));
        QCOMPARE(objects(reports.filePath(QStringLiteral("INVOICE.frx"))), 0);
        QVERIFY(!QFileInfo::exists(reports.filePath(ShippedForms::kInvoice)));

        forms = ambarctl({QStringLiteral("forms"), folder, QStringLiteral("--force")});
        QCOMPARE(forms.code, 0);
        QVERIFY(forms.out.contains(ShippedForms::kInvoice));
        // The firm's file is replaced under its own name.
        QVERIFY(objects(reports.filePath(QStringLiteral("INVOICE.frx"))) > 0);
    }

    void whatIsNoDataFolderIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("no folder") << QStringList {} << 2;
        QTest::newRow("two folders") << QStringList {"a", "b"} << 2;
        QTest::newRow("unknown option") << QStringList {"a", "--all"} << 2;
        QTest::newRow("not a data folder") << QStringList {"."} << 1;
    }

    void whatIsNoDataFolderIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        const Result result = ambarctl(QStringList {QStringLiteral("forms")} + arguments);
        QCOMPARE(result.code, code);
        QVERIFY(!result.err.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("Reports")));
    }
};

QTEST_MAIN(TestFormsCommand)
#include "tst_formscommand.moc"
