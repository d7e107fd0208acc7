// The DBF codec against tables other programs wrote, against its own writer, and against
// broken files: structure, values, code pages, memo files, edits saved and read back.
#include "core/codepage.h"
#include "core/datetimes.h"
#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QString fixture(const QString& relative)
{
    return QStringLiteral(AMBAR_FIXTURES "/") + relative;
}

Value num(const char* text) { return Value::number(QString::fromLatin1(text)); }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Copies a fixture and its memo file into `dir` under the names given.
QString copyFixture(const QTemporaryDir& dir, const QString& table, const QString& memo,
                    const QString& tableName, const QString& memoName = QString())
{
    QFile::copy(fixture(table), dir.filePath(tableName));
    QFile::setPermissions(dir.filePath(tableName), QFile::ReadOwner | QFile::WriteOwner);
    if (!memo.isEmpty()) {
        QFile::copy(fixture(memo), dir.filePath(memoName));
        QFile::setPermissions(dir.filePath(memoName), QFile::ReadOwner | QFile::WriteOwner);
    }
    return dir.filePath(tableName);
}

// A value for a field of the given type in row `row`, as our writer must give it back.
Value sampleValue(char type, int row)
{
    switch (type) {
    case 'C': return Value(row % 2 ? QStringLiteral("Товар «Ёлка» №%1").arg(row) : QStringLiteral("plain"));
    case 'N': return num(row % 2 ? "-1234.56" : "98765.4");
    case 'F': return num("0.125");
    case 'I': return Value(qint64(row % 2 ? -2147483647 - 1 : 2147483647));
    case 'Y': return Value(Currency::fromRaw(row % 2 ? -922337203685477580ll : 12345678));
    case 'D': return row == 2 ? Value::emptyDate() : Value(QDate(2024, 2, 29));
    case 'T': return Value(DateTimes::make(QDate(1999, 12, 31), QTime(23, 59, 58)));
    case 'L': return Value(row % 2 == 0);
    case 'M': return Value::memo(QString(row * 300 + 1, QChar(0x0416)) + QStringLiteral("\r\nконец"));
    case 'G': return Value::memo(QString::fromLatin1(QByteArray("\x00\x01\xFF\x1A binary", 12)));
    case 'B': return num("3.1415926535");
    case 'V': return Value(row % 2 ? QStringLiteral("короткий") : QString(20, QChar('x')));
    case 'Q': return Value(QString::fromLatin1(QByteArray("\x00\xFE", 2)));
    default: return Value();
    }
}

QList<DbfField> fieldsOfTypes(const QByteArray& types)
{
    QList<DbfField> fields;
    for (char t : types) {
        QString name = QStringLiteral("F_%1").arg(QChar(t));
        switch (t) {
        case 'C': fields.append(DbfField::make(QStringLiteral("ИМЯ"), 'C', 40)); break;
        case 'N': fields.append(DbfField::make(name, 'N', 12, 2)); break;
        case 'F': fields.append(DbfField::make(name, 'F', 10, 3)); break;
        case 'V': fields.append(DbfField::make(name, 'V', 20)); break;
        case 'Q': fields.append(DbfField::make(name, 'Q', 10)); break;
        default: fields.append(DbfField::make(name, t));
        }
    }
    return fields;
}

struct SummaryField {
    QString name;
    QString type;
    int length;
    int decimals;
};

// The "Records:", "Type:" and field lines of a *_summary.txt file.
bool readSummary(const QString& path, int* records, QString* type, QList<SummaryField>* fields)
{
    const QString text = QString::fromUtf8(readFile(path));
    if (text.isEmpty())
        return false;
    *records = QRegularExpression(QStringLiteral("Records: (\\d+)")).match(text).captured(1).toInt();
    *type = QRegularExpression(QStringLiteral("Type: \\((\\w+)\\)")).match(text).captured(1);
    const QString table = text.section(QStringLiteral("------\n"), -1);
    for (const QString& line : table.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 4)
            fields->append({parts[0], parts[1], parts[2].toInt(), parts[3].toInt()});
    }
    return true;
}

} // namespace

class TestDbfTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixtureStructure_data()
    {
        QTest::addColumn<QString>("table");
        const QStringList summaries = QDir(fixture("dbf")).entryList({"*_summary.txt"});
        QVERIFY(summaries.size() >= 9);
        for (const QString& s : summaries)
            QTest::newRow(qPrintable(s)) << s.chopped(int(strlen("_summary.txt"))) + ".dbf";
    }
    void fixtureStructure()
    {
        QFETCH(QString, table);
        int records = 0;
        QString type;
        QList<SummaryField> expected;
        QVERIFY(readSummary(fixture("dbf/" + QString(table).replace(".dbf", "_summary.txt")), &records, &type, &expected));
        DbfTable t;
        QVERIFY2(t.open(fixture("dbf/" + table)), qPrintable(t.errorString()));
        QCOMPARE(QStringLiteral("%1").arg(t.version(), 2, 16, QChar('0')), type);
        QCOMPARE(t.recordCount(), qint64(records));
        expected.removeIf([](const SummaryField& f) { return f.name == "_NullFlags"; });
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
        for (qint64 r = 0; r < t.recordCount(); ++r) {
            QString problem;
            t.record(r, &problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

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
        QTest::newRow("83 price") << t83 << 0 << "PRICE" << Value(Decimal());
        QTest::newRow("83 desc memo") << t83 << 0 << "DESC" << Value::memo(desc0);
        QTest::newRow("83 weight") << t83 << 0 << "WEIGHT" << num("5.51");
        QTest::newRow("83 taxable") << t83 << 0 << "TAXABLE" << Value(true);
        QTest::newRow("83/9 code") << t83 << 9 << "CODE" << Value("AB01");
        QTest::newRow("83/9 price") << t83 << 9 << "PRICE" << num("37.95");
        QTest::newRow("83/9 taxable") << t83 << 9 << "TAXABLE" << Value(false);
        QTest::newRow("83/9 active") << t83 << 9 << "ACTIVE" << Value(true);
        const char* missing = "dbase_83_missing_memo.dbf";
        QTest::newRow("missing memo: desc") << missing << 0 << "DESC" << Value();
        QTest::newRow("missing memo: weight") << missing << 0 << "WEIGHT" << num("5.51");
        QTest::newRow("8b memo") << "dbase_8b.dbf" << 0 << "MEMO" << Value::memo("First memo\r\n");
        QTest::newRow("8b float") << "dbase_8b.dbf" << 0 << "FLOAT" << num("1.2345678901");
        QTest::newRow("8b date") << "dbase_8b.dbf" << 0 << "DATE" << Value(QDate(1970, 1, 1));
        QTest::newRow("31 currency") << "dbase_31.dbf" << 0 << "UNITPRICE" << Value(Currency::fromInt(18));
        QTest::newRow("31 integer") << "dbase_31.dbf" << 0 << "UNITSINSTO" << Value(39);
        QTest::newRow("31 logical") << "dbase_31.dbf" << 0 << "DISCONTINU" << Value(false);
        QTest::newRow("32 varchar") << "dbase_32.dbf" << 0 << "NAME" << Value("Bad Meets Evil");
        QTest::newRow("30 datetime") << "dbase_30.dbf" << 0 << "UPDATED"
                                     << Value(DateTimes::make(QDate(2006, 4, 20), QTime(17, 13, 5)));
        QTest::newRow("30 blank datetime") << "dbase_30.dbf" << 0 << "FLAGDATE" << Value::emptyDateTime();
        QTest::newRow("30 blank date") << "dbase_30.dbf" << 0 << "EXHSTART" << Value::emptyDate();
        QTest::newRow("30 fpt memo") << "dbase_30.dbf" << 0 << "CLASSES" << Value::memo("Domestic Life\r\nWeddings\r\n");
        QTest::newRow("30 empty memo") << "dbase_30.dbf" << 0 << "APPNOTES" << Value::memo("");
        QTest::newRow("f5 fox memo") << "dbase_f5.dbf" << 0 << "OBSE" << Value::memo("");
        QTest::newRow("f5 accent") << "dbase_f5.dbf" << 0 << "COMN" << Value("baix penedès");
        QTest::newRow("02 dBase II") << "dbase_02.dbf" << 0 << "LAST" << Value("Stegman");
        QTest::newRow("02 number") << "dbase_02.dbf" << 0 << "PAYRATE" << num("6");
        QTest::newRow("03 decimal") << "dbase_03.dbf" << 0 << "Std_Dev" << num("0.897088");
        QTest::newRow("8c autoincrement") << "dbase_8c.dbf" << 1 << "ID" << Value(2);
        QTest::newRow("8c text") << "dbase_8c.dbf" << 1 << "Name" << Value("Giant Maori Wrasse");
        QTest::newRow("dbc time only") << "dbc/calls.dbf" << 0 << "CALL_TIME"
                                       << Value(DateTimes::make(QDate(1899, 12, 30), QTime(13, 35, 39)));
        QTest::newRow("dbc container memo") << "dbc/TESTDB.DBC" << 1 << "OBJECTNAME" << Value("TransactionLog");
        QTest::newRow("cp1251") << "cp1251.dbf" << 3 << "NAME" << Value("образовательное медицинское учреждение");
        QTest::newRow("utf-8 without mark") << "dbase_03_cyrillic.dbf" << 1 << "ШАР" << Value("Культ");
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
        QVERIFY(t.fieldIndex(field) >= 0);
        QCOMPARE(t.value(record, field), expected);
    }

    void missingMemoOpensWithWarning()
    {
        DbfTable t;
        QVERIFY(t.open(fixture("dbf/dbase_83_missing_memo.dbf")));
        QVERIFY(t.isMemoMissing());
        QVERIFY(t.warning().contains("не найден"));
        QString problem;
        QCOMPARE(t.value(0, "DESC", &problem), Value());
        QVERIFY(!problem.isEmpty());
        QVERIFY(!t.setValue(0, t.fieldIndex("DESC"), Value::memo("x")));
        QVERIFY(t.setValue(0, t.fieldIndex("NAME"), Value("still editable")));
    }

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
        QVERIFY(t.memoPath().endsWith(".FRT"));
        QCOMPARE(t.recordCount(), qint64(records));
        QCOMPARE(t.fieldCount(), 75);
        QCOMPARE(t.value(record, field), expected);
    }

    void writeEveryType_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("types");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Visual FoxPro") << 0x30 << QByteArray("CNFIYDTLMGB") << 1251;
        QTest::newRow("Visual FoxPro autoincrement") << 0x31 << QByteArray("CNIYDTLM") << 866;
        QTest::newRow("Visual FoxPro varchar") << 0x32 << QByteArray("CNVQM") << 1251;
        QTest::newRow("dBase III") << 0x03 << QByteArray("CNDL") << 866;
        QTest::newRow("dBase III memo") << 0x83 << QByteArray("CNDLM") << 866;
        QTest::newRow("dBase IV memo") << 0x8B << QByteArray("CNFDLM") << 1251;
        QTest::newRow("dBase 7") << 0x8C << QByteArray("CNIDLM") << 1251;
        QTest::newRow("FoxPro 2 memo") << 0xF5 << QByteArray("CNFDLMG") << 866;
        QTest::newRow("dBase II") << 0x02 << QByteArray("CNL") << 1251;
        QTest::newRow("no code page mark") << 0x30 << QByteArray("CM") << 0;
    }
    void writeEveryType()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, types);
        QFETCH(int, codePage);
        QTemporaryDir dir;
        const QString path = dir.filePath(version == 0x02 ? "two.dbf" : "every.dbf");
        DbfTable t;
        QList<DbfField> fields = fieldsOfTypes(types);
        if (DbfHeader::isVisualFox(quint8(version)))
            fields.append(DbfField::make("MAYBE", 'N', 5, 0, DbfField::Nullable));
        QVERIFY2(t.create(path, fields, quint8(version), codePage), qPrintable(t.errorString()));
        const int rows = 4;
        for (int row = 0; row < rows; ++row) {
            ValueList values;
            for (char type : types)
                values.append(sampleValue(type, row));
            if (DbfHeader::isVisualFox(quint8(version)))
                values.append(row == 1 ? Value() : Value(row));
            QVERIFY2(t.appendRecord(values), qPrintable(t.errorString()));
        }
        QVERIFY(t.setDeleted(2, true));
        QVERIFY2(t.save(), qPrintable(t.errorString()));

        DbfTable back;
        QVERIFY2(back.open(path), qPrintable(back.errorString()));
        QCOMPARE(int(back.version()), version);
        QCOMPARE(back.recordCount(), qint64(rows));
        QCOMPARE(back.fieldCount(), fields.size());
        QCOMPARE(back.hasMemoFields(), !back.memoPath().isEmpty());
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(back.isDeleted(row), row == 2);
            for (int f = 0; f < types.size(); ++f) {
                Value want = sampleValue(types[f], row);
                if (types[f] == 'C' && codePage == 866)
                    want = Value(want.toText().replace(QChar(0x00AB), '?').replace(QChar(0x00BB), '?'));
                QCOMPARE(back.value(row, f), want);
            }
            if (DbfHeader::isVisualFox(quint8(version)))
                QCOMPARE(back.value(row, "MAYBE"), row == 1 ? Value() : Value(row));
        }
    }

    void fptLayout()
    {
        QTemporaryDir dir;
        DbfTable t;
        QVERIFY(t.create(dir.filePath("FORM.FRX"), {DbfField::make("EXPR", 'M')}, 0x30, 1251));
        QVERIFY(t.memoPath().endsWith("FORM.FRT"));
        QVERIFY(t.appendRecord({Value::memo(QString(100, 'a'))}));
        QVERIFY(t.save());
        const QByteArray dbf = readFile(dir.filePath("FORM.FRX"));
        const QByteArray memo = readFile(dir.filePath("FORM.FRT"));
        QCOMPARE(int(uchar(dbf[0])), 0x30);
        QCOMPARE(int(uchar(dbf[29])), 0xC9);
        QCOMPARE(dbf.size(), 32 + 32 + 1 + 263 + 5 + 1);  // header, backlink, one record, end mark
        QCOMPARE(dbf[32 + 32], '\x0D');
        QCOMPARE(dbf.back(), '\x1A');
        QCOMPARE(qFromBigEndian<quint16>(memo.constData() + 6), quint16(64));
        QCOMPARE(memo.size(), 512 + 128);                    // 8 + 100 bytes in two blocks
        QCOMPARE(qFromBigEndian<quint32>(memo.constData()), quint32(10));
        QCOMPARE(qFromLittleEndian<quint32>(dbf.constData() + 32 + 32 + 1 + 263 + 1), quint32(8));
    }

    void roundTripOfFixtureCopy()
    {
        QTemporaryDir dir;
        const QString path = copyFixture(dir, "dbf/dbase_30.dbf", "dbf/dbase_30.fpt", "museum.dbf", "MUSEUM.FPT");
        DbfTable t;
        QVERIFY2(t.open(path), qPrintable(t.errorString()));
        QCOMPARE(t.memo()->blockSize(), 64);
        const ValueList untouched = t.record(5);
        const int classes = t.fieldIndex("CLASSES");
        const QString longMemo = QString(1000, QChar(0x044F));
        QVERIFY(t.setValue(0, classes, Value::memo(longMemo)));
        QVERIFY(t.setValue(0, t.fieldIndex("CAPTION"), Value("Свадьба")));
        QVERIFY(t.setValue(1, t.fieldIndex("ACQVALUE"), num("1234.5")));
        QVERIFY(t.setDeleted(3, true));
        QVERIFY(t.appendRecord({Value("2024.1")}));
        QVERIFY(t.save());

        DbfTable back;
        QVERIFY2(back.open(path), qPrintable(back.errorString()));
        QCOMPARE(back.memo()->blockSize(), 64);
        QCOMPARE(back.recordCount(), qint64(35));
        QCOMPARE(back.value(0, classes), Value::memo(QString(1000, '?'))); // Windows-1252 has no я
        QCOMPARE(back.value(0, "CAPTION"), Value("???????"));
        QCOMPARE(back.value(1, "ACQVALUE"), num("1234.5"));
        QVERIFY(back.isDeleted(3));
        QCOMPARE(back.value(34, "ACCESSNO"), Value("2024.1"));
        QCOMPARE(back.value(34, "APPNOTES"), Value::memo(""));
        QCOMPARE(back.record(5), untouched);
        QCOMPARE(back.value(1, "CLASSES"), Value::memo("Agriculture\r\nPoultry\r\n"));
    }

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
        back.setCodePage(1251);
        QCOMPARE(back.value(7, "EXPR"), Value::memo("товар.наименование"));
        QCOMPARE(back.value(6, "EXPR"), Value::memo("products.product_id"));
    }

    void refusedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("value");
        QTest::newRow("number too wide") << "N" << num("123456789.5");
        QTest::newRow("integer too big") << "I" << Value(qint64(1) << 40);
        QTest::newRow("fraction into integer") << "I" << num("1.5");
        QTest::newRow("text into number") << "N" << Value("12");
        QTest::newRow("number into text") << "C" << Value(12);
        QTest::newRow("number into date") << "D" << Value(20240101);
        QTest::newRow("text into logical") << "L" << Value("T");
        QTest::newRow("date into memo") << "M" << Value(QDate(2024, 1, 1));
    }
    void refusedValues()
    {
        QFETCH(QString, field);
        QFETCH(Value, value);
        QTemporaryDir dir;
        DbfTable t;
        QVERIFY(t.create(dir.filePath("r.dbf"),
                         {DbfField::make("C", 'C', 5), DbfField::make("N", 'N', 8, 2), DbfField::make("I", 'I'),
                          DbfField::make("D", 'D'), DbfField::make("L", 'L'), DbfField::make("M", 'M')}));
        QVERIFY(t.appendRecord({Value("keep"), num("1.5"), Value(7), Value(QDate(2020, 1, 2)), Value(true), Value::memo("m")}));
        const ValueList before = t.record(0);
        QVERIFY(!t.setValue(0, t.fieldIndex(field), value));
        QVERIFY(!t.errorString().isEmpty());
        QCOMPARE(t.record(0), before);
        ValueList values = before;
        values[t.fieldIndex(field)] = value;
        QVERIFY(!t.appendRecord(values));
        QCOMPARE(t.recordCount(), qint64(1));
    }

    void textIsCutToTheField()
    {
        QTemporaryDir dir;
        DbfTable t;
        QVERIFY(t.create(dir.filePath("mru.dbf"), {DbfField::make("field", 'C', 4), DbfField::make("usage", 'I')}));
        QVERIFY(t.appendRecord({Value("абвгдеж"), Value(3)}));
        QCOMPARE(t.value(0, 0), Value("абвг"));
        QCOMPARE(t.value(0, "USAGE"), Value(3));
    }

    void codePages_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("866") << 866 << "Ёж №1 ╬" << QByteArray("\xF0\xA6 \xFC\x31 \xCE");
        QTest::newRow("1251") << 1251 << "Ёж №1 «»" << QByteArray("\xA8\xE6 \xB9\x31 \xAB\xBB");
        QTest::newRow("1251 lacks") << 1251 << "a€b☺" << QByteArray("a\x88\x62?");
        QTest::newRow("utf-8") << CodePage::kUtf8 << "Ёж" << QByteArray("\xD0\x81\xD0\xB6");
        QTest::newRow("1252 via ICU") << 1252 << "é" << QByteArray("\xE9");
        QTest::newRow("mazovia") << 620 << "ąŁ" << QByteArray("\x86\x9C");
    }
    void codePages()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        CodePage cp(number);
        QCOMPARE(cp.encode(text), bytes);
        if (!text.contains(QChar(0x263A)))
            QCOMPARE(cp.decode(bytes), text);
    }

    void codePageMarks()
    {
        QCOMPARE(CodePage::numberOfLanguageDriver(0x65), 866);
        QCOMPARE(CodePage::numberOfLanguageDriver(0x26), 866);
        QCOMPARE(CodePage::numberOfLanguageDriver(0xC9), 1251);
        QCOMPARE(CodePage::numberOfLanguageDriver(0x57), 1251);
        QCOMPARE(CodePage::numberOfLanguageDriver(0x03), 1252);
        QCOMPARE(CodePage::numberOfLanguageDriver(0x01), 437);
        QCOMPARE(CodePage::numberOfLanguageDriver(0x00), 0);
        QCOMPARE(int(CodePage::languageDriverOf(866)), 0x65);
        QCOMPARE(int(CodePage::languageDriverOf(1251)), 0xC9);
        QCOMPARE(CodePage::guess(CodePage(866).encode("Приходная накладная")), 866);
        QCOMPARE(CodePage::guess(CodePage(1251).encode("Приходная накладная")), 1251);
        QCOMPARE(CodePage::guess(QString("Приходная").toUtf8()), CodePage::kUtf8);
        QCOMPARE(CodePage(866).encode("Ёлка", 2), QByteArray("\xF0\xAB"));
        QCOMPARE(CodePage(CodePage::kUtf8).encode("Ёлка", 3), QByteArray("\xD0\x81"));
    }

    void malformedFixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("first");
        QTest::newRow("no header terminator") << "continents_no_header_record_terminator.dbf" << 7 << 1 << "name" << Value("North America");
        QTest::newRow("wrong extended text field") << "wrong-exented-character-field.dbf" << 16 << 10 << "ID" << Value("GeoFlg0061");
        QTest::newRow("null flags with memo") << "testfile.dbf" << 13 << 11 << "D_FLAG" << Value();
        QTest::newRow("null flags memo text") << "testfile.dbf" << 13 << 11 << "CHECKNAME" << Value("xBC1_041");
        QTest::newRow("varchar with length bits") << "56-testdata.dbf" << 1 << 13 << "KMMC" << Value("TEST");
        QTest::newRow("garbage field flags") << "a3.dbf" << 1 << 17 << "F" << Value("МОСКАЛЕНКО");
        QTest::newRow("header length short of the data") << "myfileafter-corrupted.dbf" << 1 << 21 << "AMOUNT" << Value(Decimal());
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
        for (qint64 r = 0; r < t.recordCount(); ++r)
            QCOMPARE(t.record(r).size(), fields);
    }

    void zeroFields()
    {
        DbfTable t;
        QVERIFY(t.open(fixture("dbf/polygon.dbf")));
        QCOMPARE(t.fieldCount(), 0);
        QVERIFY(t.record(0).isEmpty());
    }

    void corruptFilesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = readFile(fixture("dbf/dbase_31.dbf"));
        QTest::newRow("empty") << QByteArray() << "заголовок";
        QTest::newRow("cut in the header") << good.left(20) << "заголовок";
        QTest::newRow("cut in the fields") << good.left(200) << "заголовок";
        QTest::newRow("cut in the records") << good.left(good.size() - 200) << "обрезан";
        QByteArray longHeader = good;
        qToLittleEndian<quint16>(0xFFFF, longHeader.data() + 8);
        QTest::newRow("header longer than file") << longHeader << "заголовок";
        QByteArray noRecord = good;
        qToLittleEndian<quint16>(0, noRecord.data() + 10);
        QTest::newRow("zero record length") << noRecord << "длина записи";
        QByteArray shortRecord = good;
        qToLittleEndian<quint16>(20, shortRecord.data() + 10);
        QTest::newRow("fields beyond the record") << shortRecord << "за пределы записи";
        QByteArray manyRecords = good;
        qToLittleEndian<quint32>(0xFFFFFFFF, manyRecords.data() + 4);
        QTest::newRow("huge record count") << manyRecords << "обрезан";
        QByteArray badType = good;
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
        DbfTable t = DbfTable::fromBytes(bytes, QByteArray(), "broken.dbf");
        QVERIFY(!t.isOpen());
        QVERIFY2(t.errorString().startsWith("Файл «broken.dbf» повреждён: "), qPrintable(t.errorString()));
        QVERIFY2(t.errorString().contains(reason), qPrintable(t.errorString()));
        QCOMPARE(t.recordCount(), qint64(0));
        QCOMPARE(t.value(0, 0), Value());
    }

    void corruptMemoReadsAsNull_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<quint32>("length");
        QTest::addColumn<QString>("reason");
        QTest::newRow("block past the end") << 9999 << 5u << "за пределами";
        QTest::newRow("block in the header") << 3 << 5u << "заголовок";
        QTest::newRow("length past the end") << 8 << 0x7FFFFFFFu << "длиннее";
    }
    void corruptMemoReadsAsNull()
    {
        QFETCH(int, block);
        QFETCH(quint32, length);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        DbfTable t;
        QVERIFY(t.create(dir.filePath("m.dbf"), {DbfField::make("M", 'M')}, 0x30));
        QVERIFY(t.appendRecord({Value::memo("text")}));
        QByteArray dbf = t.toBytes();
        QByteArray memo = t.memoBytes();
        qToLittleEndian<quint32>(quint32(block), dbf.data() + dbf.size() - 5);
        qToBigEndian<quint32>(length, memo.data() + 8 * 64 + 4);
        DbfTable broken = DbfTable::fromBytes(dbf, memo);
        QVERIFY(broken.isOpen());
        QString problem;
        QCOMPARE(broken.value(0, 0, &problem), Value());
        QVERIFY2(problem.contains(reason), qPrintable(problem));
    }

    void memoAppendNeverOverwrites()
    {
        // A "next free block" pointer left stale by another program must not make us
        // write over memos that are there.
        MemoFile memo = MemoFile::create(MemoFile::Kind::Fpt);
        qint64 first = memo.append("first");
        QByteArray bytes = memo.bytes();
        qToBigEndian<quint32>(1, bytes.data());
        auto stale = MemoFile::fromBytes(bytes, MemoFile::Kind::Fpt, nullptr);
        QVERIFY(stale);
        qint64 second = stale->append("second");
        QVERIFY(second > first);
        QCOMPARE(*stale->read(first, nullptr), QByteArray("first"));
        QCOMPARE(*stale->read(second, nullptr), QByteArray("second"));
    }

    void dbtFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("dBase III") << int(MemoFile::Kind::Dbt3);
        QTest::newRow("dBase IV") << int(MemoFile::Kind::Dbt4);
        QTest::newRow("FoxPro") << int(MemoFile::Kind::Fpt);
    }
    void dbtFormats()
    {
        QFETCH(int, kind);
        MemoFile memo = MemoFile::create(MemoFile::Kind(kind));
        const QByteArray big(1500, 'z');
        qint64 a = memo.append("one");
        qint64 b = memo.append(big);
        qint64 c = memo.append("three");
        auto reread = MemoFile::fromBytes(memo.bytes(), MemoFile::Kind(kind), nullptr);
        QVERIFY(reread);
        QCOMPARE(*reread->read(a, nullptr), QByteArray("one"));
        QCOMPARE(*reread->read(b, nullptr), big);
        QCOMPARE(*reread->read(c, nullptr), QByteArray("three"));
        QCOMPARE(memo.bytes().size() % memo.blockSize(), 0);
    }

    void createRefusesWhatTheVersionCannotHold_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("types");
        QTest::newRow("memo in dBase III without memo") << 0x03 << QByteArray("CM");
        QTest::newRow("currency in dBase IV") << 0x8B << QByteArray("CY");
        QTest::newRow("varchar before 0x32") << 0x30 << QByteArray("V");
        QTest::newRow("date in dBase II") << 0x02 << QByteArray("CD");
        QTest::newRow("unknown version") << 0x77 << QByteArray("C");
        QTest::newRow("no fields") << 0x30 << QByteArray();
    }
    void createRefusesWhatTheVersionCannotHold()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, types);
        QTemporaryDir dir;
        DbfTable t;
        QVERIFY(!t.create(dir.filePath("x.dbf"), fieldsOfTypes(types), quint8(version)));
        QVERIFY(t.errorString().startsWith("Не удалось создать таблицу"));
        QVERIFY(!QFile::exists(dir.filePath("x.dbf")));
    }

    void missingFile()
    {
        DbfTable t;
        QVERIFY(!t.open(QDir::temp().filePath("no-such-table-here.dbf")));
        QVERIFY(t.errorString().contains("не найден"));
    }
};

QTEST_GUILESS_MAIN(TestDbfTable)
#include "tst_dbftable.moc"
