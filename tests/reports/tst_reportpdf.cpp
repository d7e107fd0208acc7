// Reports drawn to PDF and read back as text: texts, totals, page breaks and numbers,
// groups, scopes, failing expressions, and the real forms over their tables.
#include "core/dbftable.h"
#include "core/expressionerror.h"
#include "reports/frxreader.h"
#include "reports/reportcontext.h"
#include "reports/reportpdf.h"
#include "support/testfixtures.h"
#include "support_reports.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTests;

// Most tests start from listForm(), whose bands are page header 0, detail 1 and page footer 2. Its
// objects are the title first, then one for each expression passed in, and the page number last.
// Tests change these by index, so a new object or band in listForm() would shift what they touch.
// The rows come from goods(), where the amount is ten times the row number.
class TestReportPdf : public QObject {
    Q_OBJECT

private:
    // The directory and the PDFs in it go away with the test object. The counter below gives each
    // print its own file name, so a result is never read from an earlier test's file.
    QTemporaryDir m_dir;
    int m_files = 0;

    // What one print gave: the writer's own report and the text read back from the file, one
    // string per page. The pages stay empty if writing failed, so a test should check result.ok
    // first to get a useful message.
    struct Printed {
        ReportPdf::Result result;
        QStringList pages;
        QString all() const { return pages.join(QChar('\f')); }
    };

    // Writes the form to a new file and reads its text back only if writing succeeded. Without a
    // context it uses a fresh one, so no variable or record carries over between prints. The data
    // is taken by reference and may be left on another row, which matters to a test that reads
    // fields afterwards.
    Printed print(const ReportForm& form, ReportData& data, ReportContext* context = nullptr)
    {
        ReportContext own;
        const QString path = m_dir.filePath(QStringLiteral("report%1.pdf").arg(++m_files));
        Printed printed;
        printed.result = ReportPdf::write(form, data, context ? *context : own, path);
        if (printed.result.ok)
            printed.pages = pdfPages(path);
        return printed;
    }

    static int occurrences(const QString& text, const QString& what) { return int(text.count(what)); }

private Q_SLOTS:
    void textsAndASummaryTotal()
    {
        ReportForm form = listForm({QStringLiteral("name"), QStringLiteral("amount")});
        ReportBand summary;
        summary.kind = ReportBand::Kind::Summary;
        summary.height = 2500;
        form.bands.append(summary);
        // The summary was appended after the three bands of the list form, so its index is 3.
        ReportObject total = text(3, 16000, 200, QStringLiteral("amount"));
        total.total = ReportObject::Total::Sum;
        total.picture = QStringLiteral("999 999");
        form.objects.append(total);
        ReportObject count = text(3, 40000, 200, QStringLiteral("name"));
        count.total = ReportObject::Total::Count;
        form.objects.append(count);
        ReportData data = goods(5);

        const Printed printed = print(form, data);
        QVERIFY2(printed.result.ok, qPrintable(printed.result.error));
        QCOMPARE(printed.pages.size(), 1);
        const QString page = printed.pages[0];
        QVERIFY2(page.contains(QStringLiteral("Список товаров")), qPrintable(page));
        for (int i = 1; i <= 5; ++i)
            QVERIFY2(page.contains(QStringLiteral("Товар 000%1").arg(i)), qPrintable(page));
        // The amounts 10 to 50 add up to 150. The word boundaries keep a longer number from
        // matching, and in the next check they keep the 5 of "Товар 0005" or of 50 from passing
        // for the count.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("\\b150\\b"))), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("\\b5\\b"))), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Страница 1 из 1")), qPrintable(page));
        QVERIFY(printed.result.problems.isEmpty());
    }

    void pageBreaksNumberEveryPage()
    {
        ReportForm form = listForm({QStringLiteral("name")});
        ReportData data = goods(120);
        const Printed printed = print(form, data);
        QVERIFY(printed.result.ok);
        const int pages = int(printed.pages.size());
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // The number of pages the writer reports must match the number found in the file.
        QCOMPARE(printed.result.pages, pages);
        int rows = 0;
        for (int p = 0; p < pages; ++p) {
            const QString& page = printed.pages[p];
            // Each page names the total, the first one too, so the writer must know the number of
            // pages before the text of page 1 is final.
            QVERIFY2(page.contains(QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages)), qPrintable(page));
            QCOMPARE(occurrences(page, QStringLiteral("Список товаров")), 1);   // the header on each page
            // The search respects case, so "товаров" in the title isn't counted as a row.
            rows += occurrences(page, QStringLiteral("Товар "));
        }
        QCOMPARE(rows, 120);   // no row lost or doubled at the breaks
        // Rows stay in order across the breaks.
        QVERIFY(printed.pages[0].contains(QStringLiteral("Товар 0001")));
        QVERIFY(printed.pages.back().contains(QStringLiteral("Товар 0120")));
    }

    void groupFootersSumTheirGroup()
    {
        ReportForm form = listForm({QStringLiteral("name"), QStringLiteral("amount")});
        ReportBand header;
        header.kind = ReportBand::Kind::GroupHeader;
        header.expression = QStringLiteral("grp");
        header.height = 2000;
        // The footer is a copy of the header, so both carry the same group expression and height
        // and differ only in kind.
        ReportBand footer = header;
        footer.kind = ReportBand::Kind::GroupFooter;
        // The order of the two insertions matters: the first moves the detail from 1 to 2 and the
        // page footer to 3, and the second puts the group footer at 3 and moves the page footer to
        // 4.
        form.bands.insert(1, header);   // page header, group header, detail, group footer, page footer
        form.bands.insert(3, footer);
        for (ReportObject& o : form.objects) {
            if (o.band >= 1)
                o.band += o.band == 1 ? 1 : 2;
        }
        form.objects.append(text(1, 0, 100, QStringLiteral("\"Группа: \" + grp"), 30000));
        ReportObject sum = text(3, 16000, 100, QStringLiteral("amount"));
        sum.total = ReportObject::Total::Sum;
        sum.reset = 5;   // the first group
        form.objects.append(sum);
        form.objects.append(text(3, 0, 100, QStringLiteral("\"Итого \" + grp"), 15000));
        ReportData data = goods(6, 2);   // amounts 10..30 in group 1, 40..60 in group 2

        const Printed printed = print(form, data);
        QVERIFY(printed.result.ok);
        const QString page = printed.all();
        // 10 + 20 + 30 is 60 for the first group and 40 + 50 + 60 is 150 for the second. A sum
        // that wasn't reset between the groups would show 210 in the second footer.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Итого Группа 1\\s+60\\b"))), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Итого Группа 2\\s+150\\b"))), qPrintable(page));
        // Only the group header has the colon, so the footers' "Итого Группа 1" is not counted.
        QCOMPARE(occurrences(page, QStringLiteral("Группа: ")), 2);
        QVERIFY(page.indexOf(QStringLiteral("Итого Группа 1")) < page.indexOf(QStringLiteral("Группа: Группа 2")));
    }

    void aGroupMayStartANewPageAndRestartTheNumbers()
    {
        ReportForm form = listForm({QStringLiteral("name")});
        // The last object of the list form is the page number. It now prints the number alone,
        // without the total, and LTRIM takes off the spaces STR puts in front.
        form.objects.back().expression = QStringLiteral("\"Лист \" + LTRIM(STR(_PAGENO))");
        ReportBand header;
        header.kind = ReportBand::Kind::GroupHeader;
        header.expression = QStringLiteral("grp");
        header.height = 2000;
        header.newPage = true;
        header.resetPageNumber = true;
        ReportBand footer = header;
        footer.kind = ReportBand::Kind::GroupFooter;
        // The footer was copied from the header with both flags on; left on, it would start a page
        // and restart the numbers as well.
        footer.newPage = footer.resetPageNumber = false;
        form.bands.insert(1, header);
        form.bands.insert(3, footer);
        for (ReportObject& o : form.objects) {
            if (o.band >= 1)
                o.band += o.band == 1 ? 1 : 2;
        }
        ReportData data = goods(6, 3);
        const Printed printed = print(form, data);
        // Three groups of two rows give exactly three pages, so the first group must not leave an
        // empty page before it. The numbers restart with each group, so each page is sheet 1.
        QCOMPARE(printed.pages.size(), 3);
        for (const QString& page : printed.pages)
            QVERIFY2(page.contains(QStringLiteral("Лист 1")), qPrintable(page));
    }

    void scopeAndPageRange()
    {
        ReportForm form = listForm({QStringLiteral("name")});
        ReportData data = goods(10);
        // The first condition picks 20, 40, 60, 80 and 100 out of the ten amounts, and the second
        // cuts off the 100. The rows left out are gone from the data itself, so the print needs no
        // scope of its own.
        data.applyScope(QStringLiteral("amount % 20 = 0"), QStringLiteral("amount <= 80"));
        QCOMPARE(data.size(), qsizetype(4));   // 20, 40, 60, 80
        const Printed printed = print(form, data);
        QVERIFY(printed.all().contains(QStringLiteral("Товар 0008")));
        QVERIFY(!printed.all().contains(QStringLiteral("Товар 0001")));
        QVERIFY(!printed.all().contains(QStringLiteral("Товар 0010")));

        ReportData wrong = goods(3);
        // The condition yields text and not a logical value, which must be raised as an error and
        // not be taken as true or false.
        QVERIFY_THROWS_EXCEPTION(ExpressionError, wrong.applyScope(QStringLiteral("name"), QString()));
    }

    void aFailingExpressionPrintsAMarkerAndIsToldOnce()
    {
        ReportForm form =
            listForm({QStringLiteral("name"), QStringLiteral("NOSUCHFUNCTION(name)"), QStringLiteral("amount + name")});
        ReportData data = goods(30);
        const Printed printed = print(form, data);
        QVERIFY(printed.result.ok);
        // Two of the three columns fail in each of the 30 rows: one calls an unknown function, the
        // other adds a number and a text. That makes 60 markers but only two problems, one for
        // each expression.
        QCOMPARE(occurrences(printed.all(), QStringLiteral("#Ошибка")), 60);
        QCOMPARE(occurrences(printed.all(), QStringLiteral("Товар ")), 30);   // the report went on
        QCOMPARE(printed.result.problems.size(), 2);
        QVERIFY2(printed.result.problems[0].contains(QStringLiteral("NOSUCHFUNCTION")),
                 qPrintable(printed.result.problems.join('\n')));
    }

    void suppressedRepeatsAndPrintWhen()
    {
        ReportForm form = listForm({QStringLiteral("grp"), QStringLiteral("name")});
        form.objects[1].noRepeat = true;   // the group's name once per run of equal values
        // Object 2 is the name, after the title at 0 and the group at 1. Only the second row has
        // the amount 20, so only its name is left out.
        form.objects[2].printWhen = QStringLiteral("amount <> 20");
        ReportData data = goods(4, 2);
        const Printed printed = print(form, data);
        const QString page = printed.all();
        // Each group has two rows with the same value, and the second of them must stay blank.
        QCOMPARE(occurrences(page, QStringLiteral("Группа 1")), 1);
        QCOMPARE(occurrences(page, QStringLiteral("Группа 2")), 1);
        QVERIFY(!page.contains(QStringLiteral("Товар 0002")));
        QVERIFY(page.contains(QStringLiteral("Товар 0003")));
    }

    void aValueNotToRepeatStillPrintsWhenItChangesAtAPageBreak()
    {
        ReportForm form = listForm({QStringLiteral("name")});
        form.objects[1].noRepeat = true;   // every name differs: all must print
        ReportData data = goods(120);
        const Printed printed = print(form, data);
        QVERIFY(printed.pages.size() >= 3);
        // A row that opens a new page differs from the last one on the page before, so suppressing
        // repeats must not swallow it; each of the 120 names has to be found.
        QCOMPARE(occurrences(printed.all(), QStringLiteral("Товар ")), 120);
    }

    void windowsFacesPrintInTheirFreeCounterparts()
    {
        // The list form without columns leaves the detail band free for the labels.
        ReportForm form = listForm({});
        const QList<QPair<QString, QString>> faces = {
            {QStringLiteral("Arial"), QStringLiteral("LiberationSans")},
            {QStringLiteral("Times New Roman"), QStringLiteral("LiberationSerif")},
            {QStringLiteral("Courier New"), QStringLiteral("LiberationMono")},
            {QStringLiteral("Tahoma"), QStringLiteral("DejaVuSans")}};
        double top = 0;
        for (const auto& [face, embedded] : faces) {
            ReportObject o = label(1, 0, top, QStringLiteral("Шрифт ") + face, 40000);
            o.fontFace = face;
            form.objects.append(o);
            top += 2000;
        }
        // The labels stand 2000 apart, so the four of them need a height of 8000; the band grows
        // with the table of faces.
        form.bands[1].height = top;
        ReportData data = goods(1);
        ReportContext context;
        const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
        // Written directly and not through print(), because the test needs the path of the file
        // afterwards.
        QVERIFY(ReportPdf::write(form, data, context, path).ok);
        QProcess fonts;
        // pdffonts is an outside program that must be found on the path; if it can't be started,
        // waiting for it fails and so does the test. It lists the fonts a PDF uses, which the page
        // text alone can't show.
        fonts.start(QStringLiteral("pdffonts"), {path});
        QVERIFY(fonts.waitForFinished(60000));
        const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
        for (const auto& [face, embedded] : faces)
            QVERIFY2(list.contains(embedded), qPrintable(face + QStringLiteral(" -> ") + list));
    }

    void namesOfThePrintReachExpressions()
    {
        ReportForm form = listForm({QStringLiteral("name")});
        form.objects.append(text(0, 0, 300, QStringLiteral("title + \" / \" + subtitle"), 40000));
        // The new text takes 40000 from the left edge, so the title moves to its right and the two
        // don't overlap.
        form.objects[0].left = 42000;
        form.objects.append(
            text(2, 0, 300, QStringLiteral("DTOC(DATE()) + \" \" + uuid + \" № \" + document.docnum"), 45000));
        ReportContext context;
        // Expressions reach these values by plain name, while the record below is addressed with
        // its name and a dot, as in document.docnum.
        context.setVariable(QStringLiteral("title"), Value(QStringLiteral("Накладная")));
        context.setVariable(QStringLiteral("subtitle"), Value(QStringLiteral("за март")));
        context.setVariable(QStringLiteral("uuid"), Value(QStringLiteral("41424344454647484950")));
        context.setRecord(QStringLiteral("document"), {{QStringLiteral("docnum"), Value(QStringLiteral("17"))}});
        ReportData data = goods(1);
        const Printed printed = print(form, data, &context);
        const QString page = printed.all();
        QVERIFY2(page.contains(QStringLiteral("Накладная / за март")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("41424344454647484950 № 17")), qPrintable(page));
        // Only day and month are compared, so the check holds whether DTOC writes the year with
        // two digits or four.
        QVERIFY2(page.contains(QDate::currentDate().toString(QStringLiteral("dd.MM."))), qPrintable(page));
    }

    void productsFormPrintsItsTable()
    {
        SKIP_OR_FAIL_WITHOUT_FIXTURES();
        QString error;
        const auto form = FrxReader::read(TestFixtures::path(QStringLiteral("frx/products.frx")), &error);
        QVERIFY2(form, qPrintable(error));
        DbfTable table;
        QVERIFY2(table.open(TestFixtures::path(QStringLiteral("frx/products.dbf"))), qPrintable(table.errorString()));
        ReportData data = ReportData::fromDbf(table);
        // The alias comes from the file name, and expressions that name the table rely on it.
        QCOMPARE(data.alias(), QStringLiteral("products"));
        const Printed printed = print(*form, data);
        QVERIFY2(printed.result.ok, qPrintable(printed.result.error));
        const QString all = printed.all();
        const qsizetype rows = data.size();
        // With an empty table the comparisons below would be 0 against 0 and would prove nothing.
        QVERIFY(rows > 0);
        QCOMPARE(occurrences(all, QStringLiteral("Product Name")), int(rows));
        // Printing walks through the rows, so the data must go back to the first one before a
        // field is read. The empty alias asks for the data's own field, and the value is trimmed
        // because DBF text is padded with spaces.
        data.setRow(0);
        const QString firstName = data.field(QString(), QStringLiteral("prod_name"))->toText().trimmed();
        QVERIFY2(all.contains(firstName), qPrintable(firstName));
        // The bar codes call an object we do not have: a marker in each, told once each.
        QCOMPARE(occurrences(all, QStringLiteral("#Ошибка")), int(rows) * 3);
        QCOMPARE(printed.result.problems.size(), 3);
        // A detail band over two inches tall: a handful of products a page.
        QVERIFY(printed.pages.size() >= int(rows) / 5);
    }

    void labelFormPrintsThreeAcross()
    {
        SKIP_OR_FAIL_WITHOUT_FIXTURES();
        QString error;
        const auto form = FrxReader::read(TestFixtures::path(QStringLiteral("frx/label.frx")), &error);
        QVERIFY2(form, qPrintable(error));
        // The labels use rows built here under the alias "products" and not the table file, so the
        // texts to look for are known in advance.
        ReportData data(QStringLiteral("products"),
                        {QStringLiteral("product_id"), QStringLiteral("prod_name"), QStringLiteral("prod_ean")});
        for (int i = 1; i <= 7; ++i)
            data.append(i,
                        {Value(QStringLiteral("ID%1").arg(i)), Value(QStringLiteral("Label %1").arg(i)),
                         Value(QStringLiteral("4006381333931"))});
        const Printed printed = print(*form, data);
        QVERIFY(printed.result.ok);
        QCOMPARE(printed.pages.size(), 1);
        // Labels 1, 2 and 3 side by side on one line of text.
        const QStringList lines = printed.all().split('\n');
        // Finds the first line that holds label 1. Seven labels three across give rows of 3, 3 and
        // 1, so label 4 must begin the next row, and label 7 shows that a row which isn't full
        // prints too.
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [](const QString& l) { return l.contains(QStringLiteral("Label 1")); });
        QVERIFY(row != lines.end());
        QVERIFY2(row->contains(QStringLiteral("Label 2")) && row->contains(QStringLiteral("Label 3")),
                 qPrintable(*row));
        QVERIFY(!row->contains(QStringLiteral("Label 4")));
        QVERIFY(printed.all().contains(QStringLiteral("Label 7")));
    }
};

// Drawing text into a PDF needs Qt's fonts, so this test runs with a GUI application and not with
// the core one alone.
QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
