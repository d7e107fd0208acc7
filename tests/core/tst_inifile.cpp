// INI files under the Windows profile rules: reads, layout-keeping writes, encodings,
// line ends, refused writes, the value buffer and several writers at once.
#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// The bytes go in as the compiler stored them, up to the first zero byte, so content with an
// embedded null can't be built here.
QByteArray utf8(const char* text) { return QByteArray(text); }

// Builds the byte image of a UTF-16 little-endian file: the mark FF FE, then the low byte of each
// unit before the high one. The letter С (U+0421) becomes 21 04. A character outside the basic
// plane is two units in the string and goes out as both, in order.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

}   // namespace

// Each test works on real files in a folder of its own and compares raw bytes, because layout,
// line ends and encoding are part of what is promised. The slots ending in _data fill a table, and
// the slot of the same name then runs once per row. The static calls of IniFile take a path and
// open the file anew, while an IniFile object answers several questions about one file.
class TestIniFile : public QObject {
    Q_OBJECT
private:
    // Null between tests. The folder and what is in it go when the object is deleted, so a test
    // needs no clean-up of its own files.
    QTemporaryDir* m_dir = nullptr;

    // Joins the name to the folder without looking at the disk, so it also serves for files that
    // must not exist. It needs m_dir, so it can be called only between init() and cleanup().
    QString path(const QString& name = QStringLiteral("test.ini")) const { return m_dir->filePath(name); }
    // Replaces the whole file, since WriteOnly truncates. Text mode is left out on purpose for the
    // tests: with it, Windows would turn LF into CR LF and the byte comparisons would no longer
    // hold. The data is flushed when the file object goes out of scope, so the next read sees it.
    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini"))
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that can't be opened gives a marker text and not an empty array. That way a
    // comparison tells a missing file from one that is there but empty.
    QByteArray readBytes(const QString& name = QStringLiteral("test.ini")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too, not just once per slot. The rows of writes()
    // that expect a new file depend on that: a test.ini left by the row before would change their
    // result.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        delete m_dir;
        // Keeps a stale pointer from outliving the folder.
        m_dir = nullptr;
    }

    // Each row gives the file's bytes, the section and key asked for, whether the key must be
    // found, and its value.
    void readRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        // Filler for rows where the key is absent; readRules() does not compare it.
        const QString none;
        QTest::newRow("names ignore case") << utf8("[Boot]\r\nTables=C:\\Data\r\n") << "bOOT"
                                           << "TABLES" << true << "C:\\Data";
        QTest::newRow("blanks around value") << utf8("[S]\r\n  Key  =   some value  \r\n") << "S"
                                             << "Key" << true << "some value";
        QTest::newRow("tabs around value") << utf8("[S]\r\n\tKey\t=\tv\t\r\n") << "S"
                                           << "Key" << true << "v";
        // Blanks outside the quotes are dropped and those inside are kept, so quoting is the way
        // to store a value that begins or ends with blanks.
        QTest::newRow("double quotes removed") << utf8("[S]\r\nKey = \"  padded  \"\r\n") << "S"
                                               << "Key" << true << "  padded  ";
        QTest::newRow("single quotes removed") << utf8("[S]\r\nKey='x'\r\n") << "S"
                                               << "Key" << true << "x";
        // Quotes come off as a pair. With one at the start alone, or with two of different kinds
        // as in the next row, they are part of the value.
        QTest::newRow("unmatched quote kept") << utf8("[S]\r\nKey=\"x\r\n") << "S"
                                              << "Key" << true << "\"x";
        QTest::newRow("mixed quotes kept") << utf8("[S]\r\nKey=\"x'\r\n") << "S"
                                           << "Key" << true << "\"x'";
        // The first equals sign splits the line, and later ones belong to the value: Key=a=b gives
        // "a=b".
        QTest::newRow("text after first equals") << utf8("[S]\r\nKey=a=b\r\n") << "S"
                                                 << "Key" << true << "a=b";
        // A semicolon starts a comment at the beginning of a line, not after a value. The writing
        // tests lean on the same rule when they replace a value together with its trailing note.
        QTest::newRow("semicolon inside value") << utf8("[S]\r\nKey=a ; b\r\n") << "S"
                                                << "Key" << true << "a ; b";
        // Present but empty is a different answer from absent: the optional holds a value, and
        // that value is an empty text. A bare name without an equals sign, in the next row, counts
        // the same way.
        QTest::newRow("empty value is present") << utf8("[S]\r\nKey=\r\n") << "S"
                                                << "Key" << true << "";
        QTest::newRow("line without equals") << utf8("[S]\r\nFlag\r\n") << "S"
                                             << "flag" << true << "";
        QTest::newRow("semicolon comment") << utf8("[S]\r\n;Key=1\r\n") << "S"
                                           << "Key" << false << none;
        // Blanks before the comment sign don't turn the line into a key.
        QTest::newRow("hash comment") << utf8("[S]\r\n  #Key=1\r\n") << "S"
                                      << "Key" << false << none;
        QTest::newRow("missing key") << utf8("[S]\r\nOther=1\r\n") << "S"
                                     << "Key" << false << none;
        QTest::newRow("missing section") << utf8("[S]\r\nKey=1\r\n") << "T"
                                         << "Key" << false << none;
        // A key above the first header belongs to no section, so asking for it under [S] finds
        // nothing.
        QTest::newRow("key before any section") << utf8("Key=1\r\n[S]\r\n") << "S"
                                                << "Key" << false << none;
        // The search of a section ends at the next header; otherwise Key=1 of [T] would be
        // returned for [S].
        QTest::newRow("key of the next section") << utf8("[S]\r\n[T]\r\nKey=1\r\n") << "S"
                                                 << "Key" << false << none;
        QTest::newRow("first duplicate wins") << utf8("[S]\r\nKey=1\r\nkey=2\r\n") << "S"
                                              << "Key" << true << "1";
        // A later header with the same name, here in another case, continues the section. The
        // search must go on past [T] instead of giving up after the first [S].
        QTest::newRow("repeated section") << utf8("[S]\r\nA=1\r\n[T]\r\n[s]\r\nKey=2\r\n") << "S"
                                          << "Key" << true << "2";
        QTest::newRow("blanks in header") << utf8("[ Boot ]\r\nX=1\r\n") << "Boot"
                                          << "X" << true << "1";
        // Ignoring case has to work for Cyrillic as well; folding just the ASCII letters would
        // fail this row.
        QTest::newRow("cyrillic names ignore case") << QStringLiteral("[Цены]\r\nЦена1=Опт\r\n").toUtf8() << "ЦЕНЫ"
                                                    << "цена1" << true << "Опт";
        QTest::newRow("LF line ends") << utf8("[S]\nKey=v\n") << "S"
                                      << "Key" << true << "v";
        QTest::newRow("CR line ends") << utf8("[S]\rKey=v\r") << "S"
                                      << "Key" << true << "v";
        QTest::newRow("no final line end") << utf8("[S]\r\nKey=v") << "S"
                                           << "Key" << true << "v";
    }
    // Presence is compared before the value is used. QCOMPARE leaves the slot on a mismatch, so
    // the optional is not dereferenced when it is unexpectedly empty.
    void readRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        writeBytes(content);
        const std::optional<QString> value = IniFile::read(path(), section, key);
        QCOMPARE(value.has_value(), present);
        if (present)
            QCOMPARE(*value, expected);
    }

    // Asking about a file that isn't there gives empty answers and no error, and none of the
    // questions may create it.
    void missingFileReadsEmpty()
    {
        IniFile ini(path(QStringLiteral("absent.ini")));
        QVERIFY(!ini.exists());
        QVERIFY(!ini.value("Boot", "Tables"));
        QVERIFY(ini.keys("Boot").isEmpty());
        QVERIFY(ini.sections().isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("absent.ini"))));
        // Removing from a file that is not there is done, and makes no file.
        QVERIFY(IniFile::removeKey(path(QStringLiteral("absent.ini")), "Boot", "Tables"));
        QVERIFY(!QFile::exists(path(QStringLiteral("absent.ini"))));
    }

    // Traces one file through both lists. For "s" the keys are B, then A (the commented ;A=0 is
    // skipped), then C although its value is empty, then E from the second [s]. The line b=3 is
    // dropped as a duplicate of B, and D belongs to [T]. The section list names S once, in the
    // spelling met first.
    void keysInFileOrder()
    {
        writeBytes("[S]\r\nB=1\r\n;A=0\r\nA=2\r\nb=3\r\nC=\r\n[T]\r\nD=4\r\n[s]\r\nE=5\r\n");
        IniFile ini(path());
        QCOMPARE(ini.keys("s"), QStringList({"B", "A", "C", "E"}));
        QCOMPARE(ini.sections(), QStringList({"S", "T"}));
        QVERIFY(ini.hasSection("t"));
        QVERIFY(ini.keys("Missing").isEmpty());
    }

    // When fileExists is false the initial bytes are ignored and no file is made first. When
    // remove is true the value column is ignored.
    void writes_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        const QString none;
        QTest::newRow("new file gets CR LF") << false << QByteArray() << false << "Boot"
                                             << "Tables"
                                             << "C:\\Data" << utf8("[Boot]\r\nTables=C:\\Data\r\n");
        QTest::newRow("new file is UTF-8 without BOM") << false << QByteArray() << false << "Цены"
                                                       << "Цена1"
                                                       << "Опт" << QStringLiteral("[Цены]\r\nЦена1=Опт\r\n").toUtf8();
        // Just the value changes. The name stays spelled Tables although the caller wrote
        // "tables", and the blanks around the equals sign stay. The text "; note" goes, because
        // under the reading rules it was part of the old value.
        QTest::newRow("key keeps its place, case and comments")
            << true << utf8("; settings\r\n[Boot]\r\nTables = C:\\Old ; note\r\nQuit=Yes\r\n") << false << "BOOT"
            << "tables"
            << "D:\\New" << utf8("; settings\r\n[Boot]\r\nTables = D:\\New\r\nQuit=Yes\r\n");
        // A new key goes after the last line of its section that isn't blank, so the empty line
        // that sets off [B] stays where it was.
        QTest::newRow("new key before trailing blanks")
            << true << utf8("[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n") << false << "a"
            << "Z"
            << "3" << utf8("[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n");
        // With no keys to follow, the new line goes directly under the header and the blank line
        // still separates the sections.
        QTest::newRow("new key in an empty section") << true << utf8("[A]\r\n\r\n[B]\r\n") << false << "A"
                                                     << "Z"
                                                     << "3" << utf8("[A]\r\nZ=3\r\n\r\n[B]\r\n");
        // A section added to a file with content is set off by an empty line; a brand-new file, as
        // in the first row, starts with the header itself.
        QTest::newRow("new section at the end") << true << utf8("[A]\r\nX=1\r\n") << false << "B"
                                                << "Y"
                                                << "2" << utf8("[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n");
        // Added lines copy the line end in use, so a file doesn't end up with a mixture.
        QTest::newRow("LF file keeps LF") << true << utf8("[A]\nX=1\n") << false << "A"
                                          << "Y"
                                          << "2" << utf8("[A]\nX=1\nY=2\n");
        // The last line must first get its line end. Without it the result would be X=1Y=2, one
        // key with a wrong value.
        QTest::newRow("last line without line end") << true << utf8("[A]\r\nX=1") << false << "A"
                                                    << "Y"
                                                    << "2" << utf8("[A]\r\nX=1\r\nY=2\r\n");
        QTest::newRow("line without equals gets one") << true << utf8("[A]\r\nFlag\r\n") << false << "A"
                                                      << "flag"
                                                      << "1" << utf8("[A]\r\nFlag=1\r\n");
        // Reading strips blanks around a value, so they survive only inside quotes that the write
        // adds.
        QTest::newRow("blanks at the ends are quoted") << true << utf8("[A]\r\n") << false << "A"
                                                       << "K"
                                                       << " padded " << utf8("[A]\r\nK=\" padded \"\r\n");
        // Written bare, 'x' would lose its quotes at the next read. The added double quotes are
        // the pair that reading takes off, which leaves the inner ones in place.
        QTest::newRow("quoted value keeps its quotes") << true << utf8("[A]\r\n") << false << "A"
                                                       << "K"
                                                       << "'x'" << utf8("[A]\r\nK=\"'x'\"\r\n");
        // The mark has to stay the first three bytes, and the Cyrillic value is added as UTF-8
        // after it.
        QTest::newRow("UTF-8 BOM kept") << true << utf8("\xEF\xBB\xBF[A]\r\nX=1\r\n") << false << "A"
                                        << "Y"
                                        << "Привет"
                                        << QByteArray("\xEF\xBB\xBF")
                + QStringLiteral("[A]\r\nX=1\r\nY=Привет\r\n").toUtf8();
        QTest::newRow("remove keeps the rest") << true << utf8("[A]\r\n;c\r\nX=1\r\nY=2\r\n") << true << "A"
                                               << "x" << none << utf8("[A]\r\n;c\r\nY=2\r\n");
        // All matches must go, in repeated sections too. If just the first were removed, the next
        // read would find X=2 and the key would seem to be still there. Headers stay even when
        // nothing is left under them.
        QTest::newRow("remove every duplicate") << true << utf8("[A]\r\nX=1\r\nX=2\r\n[a]\r\nX=3\r\n") << true << "A"
                                                << "X" << none << utf8("[A]\r\n[a]\r\n");
        // Removing what isn't there counts as done and leaves the bytes alone.
        QTest::newRow("remove a missing key") << true << utf8("[A]\r\nX=1\r\n") << true << "A"
                                              << "Y" << none << utf8("[A]\r\nX=1\r\n");
        // The line end before the removed line goes with it, so a file that had no final line end
        // still has none.
        QTest::newRow("remove the last line without line end") << true << utf8("[A]\r\nX=1\r\nY=2") << true << "A"
                                                               << "Y" << none << utf8("[A]\r\nX=1");
    }
    void writes()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, initial);
        QFETCH(bool, remove);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        if (fileExists)
            writeBytes(initial);
        const bool done =
            remove ? IniFile::removeKey(path(), section, key) : IniFile::write(path(), section, key, value);
        QVERIFY(done);
        QCOMPARE(readBytes(), expected);
        // Reads the key back through the public call, which shows that the quoting of the write
        // and the unquoting of the read cancel out: " padded " must come back with its blanks.
        const std::optional<QString> readBack = IniFile::read(path(), section, key);
        QCOMPARE(readBack.has_value(), !remove);
        if (!remove)
            QCOMPARE(*readBack, value);
    }

    // The sample can't be taken for UTF-8: CE starts a two-byte sequence there, but another CE
    // follows it. The digit 1 is spelled \x31 after a hex escape because such an escape takes in
    // every hex digit after it, so \xE01 would be read as one oversized number.
    void windows1251FileKeepsItsEncoding()
    {
        // "[Boot]" Title=ООО Ромашка, "[Цены]" Цена1=Опт, in Windows-1251 bytes.
        const QByteArray original("[Boot]\r\nTitle=\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0\r\n"
                                  "[\xD6\xE5\xED\xFB]\r\n\xD6\xE5\xED\xE0\x31=\xCE\xEF\xF2\r\n");
        writeBytes(original);
        IniFile ini(path());
        // The bytes alone must lead to this answer, since the file carries no mark that names its
        // encoding.
        QCOMPARE(ini.encoding(), IniFile::Encoding::Windows1251);
        QCOMPARE(*ini.value("boot", "title"), QStringLiteral("ООО Ромашка"));
        QCOMPARE(*ini.value("ЦЕНЫ", "цена1"), QStringLiteral("Опт"));

        // The value mixes letters and signs from the upper half of the code page. Each becomes one
        // byte, such as № as B9 and € as 88, and the lines already in the file must keep their
        // bytes.
        QVERIFY(IniFile::write(path(), "Boot", "Owner", QStringLiteral("Ёлка №1 € «»")));
        QCOMPARE(readBytes(),
                 QByteArray("[Boot]\r\nTitle=\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0\r\n"
                            "Owner=\xA8\xEB\xEA\xE0 \xB9\x31 \x88 \xAB\xBB\r\n"
                            "[\xD6\xE5\xED\xFB]\r\n\xD6\xE5\xED\xE0\x31=\xCE\xEF\xF2\r\n"));

        // A character the file's encoding lacks would come back as another one: refused.
        QVERIFY(!IniFile::write(path(), "Boot", "Owner", QStringLiteral("漢字")));
        // The refused write must leave the earlier value in force.
        QCOMPARE(*IniFile::read(path(), "Boot", "Owner"), QStringLiteral("Ёлка №1 € «»"));
    }

    // A write of one key must not damage bytes elsewhere in the file. The range takes in 98, which
    // Windows-1251 leaves unassigned and which a plain conversion could turn into a replacement
    // character.
    void everyWindows1251ByteSurvives()
    {
        QByteArray high;
        // The counter is an int because it has to reach 0x100 to end the loop; an unsigned byte
        // would wrap to zero and run on.
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(char(b));
        writeBytes("[A]\r\nAll=" + high + "\r\n");
        QVERIFY(IniFile::write(path(), "A", "New", "1"));
        QCOMPARE(readBytes(), "[A]\r\nAll=" + high + "\r\nNew=1\r\n");
    }

    // The added line, with its equals sign and line end, must take two bytes per character like
    // the rest, and the mark must appear once, at the start.
    void utf16FileKeepsItsEncoding()
    {
        writeBytes(utf16le(QStringLiteral("[A]\r\nX=Склад\r\n")));
        QCOMPARE(*IniFile::read(path(), "a", "x"), QStringLiteral("Склад"));
        QVERIFY(IniFile::write(path(), "A", "Y", "2"));
        QCOMPARE(readBytes(), utf16le(QStringLiteral("[A]\r\nX=Склад\r\nY=2\r\n")));
    }

    // Each row is a name or value that could not be read back as what was given, because it would
    // change how the file splits into lines, names and values.
    void unsafeWritesRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written as it stands, this value would end its own line and add a second [Boot] header
        // with a Tables key that nobody asked to set.
        QTest::newRow("CR LF in value") << "Boot"
                                        << "Title"
                                        << "x\r\n[Boot]\r\nTables=C:\\";
        QTest::newRow("LF in value") << "Boot"
                                     << "Title"
                                     << "x\ny";
        // The null is added as a QChar because a plain literal would end there and the row would
        // test just "x".
        QTest::newRow("null inside value") << "Boot"
                                           << "Title" << QStringLiteral("x") + QChar(0) + "y";
        // The line would be A=B=1, which reads back as key A with the value "B=1".
        QTest::newRow("equals in key") << "Boot"
                                       << "A=B"
                                       << "1";
        QTest::newRow("line break in key") << "Boot"
                                           << "A\nB"
                                           << "1";
        // The line ;A=1 would be a comment, so the key could not be found again.
        QTest::newRow("comment key") << "Boot"
                                     << ";A"
                                     << "1";
        QTest::newRow("bracket key") << "Boot"
                                     << "[A"
                                     << "1";
        // A blank name is empty once the blanks around it are dropped.
        QTest::newRow("empty key") << "Boot"
                                   << " "
                                   << "1";
        QTest::newRow("bracket in section") << "Bo]ot"
                                            << "A"
                                            << "1";
        QTest::newRow("line break in section") << "Boot\r\n"
                                               << "A"
                                               << "1";
        QTest::newRow("empty section") << ""
                                       << "A"
                                       << "1";
    }
    // Comparing the whole file shows that a refusal comes before anything is changed on disk.
    void unsafeWritesRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray original("[Boot]\r\nTitle=Old\r\n");
        writeBytes(original);
        QVERIFY(!IniFile::write(path(), section, key, value));
        QCOMPARE(readBytes(), original);
    }

    // Reading returns at most 4095 UTF-16 units, whatever the file holds. The middle row sits on
    // the limit, to catch a cut that is off by one.
    void longValuesReadAsTheBufferHolds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString longText(5000, u'x');
        QTest::newRow("cut at 4095") << longText << longText.left(4095);
        QTest::newRow("exactly 4095") << longText.left(4095) << longText.left(4095);
        // The emoji is two units, so the text has 4096. A cut at 4095 would keep the first half of
        // the pair, which is no valid character, so the result stops at 4094.
        const QString pairAtEdge = QString(4094, u'a') + QStringLiteral("😀");
        QTest::newRow("no half of a pair") << pairAtEdge << pairAtEdge.left(4094);
    }
    // The limit belongs to reading. The first check looks at the bytes on disk to make sure that
    // the write didn't shorten the value.
    void longValuesReadAsTheBufferHolds()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QVERIFY(IniFile::write(path(), "A", "Long", value));
        QVERIFY(readBytes().contains(value.toUtf8()));   // the file keeps it whole
        QCOMPARE(*IniFile::read(path(), "A", "Long"), expected);
    }

    // Both versions are 10 bytes long and written moments apart, so a copy kept in memory and
    // checked by size, or by a coarse file time, would still answer "1". The last write must also
    // start from the file as it is now, or X would fall back to 1.
    void changesByOthersSeenAtOnce()
    {
        QVERIFY(IniFile::write(path(), "A", "X", "1"));
        QCOMPARE(*IniFile::read(path(), "A", "X"), QString("1"));
        writeBytes("[A]\r\nX=2\r\n");   // another program rewrites the file, same size
        QCOMPARE(*IniFile::read(path(), "A", "X"), QString("2"));
        QVERIFY(IniFile::write(path(), "A", "Y", "3"));
        QCOMPARE(readBytes(), QByteArray("[A]\r\nX=2\r\nY=3\r\n"));
    }

    // Adding a key means keeping what the others wrote. If two writers started from the same
    // content, the later one would wipe out the key of the earlier, and fewer than 6 x 15 = 90
    // keys would remain. The names W0K0 to W5K14 are all different, so the count is enough to show
    // a loss.
    void concurrentWritersKeepEveryKey()
    {
        constexpr int kWriters = 6;
        constexpr int kKeysEach = 15;
        QList<QThread*> threads;
        for (int w = 0; w < kWriters; ++w) {
            // The number is captured by value, because the loop variable is gone by the time the
            // thread runs. The folder pointer is shared but just read, and it stays valid since
            // the test waits for the threads.
            threads.append(QThread::create([this, w] {
                for (int k = 0; k < kKeysEach; ++k)
                    IniFile::write(path(), "Keys", QStringLiteral("W%1K%2").arg(w).arg(k), "v");
            }));
        }
        // Starting is kept apart from creating, so the writers overlap as much as possible.
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            // The wait comes before the delete because a thread object must not be destroyed while
            // its thread runs. The limit of 60 seconds turns a deadlock between writers into a
            // failed test.
            QVERIFY(t->wait(60000));
            delete t;
        }
        QCOMPARE(IniFile::readKeys(path(), "Keys").size(), kWriters * kKeysEach);
        // Hidden files are listed too, so a left-over whose name starts with a dot would also show
        // up.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"test.ini"}));   // no lock or temporary file left behind
    }

    // The second row uses a backslash between folder and file, which must work as a separator on
    // every platform and not become part of the file name.
    void namesFromTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("relative") << "rel.ini"
                                  << "rel.ini";
        QTest::newRow("backslash folder") << "sub\\b.ini"
                                          << "sub/b.ini";
    }
    // The current folder belongs to the whole process. It is put back before the results are
    // checked, because a failing check leaves the slot at once and the later tests would then run
    // in a folder that is about to be deleted.
    void namesFromTheCurrentFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, onDisk);
        QVERIFY(QDir(m_dir->path()).mkpath("sub"));
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        const bool written = IniFile::write(name, "A", "X", "1");
        // Has to be asked while the folder is still current, as the relative name is resolved
        // against it.
        const QString absolute = IniFile(name).fileName();
        QDir::setCurrent(saved);
        QVERIFY(written);
        QCOMPARE(absolute, QFileInfo(path(onDisk)).absoluteFilePath());
        QCOMPARE(readBytes(onDisk), QByteArray("[A]\r\nX=1\r\n"));
    }

    // A write has to tell "not there", where it may make a file, from "there but unreadable",
    // where it must fail and leave things as they are.
    void unreadableFileIsNotReplaced()
    {
        // A folder where the file should be: it exists but cannot be read as a file.
        QVERIFY(QDir(m_dir->path()).mkdir("taken.ini"));
        QVERIFY(!IniFile::write(path("taken.ini"), "A", "X", "1"));
        QVERIFY(QFileInfo(path("taken.ini")).isDir());
        QVERIFY(!IniFile::write(QString(), "A", "X", "1"));
        // Missing parent folders are not created; the write just reports failure.
        QVERIFY(!IniFile::write(path("no/such/folder.ini"), "A", "X", "1"));
    }
};

// The test needs an application object but no windows, so it also runs without a display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
