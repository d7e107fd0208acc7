// Plug-in libraries loaded into the kernel of the demo firm from BASE.INF, Config.INI
// and the plug-in folder; the sample plug-in adds a document type with its list window,
// an extra operation code and a menu item. Refused libraries are logged, not loaded.
#include "support_demofirm.h"

#include "app/events.h"
#include "app/kernel.h"
#include "app/pluginloader.h"
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "core/profile.h"
#include "documents/document.h"
#include "engine/database.h"
#include "trade/trademodule.h"
#include "ui/lists/listwindows.h"
#include "ui/shell/face.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Starts a kernel on the demo firm, with plug-ins named in an INI section, found in a folder or
// handed to the loader directly, and checks what they left in the kernel, the menu and ERROR.LOG.
// The demo data is built once, while init() gives each test a new run folder, database, window and
// kernel. A test installs its library and writes its settings before StartUp(), which is when the
// entries and the folder are read. The refusal tests skip StartUp() and ask PlugInLoader itself.
class TestPlugIns : public QObject {
    Q_OBJECT

    QTemporaryDir m_demo;
    // Holds Config.INI, ERROR.LOG and the installed libraries of one test; it is also the current
    // folder while the test runs.
    std::unique_ptr<QTemporaryDir> m_run;
    std::unique_ptr<Database> m_db;
    ScriptedInterface m_ui;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ListWindows> m_lists;
    std::unique_ptr<Kernel> m_kernel;
    // Made under the window and adopted by the kernel, so it is not deleted here and is valid only
    // between init() and cleanup().
    InterFace* m_face = nullptr;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }
    QString runPath(const QString& name) const { return m_run->filePath(name); }

    // A copy of a built plug-in in a folder of the test's own, with the permissions given.
    QString install(const QString& built, const QString& folder, QFile::Permissions permissions)
    {
        QDir().mkpath(runPath(folder));
        const QString target = runPath(folder + '/' + QFileInfo(built).fileName());
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(target);
        if (!QFile::copy(built, target))
            return QString();
        // Set after the copy, since QFile::copy gives the new file the permissions of its source.
        // An empty result from this method means the copy failed.
        QFile::setPermissions(target, permissions);
        return target;
    }

    // Others may read and run the file but only the owner may write it, mode 0755, which the
    // loader accepts.
    static QFile::Permissions ownerOnly()
    {
        return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther;
    }

    void writeSection(const QString& file, const QByteArray& lines)
    {
        QFile ini(file);
        // Append keeps what BASE.INF already holds and creates Config.INI when it is absent. The
        // line break written first puts the section header on a line of its own even if the file
        // ended without one.
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("\r\n[PlugIns]\r\n" + lines);
    }

    QByteArray errorLog() const
    {
        QFile log(runPath("ERROR.LOG"));
        // A log that was never written reads as empty, so a check for an expected message fails
        // instead of passing.
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    Document* type(const QString& name) const { return DemoFirmSupport::type(*m_kernel, name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(DemoFirmSupport::build(demoFolder()));
        // The loader is set for the Kernel class, not for one kernel, so once is enough for the
        // kernels that init() makes later.
        Kernel::setPlugInLoader(&PlugInLoader::load);
    }

    void init()
    {
        m_run = std::make_unique<QTemporaryDir>();
        // ERROR.LOG is read back from the run folder, so that folder becomes current before the
        // database or the kernel can log anything.
        QDir::setCurrent(m_run->path());
        QString error;
        m_db = DemoFirmSupport::open(demoFolder(), &error);
        QVERIFY2(m_db, qPrintable(error));
        globals().localini = runPath("Config.INI");
        // The start folder is not scanned, so a test that leaves this value gets only the plug-ins
        // its INI entries name.
        globals().plugins = QStringLiteral("./");
        m_window = std::make_unique<MainWindow>();
        m_lists = std::make_unique<ListWindows>(m_window->mdiArea());
        UserInterface::setCurrent(&m_ui);
        DocumentWindows::setCurrent(m_lists.get());
        m_kernel = std::make_unique<Kernel>(&m_ui);
        TradeModule::registerTypes(*m_kernel);
        m_face = new InterFace(m_window.get());
        m_kernel->adopt(QStringLiteral("interface"), m_face);
        InterfaceItems::add(*m_face);
        m_face->Show();
    }

    void cleanup()
    {
        // The kernel goes first because it works with the windows and the interface released after
        // it; the database is closed last.
        m_kernel.reset();
        m_lists.reset();
        m_window.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
        m_db.reset();
        // The next init() deletes this run folder when it replaces m_run, so the process steps out
        // of it first.
        QDir::setCurrent(QDir::tempPath());
        QFile::remove(demoFolder() + "/BASE.INF.plugins");
    }

    // A class entry of BASE.INF: the kernel gets a member named by the key, the type
    // shows in the chooser and opens its list window.
    void classEntryAddsADocumentType()
    {
        const QString library = install(AMBAR_SAMPLE_PLUGIN, "lib", ownerOnly());
        QVERIFY(!library.isEmpty());
        QFile::copy(demoFolder() + "/BASE.INF", demoFolder() + "/BASE.INF.plugins");
        // The first entry names a class the library has, the second one it lacks. The second must
        // leave only a line in the log and no member, without stopping the first.
        writeSection(demoFolder() + "/BASE.INF",
                     "Notes=SampleNote;;" + library.toUtf8() + "\r\nMissing=NoSuchClass;" + library.toUtf8() + "\r\n");
        m_kernel->StartUp();
        // The type is found by its class name in capitals, while the kernel's member carries the
        // key of the entry, "Notes"; both must lead to one object.
        Document* notes = type("SAMPLENOTE");
        QVERIFY(notes);
        QCOMPARE(m_kernel->member("Notes"), static_cast<QObject*>(notes));
        QVERIFY(!m_kernel->member("Missing"));
        bool offered = false;
        for (const auto& line : m_kernel->chooserCandidates("LIST"))
            offered = offered || line.second.contains("Заметка");
        QVERIFY(offered);
        // Counted beforehand so that windows already open do not matter; List() must add exactly
        // one.
        const int before = int(m_window->mdiArea()->subWindowList().size());
        QVERIFY(notes->List());
        QCOMPARE(int(m_window->mdiArea()->subWindowList().size()), before + 1);
        QVERIFY(errorLog().contains("NoSuchClass"));
        // Restores the demo's own BASE.INF for the other tests.
        QFile::remove(demoFolder() + "/BASE.INF");
        QFile::rename(demoFolder() + "/BASE.INF.plugins", demoFolder() + "/BASE.INF");
    }

    // A program entry of Config.INI runs PlugIn: an extra code and a menu item that
    // sends it. A missing file before it is passed over, and the entry listed twice runs
    // twice.
    void programEntryAddsCodeAndMenu()
    {
        const QString library = install(AMBAR_SAMPLE_PLUGIN, "lib", ownerOnly());
        writeSection(runPath("Config.INI"),
                     "Gone=" + runPath("nothing.so").toUtf8() + "\r\nMenu=" + library.toUtf8()
                         + "\r\nAgain=" + library.toUtf8() + "\r\n");
        m_kernel->StartUp();
        // Of the three entries "Gone" has no file, so the two that name the library make two runs.
        QCOMPARE(m_kernel->property("sampleRuns").toInt(), 2);
        QCOMPARE(m_kernel->property("sampleRecord").toString(), QString("PRINTPARMOBJ/10"));
        QString method;
        QString description;
        bool asks = false;
        // Code 77 must resolve to the LIST method, and the menu item below must send the same 77,
        // which ties the menu to the new operation.
        QVERIFY(m_kernel->events()->GetEvent(Value(qint64(77)), method, description, asks));
        QCOMPARE(method, QString("LIST"));
        Face* item = m_face->item("SampleNotes");
        QVERIFY(item);
        QCOMPARE(item->command().toInt(), 77);
        QVERIFY(m_face->menuAction("SampleNotes"));
        // The missing library goes to the log only; the user sees no message.
        QVERIFY(m_ui.messages().isEmpty());
        QVERIFY(errorLog().contains("nothing.so"));
    }

    void folderIsScanned()
    {
        install(AMBAR_SAMPLE_PLUGIN, "plugins", ownerOnly());
        // A file that is no library lies beside the plug-in, and the scan must still end with a
        // single run.
        QFile text(runPath("plugins/readme.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        globals().plugins = runPath("plugins") + '/';
        m_kernel->StartUp();
        QCOMPARE(m_kernel->property("sampleRuns").toInt(), 1);
        QVERIFY(m_face->item("SampleNotes"));
    }

    void startFolderIsNotScanned()
    {
        // The library lies directly in the current folder, so "./" would find it if that folder
        // were scanned. An empty setting must load nothing either.
        install(AMBAR_SAMPLE_PLUGIN, ".", ownerOnly());
        globals().plugins = QStringLiteral("./");
        PlugInLoader loader(*m_kernel);
        QVERIFY(!loader.fromFolder());
        globals().plugins.clear();
        QVERIFY(!loader.fromFolder());
        QCOMPARE(m_kernel->property("sampleRuns").toInt(), 0);
    }

    // Refused: another version of the plug-in calls, a file others may write, a folder
    // others may write. Each is logged and nothing of it runs.
    void refusedLibraries_data()
    {
        QTest::addColumn<bool>("otherVersion");
        QTest::addColumn<bool>("fileOpen");
        QTest::addColumn<bool>("folderOpen");
        QTest::addColumn<QByteArray>("logged");
        // Each row breaks one condition and names the part of the log line that gives that reason,
        // so a refusal for another reason fails the row.
        QTest::newRow("other version") << true << false << false << QByteArray("plug-in version 999");
        QTest::newRow("file writable by others") << false << true << false << QByteArray("the file may be written");
        QTest::newRow("folder writable by others") << false << false << true << QByteArray("its folder may be written");
    }

    void refusedLibraries()
    {
        QFETCH(bool, otherVersion);
        QFETCH(bool, fileOpen);
        QFETCH(bool, folderOpen);
        QFETCH(QByteArray, logged);
        QFile::Permissions permissions = ownerOnly();
        // Write access for the group alone is enough for a refusal.
        if (fileOpen)
            permissions |= QFile::WriteGroup;
        const QString library = install(otherVersion ? AMBAR_OTHER_PLUGIN : AMBAR_SAMPLE_PLUGIN, "lib", permissions);
        QVERIFY(!library.isEmpty());
        // Changed after install(), which creates the folder. The file keeps mode 0755, so only its
        // folder can be the reason.
        if (folderOpen)
            QVERIFY(::chmod(QFile::encodeName(runPath("lib")).constData(), 0777) == 0);
        PlugInLoader loader(*m_kernel);
        QVERIFY(!loader.runProgram(library));
        QCOMPARE(m_kernel->property("sampleRuns").toInt(), 0);
        QVERIFY2(errorLog().contains(logged), errorLog().constData());
        QVERIFY(m_ui.messages().isEmpty());
        ::chmod(QFile::encodeName(runPath("lib")).constData(), 0755);
    }
};

QTEST_MAIN(TestPlugIns)
#include "tst_plugins.moc"
