// Export of a list to Excel and HTML, read back: the workbook with openpyxl (values, bold
// centred captions, borders, widths, the SUM formula and its cached value, row order), the
// page with Python's HTML parser in Windows-1251 (cells, alignment, hostile names shown as
// typed); the file names and folders, a failed export leaving the old file, the messages.
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "engine/table.h"
#include "reports/excelexport.h"
#include "reports/exportpaths.h"
#include "reports/htmlexport.h"
#include "reports/listexport.h"
#include "support/testdatabase.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Debian's own Python, which has openpyxl.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Opens the workbook twice, because openpyxl gives either a cell's formula or, with data_only, the
// value stored beside it, but not both. Dates are turned into ISO text since JSON has no date
// type. Rows and columns in the output count from 0, so the sheet's row 1 is index 0 in the
// checks.
const char* kReadWorkbook = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
cached = openpyxl.load_workbook(sys.argv[1], data_only=True).active
ws = book.active
cells = [[c.value if not hasattr(c.value, 'isoformat') else c.value.isoformat() for c in row] for row in ws.iter_rows()]
print(json.dumps({
  'cells': cells,
  'cached': [[c.value if not hasattr(c.value, 'isoformat') else c.value.isoformat() for c in row] for row in cached.iter_rows()],
  'bold': [[bool(c.font.b) for c in row] for row in ws.iter_rows()],
  'size': [[c.font.sz for c in row] for row in ws.iter_rows()],
  'centred': [c.alignment.horizontal == 'center' for c in ws[1]],
  'borders': [[c.border.left.style == 'thin' and c.border.bottom.style == 'thin' for c in row] for row in ws.iter_rows()],
  'widths': [ws.column_dimensions[openpyxl.utils.get_column_letter(i + 1)].width for i in range(ws.max_column)],
}))
)";

// Collects the text of each cell under its row. Text outside a cell or the title is ignored. The
// parser resolves character references, so escaped names arrive as they would be shown. A filler
// for an empty cell would look like ordinary text after that, so those cells are counted in the
// raw bytes instead.
const char* kReadPage = R"(
import json, sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.title, self.meta, self.widths = [], None, '', [], []
        self.intitle = False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'tr': self.rows.append([])
        elif tag == 'td':
            self.cell = {'text': '', 'align': a.get('align', '')}
            if 'width' in a: self.widths.append(a['width'])
        elif tag == 'title': self.intitle = True
        elif tag == 'meta': self.meta.append(a)
    def handle_endtag(self, tag):
        if tag == 'td': self.rows[-1].append(self.cell); self.cell = None
        elif tag == 'title': self.intitle = False
    def handle_data(self, data):
        if self.cell is not None: self.cell['text'] += data
        elif self.intitle: self.title += data
raw = open(sys.argv[1], 'rb').read()
page = Page()
page.feed(raw.decode('cp1251'))
print(json.dumps({'rows': page.rows, 'title': page.title, 'meta': page.meta, 'widths': page.widths,
                  'nbsp': raw.count(b'<td>&nbsp</td>')}))
)";

// Runs a script with the file as its argument and parses the JSON it prints. A script that fails
// or takes over a minute has its error output logged and gives an empty object, which the callers
// notice through isEmpty or through missing rows.
QJsonObject readBack(const char* script, const QString& file)
{
    QProcess python;
    python.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(script), file});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Leaves the column's display order unset; sheet() fills it in where a test needs an order other
// than that of the list.
ListSheet::Column column(const QString& source, const QString& header, int width, const QString& tag = {},
                         const QString& mask = {})
{
    ListSheet::Column c;
    c.source = source;
    c.header = header;
    c.width = width;
    c.tag = tag;
    c.inputMask = mask;
    return c;
}

}   // namespace

// The slots share one folder, one recording user interface and one log of opened files. Those that
// use the work areas close them and detach the database before their local test database goes out
// of scope.
class TestListExport : public QObject {
    Q_OBJECT

private:
    // One folder serves all slots and both backends, so a later data row writes over the file of
    // an earlier one.
    QTemporaryDir m_dir;
    // Registered by address as the current interface, so it has to live until cleanupTestCase
    // takes it out again.
    ScriptedInterface m_ui;
    QStringList m_opened;

    // Invoices in an order that differs from their dates: 3, 1, 2; one hostile name.
    static void fill(Table& table)
    {
        const struct {
            const char* docid;
            int day;
            const char* name;
            const char* total;
        } rows[] = {
            {"D1", 3, "<script>alert(1)</script>", "10.25"},
            {"D2", 1, "Ёлка & Ко \"Север\"", "200.00"},
            {"D3", 2, "", "0.75"},
        };
        // The number is ten times the day, giving 30, 10 and 20, so a row can be told by its
        // number alone. The totals add up to 211.00. A failed check here only leaves this helper;
        // the calling slot runs on.
        for (const auto& row : rows) {
            QVERIFY(table.append({{QStringLiteral("docid"), Value(QString::fromUtf8(row.docid))},
                                  {QStringLiteral("number"), Value(row.day * 10)},
                                  {QStringLiteral("date"), Value(QDate(2024, 5, row.day))},
                                  {QStringLiteral("name"), Value(QString::fromUtf8(row.name))},
                                  {QStringLiteral("total"), Value::number(QString::fromUtf8(row.total))}}));
        }
    }

    // The sheet keeps just a pointer to the table, so the table must stay open for as long as the
    // sheet is used.
    static ListSheet sheet(Table* table)
    {
        ListSheet s;
        s.table = table;
        s.caption = QStringLiteral("Список накладных");
        s.summary = QStringLiteral("total");
        // The name is shown first though it is the grid's third column.
        s.columns = {column("date", "Дата", 70, "DATE"), column("number", "Номер", 56, {}, "9999"),
                     column("name", "Клиент ☺", 210), column("total", "Сумма", 84, {}, "@Z 999 999.99")};
        s.columns[0].order = 2;
        s.columns[1].order = 3;
        s.columns[2].order = 1;
        s.columns[3].order = 4;
        return s;
    }

private Q_SLOTS:
    // The opener is replaced so that no real program starts. It reports 31 for file names with a
    // certain word and 42 for others; the commands test shows that the first leads to an error
    // message and the second does not.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kPython), "Debian's python3 is needed to read the files back");
        UserInterface::setCurrent(&m_ui);
        ListExport::setOpener([this](const QString& file, bool print) {
            m_opened.append((print ? QStringLiteral("print ") : QString()) + file);
            return file.contains(QStringLiteral("Неоткрываемый")) ? 31 : 42;
        });
    }

    void cleanupTestCase()
    {
        // The opener holds this object's address and the interface points to a member, so both are
        // withdrawn before the object is destroyed.
        ListExport::setOpener({});
        UserInterface::setCurrent(nullptr);
    }

    void workbook_data() { TestServer::addBackendRows(); }

    void workbook()
    {
        OPEN_TEST_DATABASE(test);
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(&test.db());
        Table* table = areas.open(QStringLiteral("Invoice"));
        QVERIFY(table);
        fill(*table);
        const ListSheet list = sheet(table);

        // Sorted by a column's index, descending: the rows follow it.
        QVERIFY(table->setOrder(QStringLiteral("DATE"), true));
        QVERIFY(table->goTop());
        const QString sorted = m_dir.filePath(QStringLiteral("sorted.xlsx"));
        QString error;
        QVERIFY2(ExcelExport::write(list, sorted, &error), qPrintable(error));
        QJsonObject book = readBack(kReadWorkbook, sorted);
        QVERIFY(!book.isEmpty());
        const QJsonArray cells = book["cells"].toArray();
        QCOMPARE(cells.size(), 5);   // captions, three rows, the sums
        QCOMPARE(cells[0].toArray().toVariantList(), QVariantList({"Клиент ☺", "Дата", "Номер", "Сумма"}));
        QCOMPARE(cells[1].toArray()[0].toString(), QStringLiteral("<script>alert(1)</script>"));
        QCOMPARE(cells[1].toArray()[1].toString(), QStringLiteral("2024-05-03T00:00:00"));
        QCOMPARE(cells[2].toArray()[2].toDouble(), 20.0);
        QCOMPARE(cells[3].toArray()[0].toString(), QStringLiteral("Ёлка & Ко \"Север\""));
        // Captions take row 1 and the data rows 2 to 4, and the total is the fourth column, hence
        // D2:D4. The stored value 10.25 + 0.75 + 200.00 = 211 is checked too, since a reader that
        // does not calculate shows that one.
        QCOMPARE(cells[4].toArray()[3].toString(), QStringLiteral("=SUM(D2:D4)"));
        QCOMPARE(book["cached"].toArray()[4].toArray()[3].toDouble(), 211.0);
        QVERIFY(cells[4].toArray()[0].isNull());
        for (int c = 0; c < 4; ++c) {
            QVERIFY(book["bold"].toArray()[0].toArray()[c].toBool());
            QVERIFY(!book["bold"].toArray()[1].toArray()[c].toBool());
            QVERIFY(book["bold"].toArray()[4].toArray()[c].toBool());
            QVERIFY(book["centred"].toArray()[c].toBool());
            // Rows 0 to 3 are the captions and the three records. The sums row is left out of the
            // loop because it has no borders.
            for (int r = 0; r < 4; ++r) {
                QVERIFY(book["borders"].toArray()[r].toArray()[c].toBool());
                QCOMPARE(book["size"].toArray()[r].toArray()[c].toDouble(), 9.0);
            }
            QVERIFY(!book["borders"].toArray()[4].toArray()[c].toBool());   // the sums stand outside
        }
        // Widths are the grid's pixels over 7 (the reader adds the cell padding it reports).
        const QJsonArray widths = book["widths"].toArray();
        // The name column is 210 pixels wide and 210 / 7 = 30; the date column has 70 / 7 = 10.
        // The reader reports about 0.71 more in each case.
        QVERIFY2(qAbs(widths[0].toDouble() - 30.0 - 0.71) < 0.1, qPrintable(QString::number(widths[0].toDouble())));
        QVERIFY(qAbs(widths[1].toDouble() - 10.0 - 0.71) < 0.1);

        // An order that no column sorts by: the table's own order.
        QVERIFY(table->setOrder(QStringLiteral("DOCID"), true));
        // The table is left on row 2 before the export. The checks after it require the same row
        // and the same order, because the export walks the table that the user is looking at.
        QVERIFY(table->goTo(2));
        const QString natural = m_dir.filePath(QStringLiteral("natural.xlsx"));
        QVERIFY2(ExcelExport::write(list, natural, &error), qPrintable(error));
        book = readBack(kReadWorkbook, natural);
        QStringList dates;
        for (int r = 1; r <= 3; ++r)
            dates.append(book["cells"].toArray()[r].toArray()[1].toString().left(10));
        QCOMPARE(dates, QStringList({"2024-05-03", "2024-05-01", "2024-05-02"}));
        QCOMPARE(table->recNo(), qint64(2));
        QCOMPARE(table->order(), QStringLiteral("DOCID"));

        // A failing export leaves the file that was there.
        ListSheet broken = list;
        // The condition names a field that the table lacks, so the export fails although the
        // target path is writable.
        broken.forCondition = QStringLiteral("nosuchfield > 1");
        // The lambda closes the file on return, so the old contents are in memory and the test
        // holds no handle while the export tries to write.
        const QByteArray before = [&] {
            QFile f(natural);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!ExcelExport::write(broken, natural, &error));
        QFile after(natural);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        // The work areas are a single shared object that outlives this slot, while the database is
        // local. Closing the tables and then clearing the pointer keeps the next data row from
        // meeting a database that is gone.
        areas.closeAll();
        areas.setDatabase(nullptr);
    }

    void page_data() { TestServer::addBackendRows(); }

    void page()
    {
        OPEN_TEST_DATABASE(test);
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(&test.db());
        Table* table = areas.open(QStringLiteral("Invoice"));
        QVERIFY(table);
        fill(*table);
        // Starts from the last row, so that a page with all three records proves the export begins
        // at the top by itself, and the later check proves that it comes back.
        QVERIFY(table->goTo(3));
        ListSheet list = sheet(table);
        list.caption = QStringLiteral("Клиенты <b>&</b>");
        const QString path = m_dir.filePath(QStringLiteral("page.htm"));
        QString error;
        QList<double> shares;
        // The callback receives the share of rows done after each row: a third, two thirds, then
        // 1.
        QVERIFY2(HtmlExport::write(list, path, &error, [&](double share) { shares.append(share); }), qPrintable(error));
        QCOMPARE(shares, QList<double>({1.0 / 3, 2.0 / 3, 1.0}));
        QCOMPARE(table->recNo(), qint64(3));   // back on its row
        const QJsonObject page = readBack(kReadPage, path);
        QVERIFY(!page.isEmpty());
        QCOMPARE(page["title"].toString(), QStringLiteral("Клиенты <b>&</b>"));
        const QJsonArray rows = page["rows"].toArray();
        QCOMPARE(rows.size(), 4);
        // The grid's own order of columns here, not the display order.
        QStringList captions;
        for (const QJsonValue& cell : rows[0].toArray())
            captions.append(cell.toObject()["text"].toString());
        QCOMPARE(captions, QStringList({"Дата", "Номер", "Клиент ☺", "Сумма"}));
        // The grid widths 70, 56, 210 and 84 add up to 420. Their shares are 16.7, 13.3, 50 and 20
        // percent, rounded to whole numbers.
        QCOMPARE(page["widths"].toArray().toVariantList(), QVariantList({"17%", "13%", "50%", "20%"}));
        const QJsonArray first = rows[1].toArray();
        // No order was set, so the first data row is D1 of 3 May. Dates are written day first and
        // carry no alignment, while numbers go to the right and use a decimal comma.
        QCOMPARE(first[0].toObject()["text"].toString(), QStringLiteral("03.05.2024"));
        QCOMPARE(first[0].toObject()["align"].toString(), QString());
        QCOMPARE(first[1].toObject()["align"].toString(), QStringLiteral("right"));
        QCOMPARE(first[2].toObject()["text"].toString(), QStringLiteral("<script>alert(1)</script>"));
        QCOMPARE(first[3].toObject()["text"].toString(), QStringLiteral("10,25"));
        QCOMPARE(first[3].toObject()["align"].toString(), QStringLiteral("right"));
        QCOMPARE(rows[2].toArray()[2].toObject()["text"].toString(), QStringLiteral("Ёлка & Ко \"Север\""));
        QCOMPARE(page["nbsp"].toInt(), 1);   // the empty name
        // The content is written without quotes around the whole value, and such a value ends at
        // the first space. The parser therefore sees one word, while the raw bytes checked below
        // hold the rest too.
        QCOMPARE(page["meta"].toArray()[1].toObject()["content"].toString(), QStringLiteral("Ambar"));

        // The raw bytes: escaped data, a character Windows-1251 lacks as a reference.
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QVERIFY(bytes.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        // The smiling face is U+263A, which is 9786 in decimal; Windows-1251 has no byte for it.
        QVERIFY(bytes.contains("&#9786;"));
        QVERIFY(bytes.contains("<td width= 17% ><b>"));
        QVERIFY(bytes.contains("<meta name=\"GENERATOR\" content=Ambar - \"My\">"));
        QVERIFY(!bytes.contains("<script>"));

        // A failed export keeps the old page.
        list.forCondition = QStringLiteral("name");   // not logical
        QVERIFY(!HtmlExport::write(list, path, &error));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);
        areas.closeAll();
        areas.setDatabase(nullptr);
    }

    // The rows as the exports read them: deleted ones left out, the for condition, a tag's
    // own filter, equal keys in record order (reversed with a descending tag), an order no
    // column sorts by, and memo texts cut for Excel only.
    void rowsRead_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("excel");
        QTest::addColumn<QStringList>("html");
        // Records 2 and 5 share 1 May, records 1 and 4 share 2 May, so DATE gives П1, П2, В1, В3,
        // and descending reverses the ties as well. "total > 1" drops П1 at exactly 1.00 and В3 at
        // 0.50. The two lists differ in the last case only: Excel falls back to record order,
        // while the page follows the table's descending DOCID order.
        const struct {
            const char* name;
            const char* tag;
            bool descending;
            const char* condition;
            QStringList excel;
            QStringList html;
        } cases[] = {
            {"date", "DATE", false, "", {"П1", "П2", "В1", "В3"}, {"П1", "П2", "В1", "В3"}},
            {"date descending", "DATE", true, "", {"В3", "В1", "П2", "П1"}, {"В3", "В1", "П2", "П1"}},
            {"for condition", "DATE", false, "total > 1", {"П2", "В1"}, {"П2", "В1"}},
            {"filtered tag", "BIG", false, "", {"П2", "В1"}, {"П2", "В1"}},
            {"no column's order", "DOCID", true, "", {"В1", "П1", "В3", "П2"}, {"П2", "В3", "П1", "В1"}},
        };
        // Each case runs on both backends, so ties and filters have to come out alike in SQLite
        // and PostgreSQL.
        for (const char* backend : {"sqlite", "postgres"}) {
            for (const auto& c : cases) {
                QTest::addRow("%s %s", backend, c.name)
                    << QString::fromLatin1(backend) << QString::fromLatin1(c.tag) << c.descending
                    << QString::fromLatin1(c.condition) << c.excel << c.html;
            }
        }
    }

    void rowsRead()
    {
        QFETCH(QString, tag);
        QFETCH(bool, descending);
        QFETCH(QString, condition);
        QFETCH(QStringList, excel);
        QFETCH(QStringList, html);
        OPEN_TEST_DATABASE(test);
        // The tag list is passed to the rebuild as a whole, so the existing tags are fetched first
        // and BIG is added to them. BIG sorts by date and holds only rows with a total of 3 or
        // more.
        QList<IndexDefinition> tags = test.db().tags(QStringLiteral("Invoice"));
        tags.append(IndexDefinition(QStringLiteral("BIG"), QStringLiteral("DTOS(date)"), QStringLiteral("total >= 3")));
        QVERIFY2(test.db().rebuildIndexes(QStringLiteral("Invoice"), tags), qPrintable(test.db().lastError()));
        Table table(test.db(), QStringLiteral("Invoice"));
        const struct {
            const char* docid;
            int day;
            const char* name;
            const char* total;
        } rows[] = {{"D1", 2, "В1", "5.00"},
                    {"D2", 1, "П1", "1.00"},
                    {"D3", 2, "В2", "7.00"},
                    {"D4", 2, "В3", "0.50"},
                    {"D5", 1, "П2", "3.00"}};
        // 150 characters in two letters: a cut at 100 leaves 60 of the first and 40 of the second,
        // so a text cut elsewhere or from the wrong end does not match.
        const QString memo = QString(60, QChar(u'я')) + QString(90, QChar(u'ж'));
        for (const auto& row : rows) {
            QVERIFY(table.append({{QStringLiteral("docid"), Value(QString::fromUtf8(row.docid))},
                                  {QStringLiteral("date"), Value(QDate(2024, 5, row.day))},
                                  {QStringLiteral("name"), Value(QString::fromUtf8(row.name))},
                                  {QStringLiteral("total"), Value::number(QString::fromUtf8(row.total))},
                                  {QStringLiteral("note"), Value::memo(memo)}}));
        }
        // Record 3 is В2 with a total of 7.00. It would pass each condition and filter used here,
        // so its absence from the results is due to the deletion alone.
        QVERIFY(table.goTo(3));
        QVERIFY(table.markDeleted());
        QVERIFY(table.setOrder(tag, descending));
        // Record 4 has a total of 0.50 and lies outside the BIG filter and the for condition. The
        // export must return to it even when it is not among the exported rows.
        QVERIFY(table.goTo(4));

        ListSheet list;
        list.table = &table;
        list.caption = QStringLiteral("Накладные");
        list.summary = QStringLiteral("total");
        list.forCondition = condition;
        // The date column takes the tag under test, so that the export finds a column that sorts
        // by it. For DOCID the tag is cleared again below, which makes the case of an order
        // without a column.
        list.columns = {column("name", "Клиент", 100), column("date", "Дата", 70, tag),
                        column("total", "Сумма", 84, {}, "@Z 999.99"), column("note", "Примечание", 200)};
        if (tag == QStringLiteral("DOCID"))
            list.columns[1].tag.clear();
        // The expected sum is built from the names expected in the workbook. For "total > 1" that
        // is 5.00 + 3.00 = 8.00, so rows left out of the sheet must be left out of its sum.
        double sum = 0;
        for (const auto& row : rows) {
            if (excel.contains(QString::fromUtf8(row.name)))
                sum += QString::fromLatin1(row.total).toDouble();
        }

        const QString workbook = m_dir.filePath(QStringLiteral("rows.xlsx"));
        QString error;
        QVERIFY2(ExcelExport::write(list, workbook, &error), qPrintable(error));
        QCOMPARE(table.recNo(), qint64(4));
        QCOMPARE(table.order(), tag);
        const QJsonObject book = readBack(kReadWorkbook, workbook);
        const QJsonArray cells = book["cells"].toArray();
        // Two rows more than the data: the captions above and the sums below.
        QCOMPARE(cells.size(), excel.size() + 2);
        QStringList names;
        for (qsizetype r = 1; r <= excel.size(); ++r) {
            names.append(cells[r].toArray()[0].toString());
            QCOMPARE(cells[r].toArray()[3].toString(), memo.left(100));
        }
        QCOMPARE(names, excel);
        // Row 0 holds the captions, so the sums stand at the number of data rows plus 1. The total
        // is the third column here.
        QCOMPARE(book["cached"].toArray()[excel.size() + 1].toArray()[2].toDouble(), sum);

        const QString path = m_dir.filePath(QStringLiteral("rows.htm"));
        QVERIFY2(HtmlExport::write(list, path, &error), qPrintable(error));
        QCOMPARE(table.recNo(), qint64(4));
        const QJsonArray page = readBack(kReadPage, path)["rows"].toArray();
        // The page has the captions but no sums row, so one more than the data.
        QCOMPARE(page.size(), html.size() + 1);
        // The list is used again for the page; without clearing it the workbook's names would
        // stand in front.
        names.clear();
        for (qsizetype r = 1; r <= html.size(); ++r) {
            names.append(page[r].toArray()[0].toObject()["text"].toString());
            QCOMPARE(page[r].toArray()[3].toObject()["text"].toString(), memo);
        }
        QCOMPARE(names, html);
    }

    // A caption becomes a file name under different rules. For Excel a point turns into a space;
    // for HTML the text from the point on is dropped as if it were an extension. If nothing usable
    // is left, as with the parent folders in HTML, the name is "Список". Quotes become
    // apostrophes, slashes become spaces, a Windows device name gets an underscore in front, and
    // long names stop at 120 characters before the extension.
    void names_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("excel");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Список клиентов"
                               << "Список клиентов.xlsx"
                               << "Список клиентов.HTM";
        QTest::newRow("a point") << "Остатки на 01.05"
                                 << "Остатки на 01 05.xlsx"
                                 << "Остатки на 01.HTM";
        QTest::newRow("quotes") << "ООО \"Север\""
                                << "ООО 'Север'.xlsx"
                                << "ООО 'Север'.HTM";
        QTest::newRow("parent folders") << "../../etc/passwd"
                                        << "etc passwd.xlsx"
                                        << "Список.HTM";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a b c.xlsx"
                                    << "a b c.HTM";
        QTest::newRow("a device") << "CON"
                                  << "_CON.xlsx"
                                  << "_CON.HTM";
        QTest::newRow("empty") << ""
                               << "Список.xlsx"
                               << "Список.HTM";
        QTest::newRow("long") << QString(300, 'x') << QString(120, 'x') + ".xlsx" << QString(120, 'x') + ".HTM";
    }

    void names()
    {
        QFETCH(QString, caption);
        QFETCH(QString, excel);
        QFETCH(QString, html);
        QCOMPARE(ExportPaths::excelName(caption), excel);
        QCOMPARE(ExportPaths::htmlName(caption), html);
        const QString base = m_dir.filePath(QStringLiteral("firm"));
        // Whatever the caption holds, the file must lie directly in one of the two export folders.
        // A caption with "../" that got through would give another absolute path.
        for (const QString& path : {ExportPaths::excelPath(caption, base), ExportPaths::htmlPath(caption, base)}) {
            const QFileInfo info(path);
            QVERIFY2(info.absolutePath() == QDir(base).filePath(QStringLiteral("Export/Excel"))
                         || info.absolutePath() == QDir(base).filePath(QStringLiteral("Export/Html")),
                     qPrintable(path));
            // The test never makes these folders, so asking for a path has to create them.
            QVERIFY(QFileInfo(info.absolutePath()).isDir());
        }
    }

    void columnNames()
    {
        // A run of spaces and punctuation gives one underscore: " (" and ".) " each become a
        // single one, and the closing point leaves one at the end.
        QCOMPARE(ExcelExport::columnName(QStringLiteral("Цена (руб.) за ед.")), QStringLiteral("Цена_руб_за_ед_"));
    }

    // The Service menu's exports: the file in its folder, opened; the message when no
    // program opens the workbook.
    void commands()
    {
        // Opens SQLite directly, as this slot has no data rows to name a backend.
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(&test.db());
        Table* table = areas.open(QStringLiteral("Invoice"));
        QVERIFY(table);
        fill(*table);
        ListSheet list = sheet(table);
        const QString base = m_dir.filePath(QStringLiteral("service"));
        // Both the log and the messages are shared with other slots. The log is emptied, and the
        // messages are counted so that only new ones matter.
        m_opened.clear();
        const qsizetype before = m_ui.messages().size();
        const QString workbook = ListExport::toExcel(list, base);
        QCOMPARE(workbook, QDir(base).filePath(QStringLiteral("Export/Excel/Список накладных.xlsx")));
        // With 2 as the second argument the page is sent to the opener for printing, which the
        // "print " entry in the log shows. The workbook before it was merely opened.
        const QString page = ListExport::toHtml(list, 2, base);
        QCOMPARE(page, QDir(base).filePath(QStringLiteral("Export/Html/Список накладных.HTM")));
        QCOMPARE(m_opened, QStringList({workbook, QStringLiteral("print ") + page}));
        QCOMPARE(m_ui.messages().size(), before);

        list.caption = QStringLiteral("Неоткрываемый");
        QVERIFY(!ListExport::toExcel(list, base).isEmpty());
        QCOMPARE(m_ui.messages().size(), before + 1);
        QCOMPARE(m_ui.messages().back().text, QStringLiteral("Ошибка # 31 при загрузке документа"));
        QCOMPARE(m_ui.messages().back().code, 48);
        QCOMPARE(m_ui.messages().back().title, QStringLiteral("Экспорт в Excel"));
        // The same closing order as in the slots above: tables first, then the pointer to the
        // local database.
        areas.closeAll();
        areas.setDatabase(nullptr);
    }
};

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
