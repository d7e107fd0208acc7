// The DBF codec against its own writer and against broken bytes: every field type written
// and read back, code pages, memo files and their layouts, refused values and versions.
#include "core/codepage.h"
#include "core/datetimes.h"
#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

Value num(const char* text) { return Value::number(QString::fromLatin1(text)); }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value for a field of the given type in row `row`, as our writer must give it back.
Value sampleValue(char type, int row)
{
    // The same call supplies the value to write and later the value to expect, so the result may
    // depend only on the type and the row. Odd and even rows differ for many types, to cover two
    // cases in one table.
    switch (type) {
    // The odd rows contain characters that not every code page has; writeEveryType() adjusts its
    // expectation for them.
    case 'C': return Value(row % 2 ? QStringLiteral("Товар «Ёлка» №%1").arg(row) : QStringLiteral("plain"));
    case 'N': return num(row % 2 ? "-1234.56" : "98765.4");
    case 'F': return num("0.125");
    // These are the two limits of a signed 32-bit integer. The lower one is written as a
    // subtraction because 2147483648 does not fit an int.
    case 'I': return Value(qint64(row % 2 ? -2147483647 - 1 : 2147483647));
    // The negative amount is about a tenth of the qint64 limit, so losing the upper half of the
    // eight bytes would show.
    case 'Y': return Value(Currency::fromRaw(row % 2 ? -922337203685477580ll : 12345678));
    // Row 2 has a blank date, the others a leap day.
    case 'D': return row == 2 ? Value::emptyDate() : Value(QDate(2024, 2, 29));
    case 'T': return Value(DateTimes::make(QDate(1999, 12, 31), QTime(23, 59, 58)));
    case 'L': return Value(row % 2 == 0);
    // The rows give 1, 301, 601 and 901 letters before the last line, so the memos take different
    // numbers of blocks and the start of each depends on the length of those before it.
    case 'M': return Value::memo(QString(row * 300 + 1, QChar(0x0416)) + QStringLiteral("\r\nконец"));
    // The explicit length keeps the leading zero byte, and the twelfth byte is the literal's own
    // terminator. Binary contents must come back whole, without stopping at a zero or at 0x1A.
    case 'G': return Value::memo(QString::fromLatin1(QByteArray("\x00\x01\xFF\x1A binary", 12)));
    case 'B': return num("3.1415926535");
    // The even rows fill the 20 characters of the field exactly and the odd rows leave part of it
    // unused, so the stored length has to be right in both cases.
    case 'V': return Value(row % 2 ? QStringLiteral("короткий") : QString(20, QChar('x')));
    case 'Q': return Value(QString::fromLatin1(QByteArray("\x00\xFE", 2)));
    default: return Value();
    }
}

QList<DbfField> fieldsOfTypes(const QByteArray& types)
{
    // The fields come out in the order of the type letters, and the tests rely on this when they
    // use a position in the string as a field index.
    QList<DbfField> fields;
    for (char t : types) {
        QString name = QStringLiteral("F_%1").arg(QChar(t));
        switch (t) {
        // The name is Cyrillic so that field names, too, pass through the code page of the table.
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

}   // namespace

// Each test builds what it needs, in memory or in a QTemporaryDir that is removed when the test
// ends, so the tests do not depend on their order. Expected sizes and offsets are written out by
// hand where the layout itself is under test.
class TestDbfTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row gives the version byte, the field types that version can hold, and the code page. Code
    // page 0 stands for a table without a mark, whose Cyrillic text must still come back.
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
        // The nullable field goes after the others, so the indexes of the listed types stay the
        // same whether it is present or not.
        if (DbfHeader::isVisualFox(quint8(version)))
            fields.append(DbfField::make("MAYBE", 'N', 5, 0, DbfField::Nullable));
        QVERIFY2(t.create(path, fields, quint8(version), codePage), qPrintable(t.errorString()));
        // Four rows are enough to have odd and even values, the blank date and deletion mark in
        // row 2, and the null in row 1.
        const int rows = 4;
        for (int row = 0; row < rows; ++row) {
            ValueList values;
            for (char type : types)
                values.append(sampleValue(type, row));
            // Row 0 stores the number 0 and row 1 stores null, so the two must remain distinct in
            // the file.
            if (DbfHeader::isVisualFox(quint8(version)))
                values.append(row == 1 ? Value() : Value(row));
            QVERIFY2(t.appendRecord(values), qPrintable(t.errorString()));
        }
        // A deletion mark only flags the record. Row 2 is still counted and its values are
        // compared like the others.
        QVERIFY(t.setDeleted(2, true));
        QVERIFY2(t.save(), qPrintable(t.errorString()));

        DbfTable back;
        QVERIFY2(back.open(path), qPrintable(back.errorString()));
        QCOMPARE(int(back.version()), version);
        QCOMPARE(back.recordCount(), qint64(rows));
        QCOMPARE(back.fieldCount(), fields.size());
        // A memo path must be there when the table has memo fields, and must be empty when it has
        // none.
        QCOMPARE(back.hasMemoFields(), !back.memoPath().isEmpty());
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(back.isDeleted(row), row == 2);
            for (int f = 0; f < types.size(); ++f) {
                Value want = sampleValue(types[f], row);
                // Code page 866 has no angle quotes, so they are written as question marks: "Товар
                // «Ёлка» №1" comes back as "Товар ?Ёлка? №1".
                if (types[f] == 'C' && codePage == 866)
                    want = Value(want.toText().replace(QChar(0x00AB), '?').replace(QChar(0x00BB), '?'));
                QCOMPARE(back.value(row, f), want);
            }
            if (DbfHeader::isVisualFox(quint8(version)))
                QCOMPARE(back.value(row, "MAYBE"), row == 1 ? Value() : Value(row));
        }
    }

    // Checks the saved bytes themselves, since a writer and a reader that share the same mistake
    // would still agree with each other.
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
        // Byte 29 of the header is the code page mark, and 0xC9 stands for 1251.
        QCOMPARE(int(uchar(dbf[29])), 0xC9);
        // The 263 bytes are the backlink area of a Visual FoxPro header. The record is a deletion
        // flag and a 4-byte block number, so the total is 334.
        QCOMPARE(dbf.size(), 32 + 32 + 1 + 263 + 5 + 1);   // header, backlink, one record, end mark
        QCOMPARE(dbf[32 + 32], '\x0D');
        QCOMPARE(dbf.back(), '\x1A');
        // Numbers in the memo file are big-endian, while those in the table are little-endian; the
        // two must not be mixed.
        QCOMPARE(qFromBigEndian<quint16>(memo.constData() + 6), quint16(64));
        QCOMPARE(memo.size(), 512 + 128);   // 8 + 100 bytes in two blocks
        // The first field of the memo header is the next free block: 640 bytes in blocks of 64
        // make it 10.
        QCOMPARE(qFromBigEndian<quint32>(memo.constData()), quint32(10));
        // The record starts at 328 and its flag takes one byte. The memo is in block 8 because the
        // 512-byte header takes up blocks 0 to 7.
        QCOMPARE(qFromLittleEndian<quint32>(dbf.constData() + 32 + 32 + 1 + 263 + 1), quint32(8));
    }

    // A number whose whole part fits its field but not with all the decimals is kept
    // with fewer of them; the integer part is never cut.
    void wideNumbersGiveUpDecimals()
    {
        QTemporaryDir dir;
        DbfTable t;
        // The field is 9 characters wide with 3 decimals. 112708.000 would need ten, so one
        // decimal is dropped; 12345.678 fits exactly.
        QVERIFY(t.create(dir.filePath("w.dbf"), {DbfField::make("N", 'N', 9, 3)}));
        for (const char* number : {"112708", "1234567.5", "12345.678"})
            QVERIFY2(t.appendRecord({num(number)}), qPrintable(t.errorString()));
        QCOMPARE(t.record(0).front().toDecimal(), num("112708").toDecimal());
        QCOMPARE(t.record(1).front().toDecimal(), num("1234567.5").toDecimal());
        QCOMPARE(t.record(2).front().toDecimal(), num("12345.678").toDecimal());
        // Ten digits do not fit in nine characters even without decimals, so the record is
        // refused.
        QVERIFY(!t.appendRecord({num("1234567890")}));
    }

    // Each value is either out of range for its field or of the wrong type. The text "12" is not
    // turned into a number, and the number 20240101 is not turned into a date.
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
        QVERIFY(t.appendRecord(
            {Value("keep"), num("1.5"), Value(7), Value(QDate(2020, 1, 2)), Value(true), Value::memo("m")}));
        const ValueList before = t.record(0);
        QVERIFY(!t.setValue(0, t.fieldIndex(field), value));
        QVERIFY(!t.errorString().isEmpty());
        // A refused change must leave the record exactly as it was.
        QCOMPARE(t.record(0), before);
        // The same value is tried again inside a whole new record. One bad field must refuse all
        // of it, so the count stays at 1.
        ValueList values = before;
        values[t.fieldIndex(field)] = value;
        QVERIFY(!t.appendRecord(values));
        QCOMPARE(t.recordCount(), qint64(1));
    }

    // Text that is too long is cut, while a number that is too wide is refused: seven letters in a
    // field of four leave "абвг". The second check also finds the field "usage" under the name
    // "USAGE".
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
        // The digit 1 is written as \x31 because a hexadecimal escape runs on through every hex
        // digit after it, and \xFC1 would be read as one number. The same holds for \x62 below.
        QTest::newRow("866") << 866 << "Ёж №1 ╬" << QByteArray("\xF0\xA6 \xFC\x31 \xCE");
        QTest::newRow("1251") << 1251 << "Ёж №1 «»" << QByteArray("\xA8\xE6 \xB9\x31 \xAB\xBB");
        // This page has the euro sign at 0x88 but no smiling face, which is written as a question
        // mark.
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
        // The character replaced by a question mark cannot be recovered, so the row that contains
        // it is tested in one direction only.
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
        // Several marks can mean the same page, but writing uses one: both 0x65 and 0x26 read as
        // 866, and 866 is written as 0x65.
        QCOMPARE(int(CodePage::languageDriverOf(866)), 0x65);
        QCOMPARE(int(CodePage::languageDriverOf(1251)), 0xC9);
        // No mark is involved here: the same words in three encodings must be told apart by their
        // bytes alone.
        QCOMPARE(CodePage::guess(CodePage(866).encode("Приходная накладная")), 866);
        QCOMPARE(CodePage::guess(CodePage(1251).encode("Приходная накладная")), 1251);
        QCOMPARE(CodePage::guess(QString("Приходная").toUtf8()), CodePage::kUtf8);
        QCOMPARE(CodePage(866).encode("Ёлка", 2), QByteArray("\xF0\xAB"));
        // The limit counts bytes and a character is not split. Ё takes two bytes and л needs two
        // more, which would make four, so with a limit of 3 only Ё is kept.
        QCOMPARE(CodePage(CodePage::kUtf8).encode("Ёлка", 3), QByteArray("\xD0\x81"));
    }

    void corruptMemoReadsAsNull_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<quint32>("length");
        QTest::addColumn<QString>("reason");
        QTest::newRow("block past the end") << 9999 << 5u << "за пределами";
        // With blocks of 64 bytes the header covers blocks 0 to 7, so block 3 is inside it and
        // block 8 is the first that can hold a memo.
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
        // The file ends with the 4-byte block number and then the one-byte end mark, so the number
        // starts five bytes before the end.
        qToLittleEndian<quint32>(quint32(block), dbf.data() + dbf.size() - 5);
        // Block 8 starts with a 4-byte kind and then the length, so the length is at 8 * 64 + 4 =
        // 516.
        qToBigEndian<quint32>(length, memo.data() + 8 * 64 + 4);
        DbfTable broken = DbfTable::fromBytes(dbf, memo);
        // The table opens despite the damage; it is found when the memo is read, and then only
        // that value is lost.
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
        // The next free block is the first number in the file. Set to 1, it points into the
        // header, ahead of the memo already stored in the file.
        qToBigEndian<quint32>(1, bytes.data());
        auto stale = MemoFile::fromBytes(bytes, MemoFile::Kind::Fpt, nullptr);
        QVERIFY(stale);
        qint64 second = stale->append("second");
        // The new memo must land after the first one, whatever the pointer says, and both must
        // then read back unchanged.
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
        // The long memo is in the middle: 1500 bytes need more than two of the 512-byte blocks
        // used by dBase III, so a wrong block count would put the third memo on top of it.
        const QByteArray big(1500, 'z');
        qint64 a = memo.append("one");
        qint64 b = memo.append(big);
        qint64 c = memo.append("three");
        auto reread = MemoFile::fromBytes(memo.bytes(), MemoFile::Kind(kind), nullptr);
        QVERIFY(reread);
        QCOMPARE(*reread->read(a, nullptr), QByteArray("one"));
        QCOMPARE(*reread->read(b, nullptr), big);
        QCOMPARE(*reread->read(c, nullptr), QByteArray("three"));
        // The file must end on a block boundary, or the number of the next block could not be
        // worked out from the size.
        QCOMPARE(memo.bytes().size() % memo.blockSize(), 0);
    }

    // The field types are tied to the version: V needs 0x32 and is refused in 0x30, and a memo
    // field is refused in 0x03. An unknown version and an empty field list are refused as well.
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
        // The refusal must come before anything is written, so no file may be left behind.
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
