// The setup object: folders from Config.INI (or the start folder without one), display
// formats from BASE.INF, network shares, the main window's look, the tables it closes.
#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/setup.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/picture.h"
#include "core/profile.h"
#include "engine/datafolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each case builds a data folder in a fresh temporary directory, writes the INI files, then calls
// Setup::create with a scripted interface and a kernel and compares what came of it: the globals,
// the recorded messages and the desktop look. The INI files must be written before that call,
// because it reads them. The globals, the data connection and the work areas are shared by the
// whole process, so init resets the globals and cleanup closes the connection. The temporary
// directory is also the current one, which is why relative folders such as "data" and "./" resolve
// inside it.
class TestSetup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // A failed QVERIFY in here normally returns from this helper only; the calling case is marked
    // failed but runs on.
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A data folder made by the program's builder, its BASE.INF then replaced.
    void makeDataFolder(const QString& folder, const QByteArray& baseInf = QByteArray())
    {
        QString error;
        // No server is passed, so the folder gets a local SQLite database.
        QVERIFY2(DataFolder(path(folder)).create(std::nullopt, {}, &error), qPrintable(error));
        // The test is for null, not for empty: the default argument keeps the BASE.INF the builder
        // wrote, while an empty but non-null array would replace it with an empty file.
        if (!baseInf.isNull())
            writeFile(folder + "/BASE.INF", baseInf);
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the directory of the case before, so no INI file or
        // database carries over.
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        resetGlobals();
        // Set after the reset so that the reset cannot undo it. The file itself does not exist
        // until a case writes it, which foldersWithoutConfigIni relies on.
        globals().localini = path("Config.INI");
    }

    void cleanup()
    {
        // The connection is a singleton and would otherwise still hold the database of this case
        // when the next init deletes its directory.
        DataConnection::instance().close();
        QDir::setCurrent(QDir::tempPath());
    }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QChar>("point");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("round");
        QTest::addColumn<QString>("third");   // 1/3 as a field without picture shows it
        QTest::newRow("nothing set") << QByteArray() << QChar(',') << 2 << "999 999 999.99"
                                     << "999 999 999.99" << 2 << "0,33";
        // Point and Decimal change how a bare number is shown, 1/3 becoming "0.333", but leave the
        // pictures for sums at their defaults.
        QTest::newRow("point and three decimals")
            << QByteArray("Point=.\r\nDecimal=3\r\n") << QChar('.') << 3 << "999 999 999.99"
            << "999 999 999.99" << 2 << "0.333";
        // Summa does not carry over to Total: the sum picture becomes "99 999.9" while the total
        // keeps "999 999 999.99".
        QTest::newRow("only Summa keeps totals") << QByteArray("Summa=99 999.9\r\n") << QChar(',') << 2 << "99 999.9"
                                                 << "999 999 999.99" << 2 << "0,33";
        QTest::newRow("Summa, Total and Round")
            << QByteArray("Summa=9 999.99\r\nTotal=99 999.99\r\nRound=0\r\n") << QChar(',') << 2 << "9 999.99"
            << "99 999.99" << 0 << "0,33";
        // A negative count is stored as 0, and 1/3 then shows as "0" with no decimal point at all.
        QTest::newRow("negative decimals mean none")
            << QByteArray("Decimal=-1\r\n") << QChar(',') << 0 << "999 999 999.99"
            << "999 999 999.99" << 2 << "0";
    }

    void formats()
    {
        QFETCH(QByteArray, format);
        QFETCH(QChar, point);
        QFETCH(int, decimals);
        QFETCH(QString, summa);
        QFETCH(QString, total);
        QFETCH(int, round);
        QFETCH(QString, third);
        writeFile("Config.INI", "[Boot]\r\nTables=data\r\n");
        // The row's lines are appended right after the [Format] header, so they belong to that
        // section; the row with nothing set leaves the section empty and tests the defaults.
        makeDataFolder("data", "[Boot]\r\nTitle=Склад на Лесной\r\n[Format]\r\n" + format);
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        // value(0) yields an empty message when the list is empty, so building the failure text
        // cannot run out of range.
        QVERIFY2(setup, qPrintable(ui.messages().value(0).text));
        const Globals& g = globals();
        QCOMPARE(g.point, point);
        QCOMPARE(g.decimals, decimals);
        QCOMPARE(g.pic_summa, summa);
        QCOMPARE(g.pic_total, total);
        QCOMPARE(g.round, round);
        // No picture is passed, so the result depends on the point and decimals just loaded: with
        // "." and 3 it is "0.333", with "," and 2 it is "0,33".
        QCOMPARE(Picture::transform(Value(Decimal::fromInt(1) / Decimal::fromInt(3))), third);
        // The price picture is the same in every row, as none of the keys used here touches it.
        QCOMPARE(g.pic_price, QString("999 999.99"));
        QCOMPARE(g.title, QString("Склад на Лесной"));
        QVERIFY(!g.isshutdown);
    }

    // Without Config.INI every folder is the start folder and BASE.INF is read there.
    void foldersWithoutConfigIni()
    {
        makeDataFolder(".");
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QVERIFY2(setup, qPrintable(ui.messages().value(0).text));
        const Globals& g = globals();
        for (const QString& folder : {g.tables, g.reports, g.images, g.plugins})
            QCOMPARE(folder, QString("./"));
        QCOMPARE(Profiles::globalFile(), QString("./BASE.INF"));
        QCOMPARE(setup->defaultFolder(), QString("./"));
        QCOMPARE(kernel.member("SETUP"), setup);
        // The globals keep the relative "./", whereas the connection reports its folder as an
        // absolute path.
        QCOMPARE(DataConnection::instance().folder(), QDir(m_dir->path()).absolutePath());
    }

    void networkFolders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("data folder on a mounted share") << "Tables" << true;
        QTest::newRow("data folder on a server that is not there") << "Tables" << false;
        QTest::newRow("reports on a server that is not there") << "Reports" << false;
        QTest::newRow("images on a server that is not there") << "Images" << false;
    }

    // A network path is connected through its share before the database is opened; on
    // this system a share is connected when it is mounted where the path points.
    void networkFolders()
    {
        QFETCH(QString, key);
        QFETCH(bool, reachable);
        // The local data folder exists in every row, so a refusal comes from the network path and
        // not from missing data.
        makeDataFolder("data");
        // /tmp/xyz as //tmp/xyz written the Windows way: server "tmp", share "xyz".
        QString share = m_dir->path();
        share.replace('/', '\\');
        // With /tmp/xyz the replacement gives \tmp\xyz, and the extra backslash in front makes it
        // \\tmp\xyz\data. The other name is one that no mounted share answers to.
        const QString network = reachable ? "\\" + share + "\\data" : QString("\\\\nosuchserver-ambar\\share\\data");
        // In the Reports and Images rows Tables stays on the good local folder, so the one bad key
        // alone must stop the setup.
        IniFile::write(path("Config.INI"), "Boot", "Tables", key == "Tables" ? network : QString("data"));
        if (key != "Tables")
            IniFile::write(path("Config.INI"), "Boot", key, network);
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QCOMPARE(setup != nullptr, reachable);
        QCOMPARE(globals().isshutdown, !reachable);
        if (reachable) {
            QVERIFY(ui.messages().isEmpty());
            // The stored path has forward slashes, keeps the doubled one in front and ends in a
            // slash, as in //tmp/xyz/data/, while the connection reports the plain /tmp/xyz/data.
            QCOMPARE(globals().tables, "/" + m_dir->path() + "/data/");
            QCOMPARE(DataConnection::instance().folder(), m_dir->filePath("data"));
            return;
        }
        QCOMPARE(ui.messages().size(), 1);
        // The message names the server alone, in capitals, although the INI file has it in small
        // letters with a share and folder behind it.
        QCOMPARE(ui.messages().first().text, QString("Сервер \\\\NOSUCHSERVER-AMBAR не доступен."));
        QCOMPARE(ui.messages().first().code, 16);
        QCOMPARE(ui.messages().first().title, ui.mainCaption());
        // Holds for Reports and Images too: one unreachable folder of any of the three kinds
        // leaves the database unopened.
        QVERIFY(!DataConnection::instance().database());
    }

    void interior_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("wallpaper");
        QTest::addColumn<qint64>("backcolor");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing set") << QByteArray() << "Амбар" << false << qint64(0xFFFFFF) << "Tahoma" << 8;
        QTest::newRow("everything set") << QByteArray(
            "[Desktop]\r\nCaption=Склад\r\nIcon=none.ico\r\nWallPaper=paper.png\r\nBackColor=255\r\n"
            "[Font]\r\nName=Arial\r\nSize=10\r\n")
                                        << "Склад" << true << qint64(255) << "Arial" << 10;
        // A BackColor of -1 is passed on as it is and not replaced by the default 0xFFFFFF.
        QTest::newRow("the settings dialog's -1, a missing wallpaper")
            << QByteArray("[Desktop]\r\nWallPaper=gone.png\r\nBackColor=-1\r\n") << "Амбар" << false << qint64(-1)
            << "Tahoma" << 8;
    }

    void interior()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QString, caption);
        QFETCH(bool, wallpaper);
        QFETCH(qint64, backcolor);
        QFETCH(QString, font);
        QFETCH(int, size);
        makeDataFolder(".");
        // The file is there in every row, but only the row that names it may get a wallpaper.
        writeFile("paper.png", "not checked here, only found");
        // None of the rows has a [Boot] section, so the folders fall back to the start folder,
        // where the data folder was just made.
        writeFile("Config.INI", desktop);
        ScriptedInterface ui;
        Kernel kernel(&ui);
        QVERIFY(Setup::create(kernel, &ui));
        const UserInterface::DesktopLook& look = ui.desktop();
        QCOMPARE(ui.mainCaption(), caption);
        QCOMPARE(look.caption, caption);
        QCOMPARE(look.icon, QString());   // named but missing: no icon of its own
        QCOMPARE(look.wallpaper, wallpaper ? QString("paper.png") : QString());
        QCOMPARE(look.backcolor, backcolor);
        QCOMPARE(look.fontname, font);
        QCOMPARE(look.fontsize, size);
        QCOMPARE(globals().fontname, font);
        QCOMPARE(globals().fontsize, size);
    }

    // Destroy closes the preference table and the tables of users, rights and lookups;
    // the tables of the documents stay open for their document types.
    void destroyClosesItsTables()
    {
        makeDataFolder(".");
        ScriptedInterface ui;
        // Held by pointer so that the case can destroy the kernel, and the setup object with it,
        // while the interface and the work areas live on.
        auto kernel = std::make_unique<Kernel>(&ui);
        QVERIFY(Setup::create(*kernel, &ui));
        WorkAreas& areas = WorkAreas::instance();
        // Checked as open first; otherwise the later check that they are closed would also pass if
        // they had never been opened.
        for (const char* alias : {"CONFIG", "Users", "UsersGrp", "Grant", "Support", "Customer"})
            QVERIFY2(areas.isOpen(alias), alias);
        kernel.reset();
        for (const char* alias : {"CONFIG", "Users", "UsersGrp", "Grant", "Support"})
            QVERIFY2(!areas.isOpen(alias), alias);
        QVERIFY(areas.isOpen("Customer"));
        QVERIFY(areas.isOpen("Invoice"));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
