// The quick report of a list: the form file it writes (read back row by row with the DBF
// codec), its page orientation and the question for a list wider than the page, hidden
// and totalled columns, alignment and pictures, its preview as a PDF, and its files going.
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/dbftable.h"
#include "engine/table.h"
#include "reports/frxreader.h"
#include "reports/quickreport.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "support/testdatabase.h"
#include "support_reports.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTests;

namespace {

using Row = QHash<QString, Value>;

// The preview writes a PDF to read back.
class PdfPreview : public ReportDevices {
public:
    // Has to be set before the first preview. Each preview writes to this same path, so the text
    // read back is that of the latest one.
    QString pdf;
    // There is no init() in this test class to clear the list, so a test that compares it clears
    // it first.
    QStringList calls;
    bool preview(ReportRun& run) override
    {
        calls.append(QStringLiteral("preview"));
        QString error;
        return run.writePdf(pdf, &error);
    }
    bool design(const ReportRun::Request&) override
    {
        calls.append(QStringLiteral("design"));
        return true;
    }
};

// Builds a visible column without mask or format unless told otherwise. The width is in screen
// pixels, which the report converts with pixel2Frx.
ListSheet::Column column(const QString& source, const QString& header, int width, const QString& mask = {},
                         const QString& format = {}, bool visible = true)
{
    ListSheet::Column c;
    c.source = source;
    c.header = header;
    c.width = width;
    c.inputMask = mask;
    c.format = format;
    c.visible = visible;
    return c;
}

// Reads the form as a plain table, so the tests see the stored fields and not a reader's view of
// them. A file that cannot be opened gives an empty list, the same as a file without rows.
QList<Row> readRows(const QString& frx)
{
    DbfTable table;
    if (!table.open(frx))
        return {};
    QList<Row> rows;
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        const ValueList values = table.record(r);
        Row row;
        // Values come in the order of the fields, so the index pairs each with its name. Names are
        // stored in upper case, and the lookups below must be written that way.
        for (int i = 0; i < table.fieldCount(); ++i)
            row.insert(table.fields()[i].name.toUpper(), values[i]);
        rows.append(row);
    }
    return rows;
}

// A misspelt field name does not fail here: the hash hands back a default Value, and only the
// comparison with the expected number can show it.
double num(const Row& row, const char* name) { return row.value(QString::fromLatin1(name)).toDecimal().toDouble(); }
// Trimmed because character fields in a DBF are padded with spaces. Where trailing characters
// matter, the tests read the value directly instead.
QString txt(const Row& row, const char* name) { return row.value(QString::fromLatin1(name)).toText().trimmed(); }
bool flag(const Row& row, const char* name) { return row.value(QString::fromLatin1(name)).toBool(); }
// Joins the two codes that tell what a row is, so 9 and 1 become "9/1" and the order of a whole
// form can be compared as a list of strings.
QString kind(const Row& row) { return QStringLiteral("%1/%2").arg(num(row, "OBJTYPE")).arg(num(row, "OBJCODE")); }

}   // namespace

class TestQuickReport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedInterface m_ui;
    PdfPreview m_devices;
    // Created in initTestCase() and kept for the whole run, since the work areas and m_invoice go
    // on using it until cleanupTestCase().
    std::unique_ptr<TestDatabase> m_test;
    // Belongs to the work areas and is valid until they are closed.
    Table* m_invoice = nullptr;

    // `summary` names the field to be totalled; left empty, no total is asked for. All sheets
    // share the one Invoice table.
    ListSheet sheet(const QList<ListSheet::Column>& columns, const QString& summary = {}) const
    {
        ListSheet s;
        s.table = m_invoice;
        s.caption = QStringLiteral("Список накладных");
        s.columns = columns;
        s.summary = summary;
        return s;
    }

    // Creates the report in the test folder and reads its rows back.
    QList<Row> created(QuickReport& report, const ListSheet& list)
    {
        // The report is passed by reference because the caller goes on to examine it, and because
        // its files are removed when it is destroyed: they must be read while it is still alive.
        report.folder = m_dir.path();
        // Muting does not silence the question about a list that is too wide; orientation() sets
        // it through this helper and still expects that message.
        report.mute = true;
        // An empty list stands for a refused report, which orientation() checks for directly.
        if (!report.create(list))
            return {};
        return readRows(report.reportfile);
    }

private Q_SLOTS:
    void initTestCase()
    {
        UserInterface::setCurrent(&m_ui);
        ReportDevices::setCurrent(&m_devices);
        m_devices.pdf = m_dir.filePath(QStringLiteral("preview.pdf"));
        m_test = std::make_unique<TestDatabase>(QStringLiteral("sqlite"));
        QVERIFY2(m_test->isOpen(), qPrintable(m_test->error()));
        // The database must be attached before the table can be opened from it.
        WorkAreas::instance().setDatabase(&m_test->db());
        m_invoice = WorkAreas::instance().open(QStringLiteral("Invoice"));
        QVERIFY(m_invoice);
        // The totals come out as 100.50, 200.50 and 300.50, making 601.50 together;
        // previewAndRelease() looks for that sum in the printed text.
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(
                m_invoice->append({{QStringLiteral("docid"), Value(QStringLiteral("D%1").arg(i))},
                                   {QStringLiteral("number"), Value(i)},
                                   {QStringLiteral("date"), Value(QDate(2024, 3, i))},
                                   {QStringLiteral("name"), Value(QStringLiteral("Покупатель %1").arg(i))},
                                   {QStringLiteral("total"), Value::number(QStringLiteral("%1.50").arg(i * 100))}}));
        }
    }

    void cleanupTestCase()
    {
        // The areas are closed and let go of the database first; m_test itself is destroyed only
        // later, with this object.
        WorkAreas::instance().closeAll();
        WorkAreas::instance().setDatabase(nullptr);
        ReportDevices::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }

    void units_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("units");
        // The rows fit a factor of 10000/96 with the fraction dropped, not rounded: 747 pixels
        // give 77812.5 and are stored as 77812, 101.5 give 10572.9 and are stored as 10572.
        QTest::newRow("one pixel") << 1.0 << 104.0;
        QTest::newRow("portrait width") << 747.0 << 77812.0;
        QTest::newRow("landscape width") << 1082.0 << 112708.0;
        QTest::newRow("separator") << 101.5 << 10572.0;
    }

    void units()
    {
        QFETCH(double, pixels);
        QFETCH(double, units);
        QCOMPARE(QuickReport::pixel2Frx(pixels), units);
    }

    void orientation_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("answer");   // 0: no question expected
        QTest::addColumn<bool>("made");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("bandWidth");
        // Widths count 3 pixels after every column.
        QTest::newRow("700 portrait") << 347 << 347 << 0 << true << 0 << 72916.0;
        // Two columns of 397 with 3 added to each make 800. That is over the 747 of a portrait
        // page but within the 1082 of a landscape one, so the page turns without a question. The
        // band then takes the full 1082 pixels, 112708 units, whereas the 700 pixel list above
        // keeps its own width.
        QTest::newRow("800 landscape") << 397 << 397 << 0 << true << 1 << 112708.0;
        // Two columns of 597 make 1200, more than even the landscape page holds, so the user is
        // asked. Answer 6 goes on with the band held to the page width; answer 7 gives up the
        // report.
        QTest::newRow("1200 asked, yes") << 597 << 597 << 6 << true << 1 << 112708.0;
        QTest::newRow("1200 asked, no") << 597 << 597 << 7 << false << 0 << 0.0;
    }

    void orientation()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, answer);
        QFETCH(bool, made);
        QFETCH(int, orientation);
        QFETCH(double, bandWidth);
        const qsizetype before = m_ui.messages().size();
        // The answer has to be waiting beforehand, because the question is put and answered inside
        // create().
        if (answer)
            m_ui.answer(answer);
        QuickReport report;
        const QList<Row> rows =
            created(report, sheet({column("name", "Клиент", first), column("total", "Сумма", second)}));
        // Checked in both directions: one message when a question is due, and none at all when the
        // list fits.
        QCOMPARE(m_ui.messages().size() - before, answer ? 1 : 0);
        if (answer) {
            QCOMPARE(m_ui.messages().back().text, QuickReport::tooWideText());
            QCOMPARE(m_ui.messages().back().code, 308);
            QCOMPARE(m_ui.messages().back().title, QStringLiteral("Быстрый отчет"));
        }
        QCOMPARE(!rows.isEmpty(), made);
        // A refusal must leave no form file behind, not just an empty result.
        QCOMPARE(QFile::exists(report.reportfile), made);
        // A refused report has no rows, so the indexing below would run past the end of the list.
        if (!made)
            return;
        QCOMPARE(report.orientation, orientation);
        // The line breaks on both sides make this match a whole line of the printer settings, so
        // that a longer number beginning with the same digit cannot pass.
        QVERIFY(txt(rows[0], "EXPR").contains(QStringLiteral("\r\nORIENTATION=%1\r\n").arg(orientation)));
        QCOMPARE(num(rows[1], "WIDTH"), bandWidth);   // the title band
        // The second column starts past the first and its gap, cut off or not.
        QCOMPARE(num(rows[13], "HPOS"), QuickReport::pixel2Frx(first + 3));
    }

    // The rows in their order, for a list with a hidden column and a totalled one.
    void layout()
    {
        // The sheet has four columns, but docid is hidden and must leave no trace: no rows of its
        // own and no width.
        QuickReport report;
        const QList<Row> rows =
            created(report,
                    sheet({column("date", "Дата", 80), column("docid", "Код", 60, {}, {}, false),
                           column("name", "Клиент", 200), column("total", "Сумма", 90, "@Z 999 999.99")},
                          QStringLiteral("total")));
        QStringList kinds;
        for (const Row& row : rows)
            kinds.append(kind(row));
        // The checks below address rows by these positions: 0 to 8 are the header, the first four
        // bands, the title and the lines; 9 to 12 belong to the date, 13 to 16 to the name, 17 and
        // 18 to the total. The last column has no separator lines after it. The summary band and
        // its sum close the list because they depend on a totalled column.
        QCOMPARE(kinds, QStringList({"1/53", "9/0", "9/1", "9/4", "9/7", "5/0", "6/0", "6/0", "6/0",   //
                                     "5/0",  "8/0", "6/0", "6/0",                                      // date
                                     "5/0",  "8/0", "6/0", "6/0",                                      // name
                                     "5/0",  "8/0",                                                    // total
                                     "9/8",  "8/0"}));
        for (const Row& row : rows) {
            QCOMPARE(txt(row, "PLATFORM"), QStringLiteral("WINDOWS"));
            // Only the length is checked, as the identifiers themselves are not fixed.
            QCOMPARE(txt(row, "UNIQUEID").size(), 10);
        }
        QCOMPARE(num(rows[0], "RULER"), 3.0);
        QVERIFY(txt(rows[0], "EXPR").startsWith(QStringLiteral("DRIVER=WINSPOOL\r\nDEVICE=")));
        // Bands follow one another with the gap of 2000 under each; the page footer is flat.
        QCOMPARE(num(rows[4], "HEIGHT"), 0.0);
        const double titleHeight = num(rows[1], "HEIGHT");
        // The page header begins below the title band and its gap; the line above the captions
        // sits on this edge, and the lower one a header height further down.
        const double headerTop = titleHeight + 2000;
        QCOMPARE(num(rows[6], "VPOS"), headerTop);   // upper line
        QVERIFY(flag(rows[6], "TOP"));
        QCOMPARE(num(rows[7], "VPOS"), headerTop + num(rows[2], "HEIGHT"));   // lower line
        QVERIFY(flag(rows[7], "BOTTOM"));
        QCOMPARE(num(rows[7], "PENPAT"), 8.0);
        QCOMPARE(num(rows[7], "PENRED"), -1.0);
        // The title in the title band's bold 12.
        QCOMPARE(txt(rows[5], "EXPR"), QStringLiteral("\"Список накладных\""));
        QCOMPARE(num(rows[5], "FONTSIZE"), 12.0);
        QCOMPARE(num(rows[5], "FONTSTYLE"), 1.0);
        QCOMPARE(txt(rows[5], "FONTFACE"), QStringLiteral("Arial Narrow"));
        // The hidden column takes no width: the name starts after the date and its gap.
        QCOMPARE(txt(rows[13], "EXPR"), QStringLiteral("\"Клиент\""));
        // The date takes 80 pixels and its gap 3, so the name starts at 83. Had the hidden 60
        // pixel column been counted with its own gap, it would start at 146.
        QCOMPARE(num(rows[13], "HPOS"), QuickReport::pixel2Frx(83));
        // The separator runs through the middle of the 3 pixel gap: 80 + 1.5.
        QCOMPARE(num(rows[11], "HPOS"), QuickReport::pixel2Frx(81.5));   // the separator after the date
        // Alignment follows the field's type: the sum to the right, a date and a text left.
        QCOMPARE(num(rows[10], "OFFSET"), 0.0);
        QCOMPARE(num(rows[14], "OFFSET"), 0.0);
        QCOMPARE(num(rows[18], "OFFSET"), 1.0);
        // The form holds the picture as a quoted string expression, so the quotes are part of the
        // stored text although the column's mask has none.
        QCOMPARE(txt(rows[18], "PICTURE"), QStringLiteral("\"@Z 999 999.99\""));
        QVERIFY(flag(rows[18], "STRETCH"));
        QCOMPARE(num(rows[18], "PENRED"), 0.0);
        QCOMPARE(num(rows[18], "FILLRED"), -1.0);
        // One bold sum under the totalled column, reset at the end of the report.
        const Row& total = rows.back();
        QCOMPARE(txt(total, "EXPR"), QStringLiteral("total"));
        QCOMPARE(num(total, "TOTALTYPE"), 2.0);
        QCOMPARE(num(total, "RESETTOTAL"), 1.0);
        QCOMPARE(num(total, "FONTSTYLE"), 1.0);
        // The sum must share the place, width and picture of the field it adds up, so that the
        // figures stand in one line down the page.
        QCOMPARE(num(total, "HPOS"), num(rows[18], "HPOS"));
        QCOMPARE(num(total, "WIDTH"), num(rows[18], "WIDTH"));
        QCOMPARE(txt(total, "PICTURE"), txt(rows[18], "PICTURE"));
        // Four bands lie above the summary. The page footer has no height of its own but still
        // adds its gap, hence three heights and four times 2000.
        QCOMPARE(num(total, "VPOS"),
                 num(rows[1], "HEIGHT") + num(rows[2], "HEIGHT") + num(rows[3], "HEIGHT") + 4 * 2000);
        // The form is one the engine reads: five bands, the sum in the summary band.
        QString error;
        const auto form = FrxReader::read(report.reportfile, &error);
        QVERIFY2(form, qPrintable(error));
        QCOMPARE(form->bands.size(), 5);
        // The reader assigns each object to a band, so this shows that the sum's stored position
        // really falls inside the summary band and not in a neighbour.
        QCOMPARE(form->bands[form->objects.back().band].kind, ReportBand::Kind::Summary);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("picture");
        QTest::newRow("options and template in the mask") << ""
                                                          << "@Z 999 999.99"
                                                          << "@Z 999 999.99";
        // A bare format letter gets the "@" in front and a space before the template: "Z" and
        // "999" become "@Z 999". A mask that already carries its "@" options, as in the row above,
        // is kept as it is.
        QTest::newRow("format letter and template") << "Z"
                                                    << "999"
                                                    << "@Z 999";
        // No "@" may appear when there are no options, since the template would otherwise be read
        // as option letters.
        QTest::newRow("template alone") << ""
                                        << "999"
                                        << "999";
        QTest::newRow("options alone") << ""
                                       << "@Z"
                                       << "@Z";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "";
    }

    void pictures()
    {
        QFETCH(QString, format);
        QFETCH(QString, mask);
        QFETCH(QString, picture);
        QCOMPARE(ListSheet::pictureOf(format, mask), picture);
    }

    // The data environment only when asked; a table of the database has no cursor file.
    void dataEnvironment()
    {
        QuickReport report;
        report.usede = true;
        const QList<Row> rows = created(report, sheet({column("name", "Клиент", 200)}));
        // Without a table file the environment row is the last one; with a file, as below, a
        // cursor row follows it.
        QCOMPARE(kind(rows.back()), QStringLiteral("25/0"));
        QCOMPARE(txt(rows.back(), "NAME"), QStringLiteral("dataenvironment"));
        // Read without txt(), which would trim the closing carriage return. Lines here end in "\r"
        // alone, unlike the printer settings in the first row, which use "\r\n".
        QCOMPARE(rows.back().value("EXPR").toText(),
                 QStringLiteral("AutoCloseTables = .F.\rName = \"dataenvironment\"\r"));
        QuickReport free;
        free.usede = true;
        // The full path lies under the current folder and is expected back relative to it and in
        // lower case: "data/goods.dbf". The alias still comes from the sheet's table, not from
        // this file name.
        free.tablefile = QDir::current().filePath(QStringLiteral("Data/Goods.DBF"));
        const QList<Row> withCursor = created(free, sheet({column("name", "Клиент", 200)}));
        QCOMPARE(kind(withCursor.back()), QStringLiteral("26/0"));
        QCOMPARE(withCursor.back().value("EXPR").toText(),
                 QStringLiteral("CursorSource = data/goods.dbf\rAlias = \"invoice\"\rName = \"cursor1\" \r"));
    }

    // The preview shows the title, the captions, the rows and the sum; the files go with
    // the generator; without a table nothing is written.
    void previewAndRelease()
    {
        // Kept outside the block because the report that knows the name is gone by the time the
        // file is looked for.
        QString file;
        m_devices.calls.clear();
        {
            // The inner block ends the report's life at a known point: the file must exist up to
            // the closing brace and be gone after it, so show() has to be called inside.
            QuickReport report;
            report.folder = m_dir.path();
            report.mute = true;
            QVERIFY(report.create(sheet({column("name", "Клиент", 200), column("total", "Сумма", 90, "999 999.99")},
                                        QStringLiteral("total"))));
            file = report.reportfile;
            QVERIFY(QFile::exists(file));
            QVERIFY(report.show(QuickReport::Preview));
        }
        QCOMPARE(m_devices.calls, QStringList {QStringLiteral("preview")});
        QVERIFY(!QFile::exists(file));
        // A form is a pair of files. Cutting the last three letters keeps the dot, so "x.FRX"
        // turns into "x.FRT", the memo file that must go as well.
        QVERIFY(!QFile::exists(file.chopped(3) + QStringLiteral("FRT")));
        const QString text = pdfPages(m_devices.pdf).join('\f');
        // 601,50 is the sum of 100.50, 200.50 and 300.50. The amounts are printed with a decimal
        // comma even though the mask is written with a point.
        for (const char* shown : {"Список накладных", "Клиент", "Сумма", "Покупатель 2", "300,50", "601,50"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(text));

        const qsizetype before = m_ui.messages().size();
        QuickReport none;
        // A default sheet has no table set. create() must refuse it with a single message; this
        // report is not muted.
        QVERIFY(!none.create(ListSheet()));
        QCOMPARE(m_ui.messages().size(), before + 1);
        QCOMPARE(m_ui.messages().back().text, QStringLiteral("Ссылка на список не соответствует ожидаемому объекту"));
        QCOMPARE(m_ui.messages().back().code, 16);
    }
};

// Supplies main() for this test program; the moc output is included after the class because its
// Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestQuickReport)
#include "tst_quickreport.moc"
