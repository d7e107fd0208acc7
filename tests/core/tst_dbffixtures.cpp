// The DBF codec against files other programs wrote: the structure and values of their
// tables and report forms, edits saved into copies of them, malformed and cut files.
#include "core/datetimes.h"
#include "core/dbftable.h"
#include "support/testfixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QString fixture(const QString& relative) { return TestFixtures::path(relative); }

// Expected decimals are written as text so that a value such as 0.897088 does not pass through a
// double literal on its way into the comparison.
Value num(const char* text) { return Value::number(QString::fromLatin1(text)); }

// An unreadable file and an empty one both give an empty array. readSummary() relies on this and
// reports either as a failure.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies a fixture and its memo file into `dir` under the names given.
QString copyFixture(const QTemporaryDir& dir, const QString& table, const QString& memo, const QString& tableName,
                    const QString& memoName = QString())
{
    // QFile::copy does not overwrite and its result is not looked at here; a copy that did not
    // happen shows up when the caller opens the returned path.
    QFile::copy(fixture(table), dir.filePath(tableName));
    // QFile::copy carries over the permissions of the source, so a copy of a read-only fixture
    // would be read-only too and save() could not write to it.
    QFile::setPermissions(dir.filePath(tableName), QFile::ReadOwner | QFile::WriteOwner);
    // The memo name is given separately so that a test can make its letter case differ from the
    // table's, as in museum.dbf beside MUSEUM.FPT.
    if (!memo.isEmpty()) {
        QFile::copy(fixture(memo), dir.filePath(memoName));
        QFile::setPermissions(dir.filePath(memoName), QFile::ReadOwner | QFile::WriteOwner);
    }
    return dir.filePath(tableName);
}

// One column as the summary text describes it. The type is kept as text and is compared with the
// single type character that DbfField holds.
struct SummaryField {
    QString name;
    QString type;
    int length;
    int decimals;
};

// The "Records:", "Type:" and field lines of a *_summary.txt file.
bool readSummary(const QString& path, int* records, QString* type, QList<SummaryField>* fields)
{
    // Only missing text makes the function return false. If a heading line is absent, its capture
    // is empty, so the count becomes 0 or the type becomes an empty string, and the caller's
    // comparisons show it.
    const QString text = QString::fromUtf8(readFile(path));
    if (text.isEmpty())
        return false;
    *records = QRegularExpression(QStringLiteral("Records: (\\d+)")).match(text).captured(1).toInt();
    *type = QRegularExpression(QStringLiteral("Type: \\((\\w+)\\)")).match(text).captured(1);
    // Takes what follows the last rule of dashes, which leaves out the headings above it. A longer
    // rule works as well, because it also ends in six dashes and a line break.
    const QString table = text.section(QStringLiteral("------\n"), -1);
    for (const QString& line : table.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // Lines that do not split into exactly four parts are passed over. A line "NAME C 20 0"
        // would become {"NAME", "C", 20, 0}.
        if (parts.size() == 4)
            fields->append({parts[0], parts[1], parts[2].toInt(), parts[3].toInt()});
    }
    return true;
}

}   // namespace

// Fixtures are opened in place by the tests that read them, and the tests that call save() work on
// copies in a temporary directory. Damaged files come from two sources: the malformed folder,
// whose tables must still open, and byte arrays altered in memory, which must be refused.
class TestDbfFixtures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this once before the test functions and runs none of them if it fails or skips.
    void initTestCase() { SKIP_OR_FAIL_WITHOUT_FIXTURES(); }

    // Makes one row for each summary found, so a new fixture with a summary is tested without a
    // change here.
    void fixtureStructure_data()
    {
        QTest::addColumn<QString>("table");
        const QStringList summaries = QDir(fixture("dbf")).entryList({"*_summary.txt"});
        // Without a lower bound, a wrong path or an empty folder would leave few rows or none, and
        // the loss of coverage could go unnoticed.
        QVERIFY(summaries.size() >= 9);
        // The table name is derived from the summary name by cutting the suffix:
        // "dbase_30_summary.txt" gives "dbase_30.dbf". fixtureStructure() reverses this to find
        // the summary again.
        for (const QString& s : summaries)
            QTest::newRow(qPrintable(s)) << s.chopped(int(strlen("_summary.txt"))) + ".dbf";
    }
    void fixtureStructure()
    {
        QFETCH(QString, table);
        int records = 0;
        QString type;
        QList<SummaryField> expected;
        QVERIFY(
            readSummary(fixture("dbf/" + QString(table).replace(".dbf", "_summary.txt")), &records, &type, &expected));
        DbfTable t;
        QVERIFY2(t.open(fixture("dbf/" + table)), qPrintable(t.errorString()));
        // The version byte is printed as two lower-case hexadecimal digits, padded with a zero, to
        // match the summary: 0xF5 gives "f5" and 0x03 gives "03".
        QCOMPARE(QStringLiteral("%1").arg(t.version(), 2, 16, QChar('0')), type);
        QCOMPARE(t.recordCount(), qint64(records));
        // The summaries list this column, but the table does not report it among its fields. It
        // has to go before the counts are compared and before the two lists are walked by the same
        // index.
        expected.removeIf([](const SummaryField& f) { return f.name == "_NullFlags"; });
        // This must come before the loop: if the summary had more fields than the table,
        // t.fields()[i] would run past the end.
        QCOMPARE(t.fieldCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const DbfField& f = t.fields()[i];
            QCOMPARE(f.name, expected[i].name);
            QCOMPARE(QString(QChar(f.type)), expected[i].type);
            QCOMPARE(f.length, expected[i].length);
            // Text fields have no decimals (the summaries echo the stored byte), and the
            // dBase II summary says 0 where the file says 3 and holds "6.000".
            if (f.type != 'C' && t.version() != 0x02)
                QCOMPARE(f.decimals, expected[i].decimals);
        }
        // Every record is read once, and any message left in problem fails the test, so this
        // covers decoding of all the values as well as the structure.
        for (qint64 r = 0; r < t.recordCount(); ++r) {
            QString problem;
            t.record(r, &problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    // Record numbers count from zero. The expected column is a Value, so a row states the kind of
    // result too: memo text is built with Value::memo() and character text with a plain Value.
    void fixtureValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("expected");
        const QString desc0 = "Our Original assortment...a little taste of heaven for everyone.  Let us\r\n"
                              "select a special assortment of our chocolate and pastel favorites for you.\r\n"
                              "Each petit four is its own special hand decorated creation. Multi-layers of\r\n"
                              "moist cake with combinations of specialty fillings create memorable cake\r\n"
                              "confections. Varietes include; Luscious Lemon, Strawberry Hearts, White\r\n"
                              "Chocolate, Mocha Bean, Roasted Almond, Triple Chocolate, Chocolate Hazelnut,\r\n"
                              "Grand Orange, Plum Squares, Milk chocolate squares, and Raspberry Blanc.";
        const char* t83 = "dbase_83.dbf";
        QTest::newRow("83 id") << t83 << 0 << "ID" << Value(87);
        QTest::newRow("83 order") << t83 << 0 << "ORDER" << Value(87);
        QTest::newRow("83 code") << t83 << 0 << "CODE" << Value("1");
        QTest::newRow("83 name") << t83 << 0 << "NAME" << Value("Assorted Petits Fours");
        QTest::newRow("83 image") << t83 << 0 << "IMAGE" << Value("graphics/00000001/1.jpg");
        // The price is expected as a zero decimal and not as a null Value.
        QTest::newRow("83 price") << t83 << 0 << "PRICE" << Value(Decimal());
        QTest::newRow("83 desc memo") << t83 << 0 << "DESC" << Value::memo(desc0);
        QTest::newRow("83 weight") << t83 << 0 << "WEIGHT" << num("5.51");
        QTest::newRow("83 taxable") << t83 << 0 << "TAXABLE" << Value(true);
        QTest::newRow("83/9 code") << t83 << 9 << "CODE" << Value("AB01");
        QTest::newRow("83/9 price") << t83 << 9 << "PRICE" << num("37.95");
        QTest::newRow("83/9 taxable") << t83 << 9 << "TAXABLE" << Value(false);
        QTest::newRow("83/9 active") << t83 << 9 << "ACTIVE" << Value(true);
        const char* missing = "dbase_83_missing_memo.dbf";
        // With the memo file absent the memo field reads as null, while the row below shows that
        // fields stored in the table itself still have their values.
        QTest::newRow("missing memo: desc") << missing << 0 << "DESC" << Value();
        QTest::newRow("missing memo: weight") << missing << 0 << "WEIGHT" << num("5.51");
        QTest::newRow("8b memo") << "dbase_8b.dbf" << 0 << "MEMO" << Value::memo("First memo\r\n");
        QTest::newRow("8b float") << "dbase_8b.dbf" << 0 << "FLOAT" << num("1.2345678901");
        QTest::newRow("8b date") << "dbase_8b.dbf" << 0 << "DATE" << Value(QDate(1970, 1, 1));
        QTest::newRow("31 currency") << "dbase_31.dbf" << 0 << "UNITPRICE" << Value(Currency::fromInt(18));
        // A classic DBF field name holds at most ten characters, which is why this name and
        // DISCONTINU stop short.
        QTest::newRow("31 integer") << "dbase_31.dbf" << 0 << "UNITSINSTO" << Value(39);
        QTest::newRow("31 logical") << "dbase_31.dbf" << 0 << "DISCONTINU" << Value(false);
        QTest::newRow("32 varchar") << "dbase_32.dbf" << 0 << "NAME" << Value("Bad Meets Evil");
        QTest::newRow("30 datetime") << "dbase_30.dbf" << 0 << "UPDATED"
                                     << Value(DateTimes::make(QDate(2006, 4, 20), QTime(17, 13, 5)));
        // A blank date or time in the file is an empty value of its own type, distinct from the
        // null Value() expected for an unreadable memo.
        QTest::newRow("30 blank datetime") << "dbase_30.dbf" << 0 << "FLAGDATE" << Value::emptyDateTime();
        QTest::newRow("30 blank date") << "dbase_30.dbf" << 0 << "EXHSTART" << Value::emptyDate();
        QTest::newRow("30 fpt memo") << "dbase_30.dbf" << 0 << "CLASSES"
                                     << Value::memo("Domestic Life\r\nWeddings\r\n");
        // A memo field without text is an empty memo. Only the case where the memo file is missing
        // gives null in these rows.
        QTest::newRow("30 empty memo") << "dbase_30.dbf" << 0 << "APPNOTES" << Value::memo("");
        QTest::newRow("f5 fox memo") << "dbase_f5.dbf" << 0 << "OBSE" << Value::memo("");
        QTest::newRow("f5 accent") << "dbase_f5.dbf" << 0 << "COMN" << Value("baix penedès");
        QTest::newRow("02 dBase II") << "dbase_02.dbf" << 0 << "LAST" << Value("Stegman");
        QTest::newRow("02 number") << "dbase_02.dbf" << 0 << "PAYRATE" << num("6");
        QTest::newRow("03 decimal") << "dbase_03.dbf" << 0 << "Std_Dev" << num("0.897088");
        QTest::newRow("8c autoincrement") << "dbase_8c.dbf" << 1 << "ID" << Value(2);
        QTest::newRow("8c text") << "dbase_8c.dbf" << 1 << "Name" << Value("Giant Maori Wrasse");
        // A time stored without a date comes back on 30 December 1899, the zero day of OLE dates.
        QTest::newRow("dbc time only") << "dbc/calls.dbf" << 0 << "CALL_TIME"
                                       << Value(DateTimes::make(QDate(1899, 12, 30), QTime(13, 35, 39)));
        // A FoxPro database container is itself a table in DBF format under another extension, so
        // the same codec opens it.
        QTest::newRow("dbc container memo") << "dbc/TESTDB.DBC" << 1 << "OBJECTNAME" << Value("TransactionLog");
        QTest::newRow("cp1251") << "cp1251.dbf" << 3 << "NAME" << Value("образовательное медицинское учреждение");
        // The file does not say which code page it uses, so the encoding has to be found from the
        // bytes. The field name is Cyrillic as well and is looked up only after the same decoding.
        QTest::newRow("utf-8 without mark") << "dbase_03_cyrillic.dbf" << 1 << "ШАР" << Value("Культ");
        // Five Cyrillic letters take ten bytes in UTF-8, the whole length of a classic field name.
        QTest::newRow("utf-8 number") << "dbase_03_cyrillic.dbf" << 1 << "ПЛОЩА" << num("99.99");
        QTest::newRow("cp866 without mark") << "malformed/060.dbf" << 0 << "SERVICE" << Value("Местные звонки (голос)");
        QTest::newRow("mazovia") << "mazovia.dbf" << 0 << "A2" << Value("English");
    }
    void fixtureValues()
    {
        QFETCH(QString, table);
        QFETCH(int, record);
        QFETCH(QString, field);
        QFETCH(Value, expected);
        DbfTable t;
        QVERIFY2(t.open(fixture("dbf/" + table)), qPrintable(t.errorString()));
        // The field is looked up first because some rows expect a null Value, and a misspelt field
        // name could otherwise be taken for that result.
        QVERIFY(t.fieldIndex(field) >= 0);
        QCOMPARE(t.value(record, field), expected);
    }

    // A table without its memo file is still usable. Opening succeeds with a warning, reading the
    // memo gives null and a message, writing a memo is refused, and other fields can be changed.
    void missingMemoOpensWithWarning()
    {
        DbfTable t;
        QVERIFY(t.open(fixture("dbf/dbase_83_missing_memo.dbf")));
        QVERIFY(t.isMemoMissing());
        // The words looked for mean "not found".
        QVERIFY(t.warning().contains("не найден"));
        QString problem;
        QCOMPARE(t.value(0, "DESC", &problem), Value());
        QVERIFY(!problem.isEmpty());
        QVERIFY(!t.setValue(0, t.fieldIndex("DESC"), Value::memo("x")));
        // This changes the table in memory only. The test must not call save(), because the table
        // was opened from the fixture itself.
        QVERIFY(t.setValue(0, t.fieldIndex("NAME"), Value("still editable")));
    }

    // A FoxPro report form is a DBF table whose texts are in a memo file with the extension FRT.
    // Each row names the form, its record count, and one value to find in it.
    void reportForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("expected");
        QTest::newRow("header expr") << "products.frx" << 23 << 0 << "EXPR"
                                     << Value::memo("ORIENTATION=0\r\nPAPERSIZE=9\r\nCOLOR=1\r\n");
        QTest::newRow("header font") << "products.frx" << 23 << 0 << "FONTFACE" << Value::memo("Arial");
        QTest::newRow("field expr") << "products.frx" << 23 << 7 << "EXPR" << Value::memo("products.prod_name");
        // The quotation marks belong to the stored text: pictures and labels are kept as
        // expressions, so the codec must return them with their quotes.
        QTest::newRow("picture") << "products.frx" << 23 << 9 << "PICTURE" << Value::memo("\"@B$ 999999.99\"");
        QTest::newRow("label text") << "products.frx" << 23 << 12 << "EXPR" << Value::memo("\"In Stock\"");
        QTest::newRow("position") << "products.frx" << 23 << 7 << "VPOS" << num("11562.5");
        QTest::newRow("object type") << "products.frx" << 23 << 22 << "OBJTYPE" << Value(25);
        QTest::newRow("label form") << "label.frx" << 13 << 0 << "FONTFACE" << Value::memo("Courier New");
    }
    void reportForms()
    {
        QFETCH(QString, form);
        QFETCH(int, records);
        QFETCH(int, record);
        QFETCH(QString, field);
        QFETCH(Value, expected);
        DbfTable t;
        QVERIFY2(t.open(fixture("frx/" + form)), qPrintable(t.errorString()));
        // The memo partner of a .frx file has its own extension, and here it is in capitals, so
        // the path found must follow the name on disk.
        QVERIFY(t.memoPath().endsWith(".FRT"));
        QCOMPARE(t.recordCount(), qint64(records));
        QCOMPARE(t.fieldCount(), 75);
        QCOMPARE(t.value(record, field), expected);
    }

    // Makes each kind of edit (long memo, text, number, deletion mark, new record), saves, and
    // opens the file again. The second table is read from disk, so its checks do not see values
    // left in memory.
    void roundTripOfFixtureCopy()
    {
        QTemporaryDir dir;
        const QString path = copyFixture(dir, "dbf/dbase_30.dbf", "dbf/dbase_30.fpt", "museum.dbf", "MUSEUM.FPT");
        DbfTable t;
        QVERIFY2(t.open(path), qPrintable(t.errorString()));
        QCOMPARE(t.memo()->blockSize(), 64);
        // Record 5 is taken before the edits and compared after the save, to show that records
        // nobody touched come back equal.
        const ValueList untouched = t.record(5);
        const int classes = t.fieldIndex("CLASSES");
        // The letter я repeated 1000 times. As single bytes with the 8-byte block header this
        // makes 1008 bytes, or 16 blocks of 64, so the new memo cannot fit in one block.
        const QString longMemo = QString(1000, QChar(0x044F));
        QVERIFY(t.setValue(0, classes, Value::memo(longMemo)));
        QVERIFY(t.setValue(0, t.fieldIndex("CAPTION"), Value("Свадьба")));
        QVERIFY(t.setValue(1, t.fieldIndex("ACQVALUE"), num("1234.5")));
        QVERIFY(t.setDeleted(3, true));
        // Only the first field is given. The remaining fields are left blank, which is why
        // APPNOTES of the new record is expected below as an empty memo.
        QVERIFY(t.appendRecord({Value("2024.1")}));
        QVERIFY(t.save());

        DbfTable back;
        QVERIFY2(back.open(path), qPrintable(back.errorString()));
        QCOMPARE(back.memo()->blockSize(), 64);
        // One record was appended, so the new one has index 34. The record marked as deleted stays
        // in the file and is still counted.
        QCOMPARE(back.recordCount(), qint64(35));
        QCOMPARE(back.value(0, classes), Value::memo(QString(1000, '?')));   // Windows-1252 has no я
        // The seven letters of the caption each become one question mark, since the table's code
        // page has no Cyrillic.
        QCOMPARE(back.value(0, "CAPTION"), Value("???????"));
        QCOMPARE(back.value(1, "ACQVALUE"), num("1234.5"));
        QVERIFY(back.isDeleted(3));
        QCOMPARE(back.value(34, "ACCESSNO"), Value("2024.1"));
        QCOMPARE(back.value(34, "APPNOTES"), Value::memo(""));
        QCOMPARE(back.record(5), untouched);
        // This memo belongs to the record after the one whose memo grew, so it would show damage
        // if the long text had been written over its neighbour.
        QCOMPARE(back.value(1, "CLASSES"), Value::memo("Agriculture\r\nPoultry\r\n"));
    }

    // Cyrillic can be stored in a form with another code page once setCodePage() is called. The
    // memo name differs from the table name in letter case, so finding the pair is tested too.
    void russianCodePageOverride()
    {
        QTemporaryDir dir;
        const QString path = copyFixture(dir, "frx/products.frx", "frx/products.FRT", "Products.Frx", "PRODUCTS.frt");
        DbfTable t;
        QVERIFY2(t.open(path), qPrintable(t.errorString()));
        QCOMPARE(t.memoPath(), dir.filePath("PRODUCTS.frt"));
        t.setCodePage(1251);
        QVERIFY(t.setValue(7, t.fieldIndex("EXPR"), Value::memo("товар.наименование")));
        QVERIFY(t.save());
        DbfTable back;
        QVERIFY(back.open(path));
        // The page is set again after opening, so the test does not depend on the choice being
        // recorded in the saved file.
        back.setCodePage(1251);
        QCOMPARE(back.value(7, "EXPR"), Value::memo("товар.наименование"));
        // An older memo in plain ASCII has the same bytes in both code pages, so it must read the
        // same after the change of page.
        QCOMPARE(back.value(6, "EXPR"), Value::memo("products.product_id"));
    }

    // These files break the format yet must still open. The last two columns name a field and the
    // value it must have in the first record.
    void malformedFixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("first");
        QTest::newRow("no header terminator")
            << "continents_no_header_record_terminator.dbf" << 7 << 1 << "name" << Value("North America");
        QTest::newRow("wrong extended text field")
            << "wrong-exented-character-field.dbf" << 16 << 10 << "ID" << Value("GeoFlg0061");
        // The null flag wins over the bytes stored in the field, so the result is a null Value and
        // not blank text.
        QTest::newRow("null flags with memo") << "testfile.dbf" << 13 << 11 << "D_FLAG" << Value();
        QTest::newRow("null flags memo text") << "testfile.dbf" << 13 << 11 << "CHECKNAME" << Value("xBC1_041");
        QTest::newRow("varchar with length bits") << "56-testdata.dbf" << 1 << 13 << "KMMC" << Value("TEST");
        QTest::newRow("garbage field flags") << "a3.dbf" << 1 << 17 << "F" << Value("МОСКАЛЕНКО");
        QTest::newRow("header length short of the data")
            << "myfileafter-corrupted.dbf" << 1 << 21 << "AMOUNT" << Value(Decimal());
        // Characters that do not form a number make the value a zero decimal; the file still opens
        // and the other fields remain readable.
        QTest::newRow("garbage in a number") << "060.dbf" << 1 << 13 << "CHARGE" << Value(Decimal());
    }
    void malformedFixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, records);
        QFETCH(int, fields);
        QFETCH(QString, field);
        QFETCH(Value, first);
        DbfTable t;
        QVERIFY2(t.open(fixture("dbf/malformed/" + file)), qPrintable(t.errorString()));
        QCOMPARE(t.recordCount(), qint64(records));
        QCOMPARE(t.fieldCount(), fields);
        QCOMPARE(t.value(0, field), first);
        // However damaged the file, each record must give one value per field, so that callers can
        // use field numbers as indexes. Messages about single values are not checked here, unlike
        // in fixtureStructure().
        for (qint64 r = 0; r < t.recordCount(); ++r)
            QCOMPARE(t.record(r).size(), fields);
    }

    // A table with no fields is valid: it opens, and its record is an empty list.
    void zeroFields()
    {
        DbfTable t;
        QVERIFY(t.open(fixture("dbf/polygon.dbf")));
        QCOMPARE(t.fieldCount(), 0);
        QVERIFY(t.record(0).isEmpty());
    }

    // Each row damages one thing in a good file, and the reason column holds words that must
    // appear in the message. The offsets are those of the DBF header: record count at 4, header
    // length at 8, record length at 10, and field descriptors of 32 bytes from 32 on.
    void corruptFilesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = readFile(fixture("dbf/dbase_31.dbf"));
        QTest::newRow("empty") << QByteArray() << "заголовок";
        // Twenty bytes are less than the fixed 32-byte header.
        QTest::newRow("cut in the header") << good.left(20) << "заголовок";
        // After the 32-byte header, 200 bytes leave room for five whole field descriptors and part
        // of a sixth.
        QTest::newRow("cut in the fields") << good.left(200) << "заголовок";
        QTest::newRow("cut in the records") << good.left(good.size() - 200) << "обрезан";
        QByteArray longHeader = good;
        // The non-const data() detaches the copy from the shared bytes, so good stays unchanged
        // for the rows that follow.
        qToLittleEndian<quint16>(0xFFFF, longHeader.data() + 8);
        QTest::newRow("header longer than file") << longHeader << "заголовок";
        QByteArray noRecord = good;
        qToLittleEndian<quint16>(0, noRecord.data() + 10);
        QTest::newRow("zero record length") << noRecord << "длина записи";
        QByteArray shortRecord = good;
        // Twenty bytes is a possible record length, but the field widths of this table add up to
        // more, so the error lies in the two disagreeing.
        qToLittleEndian<quint16>(20, shortRecord.data() + 10);
        QTest::newRow("fields beyond the record") << shortRecord << "за пределы записи";
        QByteArray manyRecords = good;
        // The count becomes 4294967295. It has to be compared with the real size of the file, and
        // the message is the same as for a file that was cut.
        qToLittleEndian<quint32>(0xFFFFFFFF, manyRecords.data() + 4);
        QTest::newRow("huge record count") << manyRecords << "обрезан";
        QByteArray badType = good;
        // The type character is byte 11 of a field descriptor, and the first descriptor starts at
        // 32. The width changed below is byte 16 of the same descriptor.
        badType[32 + 11] = 'Z';
        QTest::newRow("unknown field type") << badType << "неизвестный тип";
        QByteArray badWidth = good;
        badWidth[32 + 16] = 7;
        QTest::newRow("integer of 7 bytes") << badWidth << "длиной 7";
    }
    void corruptFilesRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // The third argument is the name that the error message shows, so the message can be
        // checked without a file on disk.
        DbfTable t = DbfTable::fromBytes(bytes, QByteArray(), "broken.dbf");
        QVERIFY(!t.isOpen());
        QVERIFY2(t.errorString().startsWith("Файл «broken.dbf» повреждён: "), qPrintable(t.errorString()));
        QVERIFY2(t.errorString().contains(reason), qPrintable(t.errorString()));
        // A table that failed to open must still answer questions: no records, and a null Value
        // for any cell asked for, here record 0, field 0.
        QCOMPARE(t.recordCount(), qint64(0));
        QCOMPARE(t.value(0, 0), Value());
    }
};

QTEST_GUILESS_MAIN(TestDbfFixtures)
#include "tst_dbffixtures.moc"
