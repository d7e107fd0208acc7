// Typed settings in Config.INI and BASE.INF: text forms of values both ways, defaults
// through their text form, key lists, removal by the null marker, the two files.
#include "core/profile.h"

#include "core/datetimes.h"
#include "core/globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Profiles;

namespace {

// Takes the number as text so that every digit reaches the Value: 123456789012345678901 below has
// more digits than a double or a 64-bit integer can keep.
Value num(const char* text) { return Value::number(QString::fromLatin1(text)); }
// The text must be a readable amount, because the optional result of the parse is dereferenced
// without a check.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

}   // namespace

// Settings are checked from both sides: a test either writes raw bytes and reads them through the
// profile functions, or writes through those functions and compares the bytes of the file. QtTest
// runs init() and cleanup() around every test function and every data row, so each row starts with
// an empty folder and fresh globals.
class TestProfile : public QObject {
    Q_OBJECT
private:
    // Owned, and set only between init() and cleanup(). QtTest calls the _data functions outside
    // that span, so they must not use local() or global(), which dereference it.
    QTemporaryDir* m_dir = nullptr;

    QString local() const { return m_dir->filePath("Config.INI"); }
    // Spelled out here and not taken from globalFile(), so that a wrong path from the code under
    // test shows up as a missing file.
    QString global() const { return m_dir->filePath("BASE.INF"); }
    void writeBytes(const QString& file, const QByteArray& bytes)
    {
        // Opened without the Text flag, so \r\n reaches the disk unchanged on each platform.
        // WriteOnly also truncates what was there.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& file) const
    {
        QFile f(file);
        // A missing file gives a marker text, which keeps it apart from a file that exists but is
        // empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes before the paths are set; after them it could undo the two assignments
        // below.
        resetGlobals();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // Needs m_dir, so the folder must be created first.
        globals().localini = local();
        globals().tables = m_dir->path() + u'/';
    }
    void cleanup()
    {
        // Deleting the QTemporaryDir also removes the folder with the files the test left in it.
        delete m_dir;
        m_dir = nullptr;
        resetGlobals();
    }

    // Expected texts are given without the quotes that a write may add. The decimal separator is a
    // column because it comes from the globals and not from the value.
    void textForms_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QChar>("point");
        QTest::addColumn<QString>("expected");
        const QChar comma(u',');
        QTest::newRow("true") << Value(true) << comma << "Yes";
        QTest::newRow("false") << Value(false) << comma << "No";
        QTest::newRow("whole integer") << Value(20) << comma << "20";
        QTest::newRow("negative integer") << Value(-7) << comma << "-7";
        // A number with a fraction gets exactly two decimals, filled with a zero if needed: 2.5
        // becomes 2,50.
        QTest::newRow("two and a half") << num("2.5") << comma << "2,50";
        QTest::newRow("point from globals") << num("2.5") << QChar(u'.') << "2.50";
        // A half goes away from zero on both sides: 2.345 gives 2,35 and -2.345 gives -2,35.
        QTest::newRow("rounded half away") << num("2.345") << comma << "2,35";
        QTest::newRow("negative rounded half away") << num("-2.345") << comma << "-2,35";
        // Wholeness is judged by the value and not by the digits written, so 3.000 loses its
        // decimals and its separator.
        QTest::newRow("whole decimal") << num("3.000") << comma << "3";
        QTest::newRow("long number whole") << num("123456789012345678901") << comma << "123456789012345678901";
        // Currency keeps four decimals where a plain number has two, so 12.5 reads 12,5000.
        QTest::newRow("currency four decimals") << money("12.5") << comma << "12,5000";
        QTest::newRow("negative currency") << money("-0.5") << comma << "-0,5000";
        QTest::newRow("date") << Value(QDate(2004, 3, 5)) << comma << "05.03.2004";
        QTest::newRow("empty date") << Value::emptyDate() << comma << "";
        // Seconds are cut: 14:05:30 is written as 14:05, so a date-time doesn't come back whole
        // from the file.
        QTest::newRow("date-time") << Value(DateTimes::make(QDate(2004, 3, 5), QTime(14, 5, 30))) << comma
                                   << "05.03.2004 14:05";
        // The one row with outer blanks, and so the one that exercises the quoted form in the
        // file.
        QTest::newRow("text") << Value(" Склад №1 ") << comma << " Склад №1 ";
    }
    void textForms()
    {
        QFETCH(Value, value);
        QFETCH(QChar, point);
        QFETCH(QString, expected);
        // Set here, after init() has reset the globals for this row.
        globals().point = point;
        QCOMPARE(XtoC(value), Value(expected));
        // The same text is what a write puts in the file.
        QVERIFY(SetLocalProfile("Boot", "Key", value));
        // Text with blanks at either end is stored in quotes, which keeps those blanks when the
        // line is read back. Other text, the empty one included, is stored bare. The bytes are
        // UTF-8.
        const QByteArray stored = expected.trimmed() == expected ? expected.toUtf8() : '"' + expected.toUtf8() + '"';
        // The whole file is compared, so a byte order mark, an extra blank line or a bare \n would
        // fail the row.
        QCOMPARE(readBytes(local()), "[Boot]\r\nKey=" + stored + "\r\n");
    }

    void valuesWithoutTextForm()
    {
        // Null and object values come back from XtoC as they went in, not as an empty text.
        QCOMPARE(XtoC(Value()), Value());
        QObject owner;
        QCOMPARE(XtoC(Value::object(&owner)), Value::object(&owner));
        // Writing them would have to write something else: refused, the file untouched.
        QVERIFY(SetLocalProfile("Boot", "Key", "1"));
        QVERIFY(!SetLocalProfile("Boot", "Key", Value()));
        QVERIFY(!SetLocalProfile("Boot", "Key", Value::object(&owner)));
        QCOMPARE(readBytes(local()), QByteArray("[Boot]\r\nKey=1\r\n"));
    }

    // The type letter, in either case, selects the conversion. A text that can't be converted
    // gives the zero or empty value of that type and not an error.
    void valuesOfTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("type");
        QTest::addColumn<QChar>("point");
        QTest::addColumn<Value>("expected");
        const QChar comma(u',');
        const QChar L(u'L'), N(u'N'), Y(u'Y'), D(u'D'), T(u'T'), C(u'C');
        QTest::newRow("L on") << "on" << L << comma << Value(true);
        QTest::newRow("L Yes") << "Yes" << L << comma << Value(true);
        QTest::newRow("L TRUE") << "TRUE" << L << comma << Value(true);
        QTest::newRow("L 1") << "1" << L << comma << Value(true);
        QTest::newRow("L .t.") << ".t." << L << comma << Value(true);
        // A true word need not match in full: a longer text that begins like one also counts.
        QTest::newRow("L ONE by prefix") << "ONE" << L << comma << Value(true);
        QTest::newRow("L lower letter type") << "yes" << QChar(u'l') << comma << Value(true);
        QTest::newRow("L off") << "off" << L << comma << Value(false);
        QTest::newRow("L No") << "No" << L << comma << Value(false);
        QTest::newRow("L 0") << "0" << L << comma << Value(false);
        QTest::newRow("L .F.") << ".F." << L << comma << Value(false);
        // The text isn't trimmed before the match, so a leading blank turns Yes into false.
        QTest::newRow("L blank first") << " Yes" << L << comma << Value(false);
        QTest::newRow("N whole is integer") << "3" << N << comma << Value(3);
        // Written decimals don't matter if the result is whole: 3,00 is expected as the integer 3,
        // just like 3.
        QTest::newRow("N whole with decimals") << "3,00" << N << comma << Value(3);
        QTest::newRow("N fraction") << "2,5" << N << comma << num("2.5");
        QTest::newRow("N fraction with point") << "2.5" << N << QChar(u'.') << num("2.5");
        QTest::newRow("N negative") << "-4,25" << N << comma << num("-4.25");
        // Reading stops where the number ends, so 12 шт gives 12; with no digits in front the
        // result is 0.
        QTest::newRow("N leading number") << "12 шт" << N << comma << Value(12);
        QTest::newRow("N no number") << "abc" << N << comma << Value(0);
        // Whole, but above 9223372036854775807, so it has to stay a decimal number instead of
        // overflowing an integer.
        QTest::newRow("N past 64 bits") << "12345678901234567890" << N << comma << num("12345678901234567890");
        // Fifty digits don't fit the decimal type either; the result is 0, the same as for a text
        // without a number.
        QTest::newRow("N too large to hold") << QString(50, u'9') << N << comma << Value(0);
        QTest::newRow("I as N") << "7" << QChar(u'I') << comma << Value(7);
        QTest::newRow("Y four decimals") << "12,3456" << Y << comma << money("12.3456");
        // The fifth decimal is rounded into the fourth: 1,23455 becomes 1.2346.
        QTest::newRow("Y rounded half away") << "1,23455" << Y << comma << money("1.2346");
        QTest::newRow("Y no number") << "x" << Y << comma << money("0");
        // An amount out of range becomes zero; it is not clipped to the largest Currency.
        QTest::newRow("Y too large to hold") << "1e20" << Y << comma << money("0");
        QTest::newRow("D") << "05.03.2004" << D << comma << Value(QDate(2004, 3, 5));
        QTest::newRow("D unreadable") << "junk" << D << comma << Value::emptyDate();
        QTest::newRow("T") << "05.03.2004 14:05" << T << comma
                           << Value(DateTimes::make(QDate(2004, 3, 5), QTime(14, 5)));
        QTest::newRow("C unchanged") << " 2,5 " << C << comma << Value(" 2,5 ");
        // Yes would be true under the logical type; an unknown letter leaves it as text.
        QTest::newRow("unknown type is text") << "Yes" << QChar(u'X') << comma << Value("Yes");
    }
    void valuesOfTexts()
    {
        QFETCH(QString, text);
        QFETCH(QChar, type);
        QFETCH(QChar, point);
        QFETCH(Value, expected);
        globals().point = point;
        QCOMPARE(CtoX(text, type), expected);
    }

    // The type of the default decides how the stored text is read: a logical default turns 1 into
    // true, a numeric default turns 3 into a number.
    void typedReads_data()
    {
        QTest::addColumn<QByteArray>("line");   // the key's line in [Boot]; empty: no file
        QTest::addColumn<Value>("defaultValue");
        QTest::addColumn<Value>("expected");
        const Value yes(true);
        QTest::newRow("no file: default") << QByteArray() << yes << yes;
        QTest::newRow("off") << QByteArray("Key=off") << yes << Value(false);
        QTest::newRow("No") << QByteArray("Key=No") << yes << Value(false);
        QTest::newRow("0") << QByteArray("Key=0") << yes << Value(false);
        // Blanks around the equals sign are dropped. The next two rows show that the case of the
        // key doesn't matter.
        QTest::newRow("on") << QByteArray("Key = on") << yes << yes;
        QTest::newRow("Yes") << QByteArray("key=Yes") << Value(false) << yes;
        QTest::newRow("TRUE") << QByteArray("KEY=TRUE") << Value(false) << yes;
        QTest::newRow("1") << QByteArray("Key=1") << Value(false) << yes;
        QTest::newRow(".T.") << QByteArray("Key=.T.") << Value(false) << yes;
        QTest::newRow("ONE") << QByteArray("Key=ONE") << Value(false) << yes;
        // A key with nothing after the equals sign is treated like a missing one and yields the
        // default.
        QTest::newRow("empty value: default") << QByteArray("Key=") << yes << yes;
        QTest::newRow("number 3") << QByteArray("Key=3") << Value(2) << Value(3);
        QTest::newRow("number 2,5") << QByteArray("Key=2,5") << Value(2) << num("2.5");
        QTest::newRow("number empty") << QByteArray("Key=") << Value(2) << Value(2);
        QTest::newRow("number missing key") << QByteArray("Other=1") << Value(2) << Value(2);
        // With no key the default passes through its own text form: 2.345 becomes 2,35 and is read
        // back as 2.35. The row after this one differs: with an empty value the default is
        // returned untouched, still 2.345.
        QTest::newRow("missing key: default through text") << QByteArray("Other=1") << num("2.345") << num("2.35");
        QTest::newRow("empty value: default unchanged") << QByteArray("Key=") << num("2.345") << num("2.345");
        QTest::newRow("date") << QByteArray("Key=05.03.2004") << Value::emptyDate() << Value(QDate(2004, 3, 5));
        QTest::newRow("date missing key")
            << QByteArray("Other=1") << Value(QDate(2001, 1, 2)) << Value(QDate(2001, 1, 2));
        // The quotes are removed and the blanks inside them kept. The backslash is an ordinary
        // character in the file.
        QTest::newRow("text quoted") << QByteArray("Key=\" C:\\Data \"") << Value(".") << Value(" C:\\Data ");
        QTest::newRow("text missing key") << QByteArray("Other=1") << Value(".") << Value(".");
        QTest::newRow("currency") << QByteArray("Key=1,5") << money("0") << money("1.5");
        // A null default names no type, so the stored text is returned as it is; without the key
        // the null itself comes back.
        QTest::newRow("null default: text") << QByteArray("Key=abc") << Value() << Value("abc");
        QTest::newRow("null default, missing key") << QByteArray("Other=1") << Value() << Value();
    }
    void typedReads()
    {
        QFETCH(QByteArray, line);
        QFETCH(Value, defaultValue);
        QFETCH(Value, expected);
        if (!line.isEmpty())
            writeBytes(local(), "[Boot]\r\n" + line + "\r\n");
        // Asks for "boot" although the file says [Boot], so each row with a file also proves that
        // section names ignore case.
        QCOMPARE(GetLocalProfile("boot", "Key", defaultValue), expected);
    }

    void keyLists_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no file") << QByteArray() << "Events" << QStringList();
        QTest::newRow("missing section") << QByteArray("[Boot]\r\nA=1\r\n") << "Events" << QStringList();
        // The commented line is no key, and B belongs to the next section, so the list must be
        // empty.
        QTest::newRow("section without keys")
            << QByteArray("[Events]\r\n;A=1\r\n[Boot]\r\nB=1\r\n") << "Events" << QStringList();
        // Names keep the order of the file and are not sorted, and a key with an empty value is
        // still listed.
        QTest::newRow("A and B in order")
            << QByteArray("[Events]\r\nB=1\r\nA=\r\n") << "events" << QStringList({"B", "A"});
    }
    void keyLists()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QStringList, names);
        if (!content.isEmpty())
            writeBytes(local(), content);
        // Filled beforehand to prove that the call replaces the list, even if it finds no file or
        // section.
        QStringList list {"stale"};
        QCOMPARE(GetLocalSection(list, section), int(names.size()));
        QCOMPARE(list, names);
        // The raw form puts a null character after every name, the last one included: B and A give
        // four characters.
        QString raw;
        for (const QString& name : names)
            raw += name + QChar(0);
        QCOMPARE(ProfileKeys(section), Value(raw));
    }

    void keyListHoldsWholeNamesWithinTheBuffer()
    {
        QByteArray content("[PlugIns]\r\n");
        // Counting from 1000 keeps four digits in every number, so all names are 22 characters
        // long. All 300 would need 6900 characters with their nulls, well over the limit.
        for (int i = 0; i < 300; ++i)
            content += QByteArray("PlugIn_") + QByteArray::number(1000 + i) + "_abcdefghij=x\r\n";
        writeBytes(global(), content);
        QStringList names;
        const int count = GetGlobalSection(names, "PlugIns");
        // 23 characters a name with its null: 178 whole names fit in 4094.
        QCOMPARE(count, 178);
        // Counting starts at 1000, so the 178th name carries 1177. It must be whole, with no
        // cut-off piece of the next name after it.
        QCOMPARE(names.last(), QString("PlugIn_1177_abcdefghij"));
        QCOMPARE(ProfileKeys("PlugIns", global()).toText().size(), 178 * 23);
    }

    // Writing the null marker deletes the key's line instead of storing a text. The section and
    // its other keys stay.
    void nullMarkerRemovesTheKey()
    {
        QVERIFY(SetLocalProfile("MultiBoot", "Old", "C:\\Old"));
        QVERIFY(SetLocalProfile("MultiBoot", "Other", "C:\\Other"));
        QVERIFY(isNullMarker(Value(nullMarker())));
        QVERIFY(!isNullMarker(Value("a")));
        // The key was written as Old; removal ignores case, as reading does.
        QVERIFY(SetLocalProfile("MultiBoot", "old", nullMarker()));
        QCOMPARE(readBytes(local()), QByteArray("[MultiBoot]\r\nOther=C:\\Other\r\n"));
        QCOMPARE(GetLocalProfile("MultiBoot", "Old", "none"), Value("none"));
        // The null marker as a read's default hands back the raw text.
        QCOMPARE(GetLocalProfile("MultiBoot", "Other", nullMarker()), Value("C:\\Other"));
        // Removing a key from a file that doesn't exist succeeds, and must not create the file.
        QVERIFY(SetGlobalProfile("Boot", "Title", nullMarker()));
        QVERIFY(!QFile::exists(global()));
    }

    // Backslashes become slashes and a missing closing separator is added. An empty folder gives
    // the bare file name, since adding a slash there would point to the root.
    void globalFileName_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash") << "Data\\Main\\"
                                   << "Data/Main/BASE.INF";
        QTest::newRow("slash") << "/srv/data/"
                               << "/srv/data/BASE.INF";
        QTest::newRow("no closing separator") << "Tables"
                                              << "Tables/BASE.INF";
        QTest::newRow("empty: current folder") << ""
                                               << "BASE.INF";
    }
    void globalFileName()
    {
        QFETCH(QString, tables);
        QFETCH(QString, expected);
        globals().tables = tables;
        QCOMPARE(globalFile(), expected);
    }

    void globalFileAndDefaults()
    {
        // Forces backslashes on each platform, because toNativeSeparators changes nothing where
        // the native separator is a slash. The functions called below must convert the path to
        // find the file.
        globals().tables = QDir::toNativeSeparators(m_dir->path()).replace(u'/', u'\\') + u'\\';
        writeBytes(global(), "[Default]\r\nORDER.NDS=20\r\nCommon.Owner=_1\r\n");
        // The two parts are trimmed and joined by a point, so this looks up ORDER.NDS in
        // [Default]. The numeric default makes the result the number 20.
        QCOMPARE(GetDefault("ORDER ", " NDS", Value(0)), Value(20));
        QCOMPARE(GetDefault("Common", "Owner", ""), Value("_1"));
        QCOMPARE(GetDefault("Common", "Tax", Value(0)), Value(0));
        QVERIFY(SetBootValue("Boot", "Title", "Склад"));
        // SetBootValue and GetGlobalProfile have to meet in one file, with the Cyrillic text
        // intact.
        QCOMPARE(GetGlobalProfile("Boot", "Title", ""), Value("Склад"));
        QCOMPARE(GetBootValue("BOOT", "TITLE", ""), Value("Склад"));
        QStringList names;
        // Counts the two keys of [Default] only; the [Boot] section added above must not leak in.
        QCOMPARE(GetGlobalSection(names, "Default"), 2);
        QVERIFY(!QFile::exists(local()));   // the local file is another file
    }

    // A file named in the call is used instead of the local file, which must not appear.
    void explicitFileArgument()
    {
        const QString tags = m_dir->filePath("TAGS.INF");
        QVERIFY(PutProfile("Customer", "custid", "custid", tags));
        QCOMPARE(Profile("customer", "CUSTID", "", tags), Value("custid"));
        QStringList names;
        QCOMPARE(ProfileSection(names, "Customer", tags), 1);
        QVERIFY(!QFile::exists(local()));
    }

    // With no local file name a read falls back to its default, while a write reports failure
    // instead of choosing some other file.
    void noLocalFileNameReadsDefaults()
    {
        globals().localini.clear();
        QCOMPARE(GetLocalProfile("Boot", "Quit", true), Value(true));
        QVERIFY(!SetLocalProfile("Boot", "Quit", false));
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
