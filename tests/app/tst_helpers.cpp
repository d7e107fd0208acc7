// The environment helpers: table locks all or none against another connection, keys,
// reopening, paths as on disk, folders, text output, network shares, keyboard.
#include "support/testdatabase.h"

#include "app/filehelpers.h"
#include "app/helperfunctions.h"
#include "app/keyboardlayout.h"
#include "app/modifierkeys.h"
#include "app/networkresources.h"
#include "app/networkshare.h"
#include "app/objecthelpers.h"
#include "app/scriptedinterface.h"
#include "app/systemnetworkresources.h"
#include "app/tablehelpers.h"
#include "app/textoutput.h"
#include "app/workareas.h"
#include "core/functionlibrary.h"
#include "engine/table.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Connects the process-wide work areas to the test database and opens three tables in them.
// Declare it after the database: locals are destroyed in reverse order, so the areas let go of the
// database before it is closed.
class Areas {
public:
    explicit Areas(TestDatabase& test)
    {
        WorkAreas::instance().setDatabase(&test.db());
        for (const char* table : {"Customer", "Supply", "Item"})
            WorkAreas::instance().open(QString::fromLatin1(table));
    }
    ~Areas() { WorkAreas::instance().setDatabase(nullptr); }
};

// Makes a scripted interface the current one for the life of the object and leaves none
// afterwards. Messages and dialogs raised by the helpers land in ui, where a test reads them back.
class Interface {
public:
    Interface() { UserInterface::setCurrent(&ui); }
    ~Interface() { UserInterface::setCurrent(nullptr); }
    ScriptedInterface ui;
};

// Stands in for the network: it offers the same shares for whatever server is named, answers each
// connection with a preset code, and keeps what it was called with.
struct FakeResources : NetworkResources {
    QStringList offered;
    int code = Connected;
    QStringList connected;
    QStringList asked;

    QStringList shares(const QString& server) override
    {
        asked << server;
        return offered;
    }
    int connect(const QString& share) override
    {
        // Recorded before the answer, so a refused attempt also shows which share name was tried.
        connected << share;
        return code;
    }
};

// True only when the file opened and took all the bytes. WriteOnly empties an existing file, and
// the local QFile closes on return, so the caller can read the contents at once.
bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}   // namespace

// Covers helpers that mostly work on process-wide state: the work areas, the current interface,
// the network resources, the current folder. Guard objects or explicit calls set that state up and
// put it back, so tests do not depend on each other's leftovers. The tests with addBackendRows in
// their data function run once for each database backend. A second connection from openAnother
// plays the other user there, since a lock is proved only by what somebody else can no longer
// take.
class TestHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void myLockAllOrNone_data() { TestServer::addBackendRows(); }
    void myLockAllOrNone()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        Interface face;
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        // The other connection holds the middle table of the three. Customer is thus obtained
        // first and has to be given back when Supply is refused.
        QVERIFY(other->lockTable(QStringLiteral("Supply")));

        QVERIFY(!TableHelpers::MyLock({QStringLiteral("Customer"), QStringLiteral("Supply"), QStringLiteral("Item")}));
        // One refusal gives one message, naming the table that could not be locked and not the
        // whole list.
        QCOMPARE(face.ui.messages().size(), 1);
        QCOMPARE(
            face.ui.messages().first().text,
            QStringLiteral("Не могу заблокировать таблицу \"Supply\". Попробуйте выполнить Ваши действия позднее."));
        QCOMPARE(face.ui.messages().first().title, QStringLiteral("Блокировка таблицы \"Supply\""));
        QCOMPARE(face.ui.messages().first().code, 16);
        // First our own record of locks is checked, then, through the other connection, the real
        // state: the record could be clear while the database still held the lock.
        QVERIFY(!test.db().locks().isTableLocked(QStringLiteral("Customer")));
        QVERIFY(!test.db().locks().isTableLocked(QStringLiteral("Item")));
        QVERIFY2(other->lockTable(QStringLiteral("Customer")), "the first table was given back");
        // Given up again, otherwise the next MyLock would be refused on Customer.
        other->unlockTable(QStringLiteral("Customer"));

        other->unlockTable(QStringLiteral("Supply"));
        QVERIFY(TableHelpers::MyLock({QStringLiteral("Customer"), QStringLiteral("Supply"), QStringLiteral("Item")}));
        // Item, the last in the list, is now held by us, so the other side is refused until
        // MyUnLock.
        QVERIFY(!other->lockTable(QStringLiteral("Item")));
        TableHelpers::MyUnLock({QStringLiteral("Customer"), QStringLiteral("Supply"), QStringLiteral("Item")});
        QVERIFY(other->lockTable(QStringLiteral("Item")));
        // Still the one message from the first attempt: a successful lock says nothing.
        QCOMPARE(face.ui.messages().size(), 1);
    }

    void myLockOneTable_data() { TestServer::addBackendRows(); }
    void myLockOneTable()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        Interface face;
        QString error;
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));

        // Opening the tables in Areas selects none of them, so MyLock without names finds nothing
        // to do and counts that as success.
        QVERIFY2(TableHelpers::MyLock(), "no current table: nothing to lock");
        QVERIFY(face.ui.messages().isEmpty());

        // From here the calls without names mean Customer.
        WorkAreas::instance().select(QStringLiteral("Customer"));
        QVERIFY(TableHelpers::MyLock());
        // The lock is taken twice and released once. If MyUnLock only lowered a count by one, the
        // other connection would still be refused.
        QVERIFY(TableHelpers::MyLock({QStringLiteral("Customer")}));   // held twice now
        TableHelpers::MyUnLock();                                      // every hold goes
        QVERIFY(other->lockTable(QStringLiteral("Customer")));

        // A refused single table gives back what we held on it before.
        QVERIFY(test.db().lockRow(QStringLiteral("Supply"), 1));
        QVERIFY(other->lockTable(QStringLiteral("Item")));
        QVERIFY(!TableHelpers::MyLock({QStringLiteral("Item")}));
        // A name with no open area is refused with a message as well, which makes two messages
        // together with Item.
        QVERIFY(!TableHelpers::MyLock({QStringLiteral("Nowhere")}));
        QCOMPARE(face.ui.messages().size(), 2);
        QCOMPARE(face.ui.messages().last().title, QStringLiteral("Блокировка таблицы \"Nowhere\""));
        TableHelpers::MyUnLock({QStringLiteral("Supply")});
        // The other side asks for the whole table, which it could not get while our row lock was
        // in place.
        QVERIFY2(other->lockTable(QStringLiteral("Supply")), "MyUnLock releases row locks too");
    }

    void newIdCountsDeletedRows_data() { TestServer::addBackendRows(); }
    // A new key is one more than the highest present. Deleted rows count too, so a key is not
    // given out again while its deleted row is still in the table.
    void newIdCountsDeletedRows()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        // An empty table starts at 1.
        QCOMPARE(TableHelpers::NewID(QStringLiteral("Agentid"), QStringLiteral("Customer")), Value(1));
        Table* customers = WorkAreas::instance().table(QStringLiteral("Customer"));
        QVERIFY(customers->append({{QStringLiteral("Agentid"), Value(7)}}));
        QVERIFY(customers->markDeleted());
        // The lower key is appended last, so the expected 8 comes from the highest value, 7 + 1,
        // and not from the latest row, which would give 4.
        QVERIFY(customers->append({{QStringLiteral("Agentid"), Value(3)}}));
        QVERIFY(customers->markDeleted());
        QCOMPARE(TableHelpers::NewID(QStringLiteral("Agentid"), QStringLiteral("Customer")), Value(qint64(8)));
        WorkAreas::instance().select(QStringLiteral("Customer"));
        // Without a table name the selected area is used.
        QCOMPARE(TableHelpers::NewID(QStringLiteral("Agentid")), Value(qint64(8)));
        // A table that is not open gives 1, the same as an empty one, so the result alone does not
        // tell the two apart.
        QCOMPARE(TableHelpers::NewID(QStringLiteral("Agentid"), QStringLiteral("Nowhere")), Value(1));
    }

    void tablesByAlias_data() { TestServer::addBackendRows(); }
    void tablesByAlias()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        Table* customers = WorkAreas::instance().table(QStringLiteral("Customer"));
        // Two rows make 1 and 2 the valid record numbers for GoRec below.
        for (const char* name : {"Альфа", "Бета"})
            QVERIFY(customers->append({{QStringLiteral("name"), Value(name)}}));

        QCOMPARE(TableHelpers::TableName(QStringLiteral("Customer")), QStringLiteral("Клиенты"));
        // A table without a known title is shown under its alias.
        QCOMPARE(TableHelpers::TableName(QStringLiteral("Nowhere")), QStringLiteral("Nowhere"));

        QVERIFY(TableHelpers::GoRec(1, QStringLiteral("Customer")));
        QCOMPARE(customers->recNo(), qint64(1));
        // Both sides of the range are tried, 3 and 0. A refused move must leave the current record
        // where it was, at 1.
        QVERIFY(!TableHelpers::GoRec(3, QStringLiteral("Customer")));
        QVERIFY(!TableHelpers::GoRec(0, QStringLiteral("Customer")));
        QCOMPARE(customers->recNo(), qint64(1));

        WorkAreas::instance().select(QStringLiteral("Customer"));
        // Reopening the selected table keeps it selected, whereas RWCursor moves the selection to
        // the table it is given.
        QVERIFY(TableHelpers::ReUse(QStringLiteral("Customer")));
        QCOMPARE(WorkAreas::instance().selected(), QStringLiteral("Customer"));
        QVERIFY(TableHelpers::RWCursor(QStringLiteral("Item")));
        QCOMPARE(WorkAreas::instance().selected(), QStringLiteral("Item"));
        QVERIFY(!TableHelpers::RWCursor(QStringLiteral("Nowhere")));

        // A lock must not outlive the area it was taken through.
        QVERIFY(TableHelpers::MyLock({QStringLiteral("Supply")}));
        // A name that is not open does not stop the call; Supply is still closed.
        TableHelpers::UnUse({QStringLiteral("Supply"), QStringLiteral("Nowhere")});
        QVERIFY(!WorkAreas::instance().isOpen(QStringLiteral("Supply")));
        QVERIFY(!test.db().locks().isTableLocked(QStringLiteral("Supply")));
        // ReUse also opens a table that is closed at the moment, as long as the database has it.
        QVERIFY(TableHelpers::ReUse(QStringLiteral("Supply")));
        QVERIFY(WorkAreas::instance().isOpen(QStringLiteral("Supply")));
        QVERIFY(!TableHelpers::ReUse(QStringLiteral("Nowhere")));
    }

    // The share is the first two parts of a network path, and for a local path it is the drive. In
    // these literals each backslash is doubled, so "\\\\srv\\data" stands for two backslashes,
    // srv, one backslash, data.
    void netName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("share");
        QTest::newRow("file on share") << "\\\\srv\\data\\base\\x.dbf"
                                       << "\\\\srv\\data";
        QTest::newRow("share") << "\\\\srv\\data"
                               << "\\\\srv\\data";
        QTest::newRow("share with end") << "\\\\srv\\data\\"
                                        << "\\\\srv\\data";
        // A server with no share after it gives an empty result, with or without a final
        // separator.
        QTest::newRow("server only") << "\\\\srv\\"
                                     << "";
        QTest::newRow("bare server") << "\\\\srv"
                                     << "";
        // Exactly two separators must open a network path; a third makes the name invalid.
        QTest::newRow("three at start") << "\\\\\\srv\\data"
                                        << "";
        QTest::newRow("drive") << "C:\\base"
                               << "C:";
        // The letter of a drive keeps its case.
        QTest::newRow("drive alone") << "d:"
                                     << "d:";
        QTest::newRow("relative") << "base\\x.dbf"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void netName()
    {
        QFETCH(QString, path);
        QFETCH(QString, share);
        QCOMPARE(NetworkShare::GetNetName(path), share);
        // GetServerName gives the share as well, not the server alone, so both calls are held to
        // one expected value.
        QCOMPARE(NetworkShare::GetServerName(path), share);
    }

    // The message column is empty when nothing must be shown, and connected is empty when no
    // connection may be tried.
    void setNetName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("connected");
        // Offered in capitals while the paths are in small letters: the match ignores case, and
        // the capital spelling is the one used to connect and in the messages.
        const QStringList shares {QStringLiteral("\\\\SRV\\DATA")};
        QTest::newRow("connected") << "\\\\srv\\data\\base" << shares << 0 << true << ""
                                   << "\\\\SRV\\DATA";
        // Code 85 counts as success, just like 0.
        QTest::newRow("already connected") << "\\\\srv\\data" << shares << 85 << true << ""
                                           << "\\\\SRV\\DATA";
        // With nothing offered the server is reported as unavailable and no connection is tried,
        // so the code of the row plays no part.
        QTest::newRow("no shares") << "\\\\srv\\data" << QStringList() << 0 << false << "Сервер \\\\SRV не доступен."
                                   << "";
        // From here on the attempt is made and fails; the code selects the text of the message.
        QTest::newRow("denied") << "\\\\srv\\data" << shares << 5 << false << "Доступ запрещен к ресурсу \\\\SRV\\DATA"
                                << "\\\\SRV\\DATA";
        QTest::newRow("bad name") << "\\\\srv\\data" << shares << 67 << false
                                  << "Ошибочный сетевой ресурс \\\\SRV\\DATA"
                                  << "\\\\SRV\\DATA";
        QTest::newRow("password") << "\\\\srv\\data" << shares << 86 << false
                                  << "Не правильный пароль доступа к ресурсу \\\\SRV\\DATA"
                                  << "\\\\SRV\\DATA";
        // A path without a share fails silently: no message and no attempt.
        QTest::newRow("not a share") << "\\\\srv\\" << shares << 0 << false << ""
                                     << "";
        // A drive needs no network, so it succeeds though no shares are offered and nothing is
        // connected.
        QTest::newRow("drive") << "C:\\Data" << QStringList() << 0 << true << ""
                               << "";
    }
    void setNetName()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, offered);
        QFETCH(int, code);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(QString, connected);
        Interface face;
        FakeResources fake;
        fake.offered = offered;
        fake.code = code;
        // The pointer refers to a local object. It is taken back right after the call and before
        // the comparisons, because a failed QCOMPARE leaves the function at once and would
        // otherwise leave a dangling pointer behind.
        NetworkShare::setResources(&fake);
        const bool answered = NetworkShare::SetNetName(path);
        NetworkShare::setResources(nullptr);

        QCOMPARE(answered, result);
        // The whole list is compared, so a second attempt at the same share would fail the test
        // too.
        QCOMPARE(fake.connected, connected.isEmpty() ? QStringList() : QStringList {connected});
        QCOMPARE(face.ui.messages().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(face.ui.messages().first().text, message);
            QCOMPARE(face.ui.messages().first().code, 16);
            QCOMPARE(face.ui.messages().first().title, face.ui.mainCaption());
        }
    }

    // The system's list of mounts is replaced by a file in the same format, so the result does not
    // depend on the machine.
    void mountedShares()
    {
        QTemporaryDir dir;
        const QString mounts = dir.filePath(QStringLiteral("mounts"));
        // Only the two cifs lines on srv should count. The local disk is no share, and the nfs
        // line is there to be skipped although its source looks like one. The mounts format writes
        // a space as \040.
        QVERIFY(writeFile(mounts,
                          "/dev/sda1 / ext4 rw 0 0\n"
                          "//srv/data /mnt/data cifs rw 0 0\n"
                          "//Srv/My\\040Docs /mnt/docs cifs rw 0 0\n"
                          "//other/x /mnt/x nfs rw 0 0\n"));
        SystemNetworkResources system(mounts);
        // "//Srv/My\040Docs" becomes "\\SRV\MY DOCS": slashes turned, the space decoded, letters
        // raised. The order is that of the file.
        QCOMPARE(system.shares(QStringLiteral("\\\\SRV")),
                 (QStringList {QStringLiteral("\\\\SRV\\DATA"), QStringLiteral("\\\\SRV\\MY DOCS")}));
        QVERIFY(system.shares(QStringLiteral("\\\\OTHER")).isEmpty());
        QCOMPARE(system.connect(QStringLiteral("\\\\SRV\\DATA")), int(NetworkResources::Connected));
        // A share that is not in the list of mounts is answered as a bad name.
        QCOMPARE(system.connect(QStringLiteral("\\\\SRV\\NONE")), int(NetworkResources::BadNetName));
    }

    // Path takes a name in whatever letter case and gives it back as spelled on disk, with forward
    // slashes, no doubled separators and none at the end.
    void pathAsOnDisk()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Data/Отчёты")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Data/Base.inf")), "x"));
        const QString root = dir.path();
        QCOMPARE(FileHelpers::Path(root + QStringLiteral("/DATA/")), root + QStringLiteral("/Data"));
        QCOMPARE(FileHelpers::Path(root + QStringLiteral("\\data\\ОТЧЁТЫ")), root + QStringLiteral("/Data/Отчёты"));
        QCOMPARE(FileHelpers::Path(root + QStringLiteral("/data//BASE.INF")), root + QStringLiteral("/Data/Base.inf"));
        // A missing component stays as given; those before it are still corrected.
        QCOMPARE(FileHelpers::Path(root + QStringLiteral("/DATA/Missing/x")), root + QStringLiteral("/Data/Missing/x"));
        // A drive path finds nothing to correct here: it keeps its backslashes and letters and
        // loses only the final separator.
        QCOMPARE(FileHelpers::Path(QStringLiteral("C:\\DATA\\")), QStringLiteral("C:\\DATA"));

        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process, hence the saved value and its return
        // below. A relative name stays relative and is corrected against this folder.
        QDir::setCurrent(root);
        QCOMPARE(FileHelpers::Path(QStringLiteral("data\\base.inf")), QStringLiteral("Data/Base.inf"));
        // With true as second argument an absolute path is returned relative to the current
        // folder.
        QCOMPARE(FileHelpers::Path(root + QStringLiteral("/DATA"), true), QStringLiteral("Data"));
        QDir::setCurrent(before);
    }

    // These folders are not created, so the comparison has to work on the names: separators and
    // dots are evened out and a relative name is completed from the current folder.
    void compareDir_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("end separator") << "/tmp/Data"
                                       << "/tmp/Data/" << true;
        QTest::newRow("backslashes") << "/tmp/Data"
                                     << "\\tmp\\Data\\" << true;
        QTest::newRow("dots") << "/tmp/x/../Data"
                              << "/tmp/Data" << true;
        // Letter case is significant here, unlike in Path, which would look up the real spelling.
        QTest::newRow("letter case") << "/tmp/Data"
                                     << "/tmp/DATA" << false;
        QTest::newRow("other") << "/tmp/Data"
                               << "/tmp/Data2" << false;
        QTest::newRow("relative") << "Data" << QDir::currentPath() + "/Data" << true;
    }
    void compareDir()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QCOMPARE(FileHelpers::CompareDir(first, second), same);
    }

    void mkdir()
    {
        Interface face;
        QTemporaryDir dir;
        const QString nested = dir.filePath(QStringLiteral("a/b"));
        QVERIFY(FileHelpers::Mkdir(nested));
        QVERIFY(QFileInfo(nested).isDir());
        // A folder that already exists counts as success.
        QVERIFY(FileHelpers::Mkdir(nested));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
        // A plain file sits where the parent folder should be, so creation must fail for whoever
        // runs the test.
        const QString impossible = dir.filePath(QStringLiteral("file/sub"));
        QVERIFY(!FileHelpers::Mkdir(impossible));
        // One message in all, which also shows that the two successful calls were silent.
        QCOMPARE(face.ui.messages().size(), 1);
        QCOMPARE(face.ui.messages().first().text,
                 QStringLiteral("Невозможно создать подкаталог \"%1\".").arg(impossible));
        QCOMPARE(face.ui.messages().first().code, 48);
        QCOMPARE(face.ui.messages().first().title, face.ui.mainCaption());
    }

    void systemFolders()
    {
        // The final separator is part of the contract: a file name can be appended directly.
        for (const QString& folder :
             {FileHelpers::TempDir(), FileHelpers::WindowsDir(), FileHelpers::WindowsSystemDir()})
            QVERIFY2(folder.endsWith(QDir::separator()), qPrintable(folder));
        // The two may differ in the final separator, which CompareDir ignores; comparing plain
        // text would not do.
        QVERIFY(FileHelpers::CompareDir(FileHelpers::TempDir(), QDir::tempPath()));
    }

    void folderAndFileDialogs()
    {
        Interface face;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Reports")));
        // The scripted answer is in the wrong case, and GetFolder must return the spelling on
        // disk.
        face.ui.answerFolder(dir.path() + QStringLiteral("/REPORTS"));
        QCOMPARE(FileHelpers::GetFolder(dir.path(), QStringLiteral("Отчёты")), dir.path() + QStringLiteral("/Reports"));
        // The request is recorded as starting folder, title and a last value of 1, joined by bars.
        QCOMPARE(face.ui.folderRequests().first(), dir.path() + QStringLiteral("|Отчёты|1"));
        // The one prepared answer is used up, so this call counts as cancelled and gives an empty
        // string.
        QCOMPARE(FileHelpers::GetFolder(), QString());   // cancelled

        const QString before = QDir::currentPath();
        face.ui.answerFile(dir.filePath(QStringLiteral("Reports/list.frx")));
        QCOMPARE(
            FileHelpers::GetFileEx(dir.filePath(QStringLiteral("Reports/old.frx")), QString(), QStringLiteral("Форма")),
            dir.filePath(QStringLiteral("Reports/list.frx")));
        // The starting name is split for the dialog: its folder, "old.frx", and the extension
        // "frx", which comes from the name because the second argument is empty.
        QCOMPARE(face.ui.fileExRequests().first(),
                 dir.filePath(QStringLiteral("Reports")) + QStringLiteral("|old.frx|frx|Форма"));
        QCOMPARE(FileHelpers::GetFileEx(QStringLiteral("/no/such/folder/x.dbf")), QString());
        // A starting folder that does not exist is left out of the request, while file name and
        // extension are still passed.
        QCOMPARE(face.ui.fileExRequests().last(), QStringLiteral("|x.dbf|dbf|"));
        // Choosing a file must not move the process to another folder.
        QCOMPARE(QDir::currentPath(), before);
    }

    void textOutput()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        // A handle of -1 means no output is open, and writing is then refused.
        QCOMPARE(TextOutput::handle(), -1);
        QVERIFY(!TextOutput::WriteText({Value("lost")}));
        // Left in place to show that TextTo starts the file afresh; otherwise the old text would
        // come first.
        QVERIFY(writeFile(file, "old contents"));
        QVERIFY(TextOutput::TextTo(file));
        QVERIFY(TextOutput::handle() >= 0);
        // The values are joined with nothing between them and no line end is added, so the caller
        // supplies "\r\n" where a line should end.
        QVERIFY(TextOutput::WriteText({Value("Сумма: "), Value(5), Value("\r\n")}));
        QVERIFY(TextOutput::WriteText({Value("конец")}));
        // A second handle reads the file while the output is still open; text held back in a
        // buffer would be missing here.
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), QStringLiteral("Сумма: 5\r\nконец"));   // flushed already
        QVERIFY(TextOutput::TextOff());
        QCOMPARE(TextOutput::handle(), -1);
        // The folder does not exist, so opening fails and the handle stays at -1.
        QVERIFY(!TextOutput::TextTo(dir.filePath(QStringLiteral("missing/out.txt"))));
        QCOMPARE(TextOutput::handle(), -1);
    }

    void keyboard()
    {
        // Kept so that the layout can be put back below.
        const qint64 start = KeyboardLayout::GetLayout();
        const qint64 english = KeyboardLayout::ENG();
        QCOMPARE(KeyboardLayout::languageOf(english), KeyboardLayout::kEnglish);
        // Asking for a layout that is already active gives the same value again.
        QCOMPARE(KeyboardLayout::ENG(), english);
        const qint64 russian = KeyboardLayout::RUS();
        QCOMPARE(KeyboardLayout::languageOf(russian), KeyboardLayout::kRussian);
        QCOMPARE(KeyboardLayout::GetLayout(), russian);
        // RestoreLayout returns the layout it replaced, here the Russian one, and not the one it
        // sets.
        QCOMPARE(KeyboardLayout::RestoreLayout(start), russian);
        QCOMPARE(KeyboardLayout::GetLayout(), start);
        // Zero stands for no layout and is answered with zero.
        QCOMPARE(KeyboardLayout::RestoreLayout(0), qint64(0));

        // Has to come before Interface is created: without a current interface the answer is no,
        // not a failure.
        QVERIFY(!ModifierKeys::IsShift());   // no interface at all
        Interface face;
        face.ui.holdModifiers(Qt::ShiftModifier | Qt::AltModifier);
        QVERIFY(ModifierKeys::IsShift());
        // Two of the three keys are held, so each function must look at its own key only.
        QVERIFY(!ModifierKeys::IsCtrl());
        QVERIFY(ModifierKeys::IsAlt());
    }

    void objects()
    {
        // Declared from the root down: the children are destroyed first and detach themselves, so
        // no parent deletes an object on the stack.
        QObject root;
        QObject middle(&root);
        QObject leaf(&middle);
        // GetMainObj climbs from parent to parent to the topmost object; an object without a
        // parent is its own result.
        QCOMPARE(ObjectHelpers::GetMainObj(&leaf), &root);
        QCOMPARE(ObjectHelpers::GetMainObj(&root), &root);
        QCOMPARE(ObjectHelpers::GetMainObj(nullptr), nullptr);
        // deleteLater is a method of every QObject: three objects of class QObject.
        QCOMPARE(ObjectHelpers::LookAround(&root, QStringLiteral("DELETELATER()"), QString()), 0);
        // The return value is 0 whether objects have the method or not, so it says nothing about
        // how many were found.
        QCOMPARE(ObjectHelpers::LookAround(&root, QStringLiteral("nomethod"), QStringLiteral("qobject")), 0);
    }

    void libraryFunctions_data() { TestServer::addBackendRows(); }
    void libraryFunctions()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        registerHelperFunctions(FunctionLibrary::instance());
        // Looks a function up by name and calls it as the library would. An unknown name gives the
        // text "missing", so the comparison fails with a readable value and no null pointer is
        // followed.
        auto call = [](const char* name, const ValueList& args) {
            const FunctionLibrary::Entry* entry = FunctionLibrary::instance().find(QLatin1String(name));
            return entry ? entry->function(args, nullptr) : Value("missing");
        };
        QCOMPARE(call("tablename", {Value("Customer")}), Value("Клиенты"));
        // The names here are written in differing letter cases, and the library must find them all
        // the same.
        QCOMPARE(call("NEWID", {Value("Agentid"), Value("Customer")}), Value(1));
        QCOMPARE(call("GetNetName", {Value("\\\\srv\\data\\x")}), Value("\\\\srv\\data"));
        QCOMPARE(call("TempDir", {}), Value(FileHelpers::TempDir()));
        QVERIFY(!call("GetUserName", {}).toText().isEmpty());
        QVERIFY(!call("GetComputerName", {}).toText().isEmpty());
        // With no settings table open the second argument comes back as the default.
        QCOMPARE(call("LocalGet", {Value("none"), Value(4)}), Value(4));   // CONFIG not open
        // For these names only the registration is checked; on failure the name itself is printed.
        for (const char* name :
             {"MyLock",    "MyUnLock",  "UnUse",        "ReUse", "Path",   "Mkdir",  "CompareDir",    "TextTo",
              "WriteText", "TextOff",   "SetNetName",   "IsAlt", "ENG",    "RUS",    "RestoreLayout", "LocalSet",
              "GlobalGet", "GlobalSet", "DateLocalGet", "MBox",  "Notify", "Nothing"})
            QVERIFY2(FunctionLibrary::instance().find(QLatin1String(name)), name);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
