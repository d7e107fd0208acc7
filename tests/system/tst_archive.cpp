// Zip archives packed from files, folders and name patterns and unpacked flat into a
// folder; entries that would land outside it are refused.
#include "support_prompts.h"

#include "system/archive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    // Makes the parent folders first, because opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here marks the test as failed but returns only from this helper; the calling test
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened reads as empty, so compare with non-empty data to prove that it
// exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists the stored names in archive order through libarchive directly, so packing is checked
// without relying on the unpacking code under test. An archive that cannot be opened gives an
// empty list.
QStringList entriesOf(const QString& zip)
{
    QStringList names;
    struct archive* in = archive_read_new();
    archive_read_support_format_zip(in);
    if (archive_read_open_filename(in, QFile::encodeName(zip).constData(), 10240) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        while (archive_read_next_header(in, &entry) == ARCHIVE_OK)
            names << QString::fromUtf8(archive_entry_pathname_utf8(entry));
    }
    archive_read_free(in);
    return names;
}

// A zip written by hand, with whatever names and kinds of entry a hostile one has.
void writeHostileZip(const QString& zip)
{
    struct archive* out = archive_write_new();
    archive_write_set_format_zip(out);
    archive_write_open_filename(out, QFile::encodeName(zip).constData());
    // Adds one entry. Null data means size 0 and no body, as the symbolic link needs; a non-null
    // link sets its target.
    const auto add = [out](const char* name, int type, const char* data, const char* link = nullptr) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, unsigned(type));
        archive_entry_set_perm(entry, 0644);
        if (link)
            archive_entry_set_symlink(entry, link);
        // The size belongs to the header, so it has to be set before the header is written.
        archive_entry_set_size(entry, data ? la_int64_t(strlen(data)) : 0);
        archive_write_header(out, entry);
        if (data)
            archive_write_data(out, data, strlen(data));
        archive_entry_free(entry);
    };
    // Unpacked into target/inner, this name would resolve to target/escaped.txt, still within the
    // test's temporary folder.
    add("../escaped.txt", AE_IFREG, "out");
    add("/tmp/absolute-entry.txt", AE_IFREG, "abs");
    add("sub/../../up.txt", AE_IFREG, "up");
    add("link", AE_IFLNK, nullptr, "/etc");
    // The harmless entry comes last, so it appears only if unpacking goes on after the refused
    // ones.
    add("good.txt", AE_IFREG, "fine");
    archive_write_close(out);
    archive_write_free(out);
}

}   // namespace

class TestArchive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("pack without name") << true << ""
                                           << "x"
                                           << "Не указано имя архива"
                                           << "Компрессор";
        // A source of nothing but a space counts as no source.
        QTest::newRow("pack nothing") << true << "a.zip"
                                      << " "
                                      << "Не указано что упаковывать"
                                      << "Компрессор";
        QTest::newRow("unpack without name") << false << ""
                                             << ""
                                             << "Не указано имя архива"
                                             << "Декомпрессор";
    }

    void refusals()
    {
        QFETCH(bool, compress);
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QString, message);
        QFETCH(QString, title);
        ScriptedPrompts prompts;
        // The flag picks the call; the source column matters only for packing. Both calls must
        // return false.
        QVERIFY(!(compress ? Archive::Compress(name, source) : Archive::DeCompress(name)));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, message);
        QCOMPARE(prompts.messages[0].code, 16);
        QCOMPARE(prompts.messages[0].title, title);
        // The refusal has to come before any progress text is shown.
        QVERIFY(prompts.infos.isEmpty());
    }

    // A folder packs with everything below it; unpacking puts every file into the
    // target without its folders, replacing what is there.
    void folderRoundTrip()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        writeFile(dir.filePath("data/BASE.INF"), "[Boot]\r\n");
        writeFile(dir.filePath("data/forms/Счет.frx"), QByteArray(70000, 'x'));
        // Old content under the same name makes the replacement visible: the file must read
        // "[Boot]" afterwards, not "old".
        writeFile(dir.filePath("out/BASE.INF"), "old");
        const QString zip = dir.filePath("backup.zip");
        QVERIFY(Archive::Compress(zip, dir.filePath("data")));
        // Packing a folder keeps its own name as the first part of each entry, and the Cyrillic
        // file name must survive as UTF-8. The comparison also fixes the order of the entries.
        QCOMPARE(entriesOf(zip), (QStringList {"data/BASE.INF", "data/forms/Счет.frx"}));
        QCOMPARE(prompts.infos, QStringList {"Формирование архива ..."});
        QVERIFY(Archive::DeCompress(zip, QString(), dir.filePath("out")));
        QCOMPARE(readFile(dir.filePath("out/BASE.INF")), QByteArray("[Boot]\r\n"));
        QCOMPARE(readFile(dir.filePath("out/Счет.frx")), QByteArray(70000, 'x'));
        QCOMPARE(prompts.infos.last(), QString("Распаковка архива ..."));
        // One hide for packing and one for unpacking: each progress text has to be taken down
        // again.
        QCOMPARE(prompts.infoHides, 2);
        // No partial file may remain beside the finished archive.
        QVERIFY(!QFile::exists(zip + ".part"));
    }

    void patternsChooseFiles()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        writeFile(dir.filePath("t/a.dbf"), "a");
        writeFile(dir.filePath("t/b.DBF"), "b");
        writeFile(dir.filePath("t/c.txt"), "c");
        const QString zip = dir.filePath("t.zip");
        QVERIFY(Archive::Compress(zip, dir.filePath("t/*.dbf")));
        // The pattern ignores case, so "*.dbf" also takes b.DBF, and the entries carry bare names
        // without the folder "t".
        QCOMPARE(entriesOf(zip), (QStringList {"a.dbf", "b.DBF"}));
        // Packs to the same path again. The first archive held no c.txt, so finding it below
        // proves that the new content took the old one's place.
        QVERIFY(Archive::Compress(zip, dir.filePath("t")));
        // The pattern now selects among the entries, and the target folder "only" does not exist
        // beforehand.
        QVERIFY(Archive::DeCompress(zip, "*.txt", dir.filePath("only")));
        QCOMPARE(QDir(dir.filePath("only")).entryList(QDir::Files), QStringList {"c.txt"});
    }

    // Absolute names, "..", and links are refused; the rest is unpacked.
    void hostileEntriesAreRefused()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString zip = dir.filePath("hostile.zip");
        writeHostileZip(zip);
        // Refused entries do not make the call fail: it returns true and leaves their names in
        // lastRefused.
        QVERIFY(Archive::DeCompress(zip, QString(), dir.filePath("target/inner")));
        QCOMPARE(QDir(dir.filePath("target/inner")).entryList(QDir::Files | QDir::System), QStringList {"good.txt"});
        QVERIFY(!QFile::exists(dir.filePath("target/escaped.txt")));
        QVERIFY(!QFile::exists(dir.filePath("up.txt")));
        // The refused names are reported as they were stored, in archive order, and the link is
        // listed although its own name is harmless.
        QCOMPARE(Archive::lastRefused(),
                 (QStringList {"../escaped.txt", "/tmp/absolute-entry.txt", "sub/../../up.txt", "link"}));
    }

    void unsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("plain") << "a/b.txt" << false;
        // Two dots matter only as a whole path part; inside a name such as "a..b" they are
        // ordinary characters.
        QTest::newRow("dots in a name") << "a..b/c" << false;
        QTest::newRow("parent") << "a/../../b" << true;
        QTest::newRow("absolute") << "/etc/passwd" << true;
        // Drive letters and backslashes are judged the same on every platform, even where a file
        // name could contain them.
        QTest::newRow("drive") << "C:\\boot.ini" << true;
        QTest::newRow("backslash parent") << "..\\x" << true;
    }

    void unsafeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, unsafe);
        QCOMPARE(Archive::isUnsafeName(name), unsafe);
    }
};

// Runs without a GUI application, so no display is needed; ScriptedPrompts answers the message
// boxes.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
