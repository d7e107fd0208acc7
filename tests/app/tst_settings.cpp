// The settings dialog's values read from and stored into Config.INI and BASE.INF, the
// named data folders of the boot window, and switching the connected data folder.
#include "app/bootlist.h"
#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/setup.h"
#include "app/setupsettings.h"
#include "app/setupwindows.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/profile.h"
#include "engine/datafolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A registered object whose Close answers as told, recording that it was asked.
class Closer : public QObject {
    Q_OBJECT
public:
    // The answer is fixed at construction, while asked counts the calls, so a test can tell
    // "agreed" from "was never asked".
    explicit Closer(bool allow) : allow(allow) {}
    bool allow;
    int asked = 0;
    // Q_INVOKABLE enters Close in the meta-object, so it can be called by name on a plain QObject
    // pointer.
    Q_INVOKABLE bool Close()
    {
        ++asked;
        return allow;
    }
};

// Answers in place of the settings and boot windows without showing anything. An empty location
// means that the user chose no folder.
class BootAnswer : public SetupWindows {
public:
    QString location;
    int settingsRuns = 0;
    void runSettings(Setup& setup) override
    {
        ++settingsRuns;
        // Must come before Read(), which does nothing while form is null.
        setup.form = &setup;   // any object stands for the open dialog
        setup.Read();
    }
    QString runBoot() override { return location; }
};

}   // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Replaced before each test function; destroying the old QTemporaryDir deletes its files, so
    // no test sees another's Config.INI.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Writes the bytes as given, without text mode, so line ends and Windows-1251 letters reach
    // the file unchanged.
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // A file that cannot be opened reads as empty, which then fails the caller's comparison.
    QByteArray readFile(const QString& name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Null and empty texts differ here: without a second argument the BASE.INF from create() stays
    // as it is, while any given text, even an empty one, replaces it.
    void makeDataFolder(const QString& folder, const QByteArray& baseInf = QByteArray())
    {
        QString error;
        QVERIFY2(DataFolder(path(folder)).create(std::nullopt, {}, &error), qPrintable(error));
        if (!baseInf.isNull())
            writeFile(folder + "/BASE.INF", baseInf);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The current directory is
    // moved into the new folder because the tests use relative names such as "main", and localini
    // is set after the reset, which would drop it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        resetGlobals();
        globals().localini = path("Config.INI");
    }

    // Also runs after a failed test. The windows object lived on the test's stack, so the pointer
    // to it is dropped; the connection is closed and the current directory moved away so that the
    // folder can be deleted.
    void cleanup()
    {
        SetupWindows::setCurrent(nullptr);
        DataConnection::instance().close();
        QDir::setCurrent(QDir::tempPath());
    }

    // No Config.INI is written, so each value has to come from the built-in defaults or, for the
    // two folders, from the globals.
    void freshInstallationDefaults()
    {
        makeDataFolder(".");
        const SetupSettings s = SetupSettings::read();
        QVERIFY(s.quit);
        QVERIFY(s.exitConfirm);
        QVERIFY(!s.printPrompt);
        QCOMPARE(s.nds.toInt(), 20);
        QCOMPARE(s.tax.toInt(), 5);
        QCOMPARE(s.owner.toText(), QString());
        QCOMPARE(s.tables, globals().tables);
        QCOMPARE(s.plugins, globals().plugins);
    }

    // What the dialog stores is what the next document takes as its default, the
    // background colour is always -1, and a Windows-1251 Config.INI stays Windows-1251.
    void storedValuesReadBack()
    {
        makeDataFolder(".");
        globals().tables = m_dir->path() + '/';
        // The escapes spell "Склад" in Windows-1251. They give the file a recognisable encoding
        // that the later write must keep, and a colour of 255 that it must replace with -1.
        writeFile("Config.INI", "[Desktop]\r\nCaption=\xD1\xEA\xEB\xE0\xE4\r\nBackColor=255\r\n");
        SetupSettings s = SetupSettings::read();
        QCOMPARE(s.caption, QString("Склад"));
        s.nds = Value(qint64(18));
        s.tax = Value(qint64(3));
        s.owner = Value(QString("7"));
        // Given with blanks at both ends, like the tables folder below; the checks of the file
        // expect both trimmed.
        s.caption = "  Амбар на Лесной ";
        s.printPrompt = true;
        s.quit = false;
        s.tables = " data ";
        QVERIFY(s.write());
        // Reads through the profiles rather than SetupSettings, with defaults of 0 that cannot
        // pass for the stored 18.
        QCOMPARE(Profiles::GetDefault("Common", "NDS", Value(qint64(0))).toInt(), 18);
        QCOMPARE(Profiles::GetDefault("Common", "Tax", Value(qint64(0))).toInt(), 3);
        QCOMPARE(Profiles::GetDefault("Common", "Owner", Value(QString())).toText(), QString("7"));
        QCOMPARE(IniFile(path("Config.INI")).encoding(), IniFile::Encoding::Windows1251);
        QVERIFY(readFile("Config.INI").contains("Caption=\xC0\xEC\xE1\xE0\xF0 \xED\xE0 \xCB\xE5\xF1\xED\xEE\xE9\r\n"));
        QCOMPARE(IniFile::read(path("Config.INI"), "Desktop", "BackColor"), std::optional<QString>("-1"));
        QCOMPARE(IniFile::read(path("Config.INI"), "Boot", "Tables"), std::optional<QString>("data"));
        // Read afresh from the files. Both switches that were turned over come back so, and
        // exitConfirm, which was left alone, keeps its default.
        const SetupSettings back = SetupSettings::read();
        QVERIFY(back.printPrompt);
        QVERIFY(!back.quit);
        QVERIFY(back.exitConfirm);
    }

    // Read fills the fields only while the dialog is open; Write applies the caption.
    void setReadsAndWriteApplies()
    {
        makeDataFolder(".");
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QVERIFY(setup);
        BootAnswer windows;
        SetupWindows::setCurrent(&windows);
        writeFile("Config.INI", "[Global]\r\n");
        Profiles::SetGlobalProfile("Default", "Common.NDS", Value(qint64(10)));
        // A value that is stored nowhere, so it shows whether Read() replaced it: it stays 99
        // while no dialog is open and becomes the profile's 10 inside Set().
        setup->fields.nds = Value(qint64(99));
        setup->Read();
        QCOMPARE(setup->fields.nds.toInt(), 99);   // no dialog open: nothing read
        setup->Set();
        QCOMPARE(windows.settingsRuns, 1);
        QCOMPARE(setup->fields.nds.toInt(), 10);
        // Set() clears the form once the window returns, so a later Read() does nothing again.
        QVERIFY(!setup->form);
        setup->fields.caption = "Касса";
        QVERIFY(setup->Write());
        // Write() changes the running program as well as the file: both the main window and the
        // desktop take the new caption at once.
        QCOMPARE(ui.mainCaption(), QString("Касса"));
        QCOMPARE(ui.desktop().caption, QString("Касса"));
    }

    void bootLines()
    {
        makeDataFolder("main");
        makeDataFolder("second");
        makeDataFolder("broken");
        QFile::remove(path("broken/BASE.INF"));
        writeFile("Config.INI",
                  "[Boot]\r\nTables=main\r\n[MultiBoot]\r\nВторой=second\r\nЛоманый=broken\r\nНет=missing\r\n"
                  "Пусто=\r\n");
        // Works without a user interface, as nothing in this test has to show a message.
        BootList list(nullptr, "Выбор");
        list.requery();
        const QList<BootList::Line>& lines = list.lines();
        // The main folder and four named entries would make five lines, but only four are listed.
        // The main folder comes first and the rest keep the order of the file.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].name, BootList::kMain);
        QCOMPARE(lines[0].folder, QString("main"));
        QCOMPARE(lines[1].name, QString("Второй"));
        QCOMPARE(lines[1].folder, QString("second"));
        QVERIFY(lines[1].available);
        QCOMPARE(lines[2].folder, QString("broken"));
        // A folder without BASE.INF stays in the list but is marked unavailable, so it can be seen
        // and not chosen.
        QVERIFY(!lines[2].available);
        QCOMPARE(lines[3].folder, QString());
        QCOMPARE(list.choose(1), QString("second"));
    }

    void bootChoiceRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("nothing selected") << -1 << "Место загрузки не выбрано" << MessageIcon::Information;
        QTest::newRow("no BASE.INF") << 1 << "Выбранный вариант недоступен для загрузки" << MessageIcon::Exclamation;
    }

    void bootChoiceRefused()
    {
        QFETCH(int, index);
        QFETCH(QString, message);
        QFETCH(int, icon);
        makeDataFolder("broken");
        QFile::remove(path("broken/BASE.INF"));
        writeFile("Config.INI", "[MultiBoot]\r\nЛоманый=broken\r\n");
        ScriptedInterface ui;
        BootList list(&ui, "Выбор варианта загрузки данных");
        list.requery();
        QCOMPARE(list.choose(index), QString());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages()[0].text, message);
        QCOMPARE(ui.messages()[0].code, icon);
        QCOMPARE(ui.messages()[0].title, QString("Выбор варианта загрузки данных"));
    }

    void addingFolders()
    {
        makeDataFolder("second");
        makeDataFolder("noinf");
        QFile::remove(path("noinf/BASE.INF"));
        QDir().mkpath(path("empty"));
        ScriptedInterface ui;
        BootList list(&ui, "Выбор");
        QStringList asked;
        // Records each prompt with the name offered, so the test can see when the user was asked
        // as well as what. The offer is the folder's own name, "second".
        const auto ask = [&asked](const QString& prompt, const QString& offer) {
            asked << prompt + '|' + offer;
            return QString("Склад 2");
        };
        // Refused for want of a database container, and the next one for want of BASE.INF. Both
        // checks come before the question, as asked holds a single entry afterwards.
        QVERIFY(!list.add(path("empty"), ask));
        QVERIFY(!list.add(path("noinf"), ask));
        QVERIFY(list.add(path("second"), ask));
        QCOMPARE(asked, QStringList {"Укажите наименование для загрузки данных|second"});
        QCOMPARE(list.lines().size(), 2);
        QCOMPARE(list.lines()[1].name, QString("Склад 2"));
        // The same folder by a longer path. Paths are compared after being resolved, and again
        // before asking, so the count stays at 1.
        QVERIFY(!list.add(path("second") + "/../second/", ask));
        QCOMPARE(asked.size(), 1);
        QStringList texts;
        for (const auto& m : ui.messages())
            texts << m.text;
        // One message for each refusal, in the order of the calls; the last names the line that
        // already holds the folder.
        QCOMPARE(texts,
                 (QStringList {"Не найден файл контейнера базы данных", "Не найден файл описания определения загрузки",
                               "Указанный вариант загрузки уже есть под именем \"Склад 2\"."}));
        // No name given: nothing added.
        makeDataFolder("third");
        QVERIFY(!list.add(path("third"), [](const QString&, const QString&) { return QString(); }));
        QCOMPARE(list.lines().size(), 2);
    }

    void renaming()
    {
        makeDataFolder("second");
        writeFile("Config.INI", "[MultiBoot]\r\nВторой=second\r\n");
        BootList list(nullptr, "Выбор");
        list.requery();
        int asked = 0;
        const auto ask = [&asked](const QString&, const QString&) {
            ++asked;
            return QString("Филиал");
        };
        // The main folder has no name of its own to change, so the call returns before asking.
        QVERIFY(!list.rename(0, ask));
        QCOMPARE(asked, 0);
        QVERIFY(list.rename(1, ask));
        QCOMPARE(list.lines()[1].name, QString("Филиал"));
        QCOMPARE(list.lines()[1].folder, QString("second"));
        // The new key takes the place of the old one; had it only been added, both names would be
        // listed.
        QCOMPARE(IniFile::readKeys(path("Config.INI"), "MultiBoot"), QStringList {"Филиал"});
    }

    // Switching to another folder names its data set in the caption; switching back
    // restores the plain caption.
    void switchingFolders()
    {
        makeDataFolder("main", "[Boot]\r\nTitle=Главный\r\n");
        makeDataFolder("second", "[Boot]\r\nTitle=Филиал на Лесной\r\n");
        makeDataFolder("untitled", "[Boot]\r\n");
        writeFile("Config.INI", "[Boot]\r\nTables=main\r\n[Desktop]\r\nCaption=Амбар\r\n");
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QVERIFY(setup);
        Closer closer(true);
        kernel.Reg(&closer);
        BootAnswer windows;
        SetupWindows::setCurrent(&windows);
        windows.location = path("second");
        QVERIFY(setup->ReBoot());
        QCOMPARE(closer.asked, 1);
        // The caption is followed by two blanks and the title from the new folder's BASE.INF in
        // brackets.
        QCOMPARE(ui.mainCaption(), QString("Амбар  (Филиал на Лесной)"));
        QCOMPARE(DataConnection::instance().folder(), QDir(path("second")).absolutePath());
        QCOMPARE(ui.infoTexts(), (QStringList {"Отключение данных…", "Подключение данных…"}));
        QVERIFY(setup->switchTo(path("untitled")));
        // Without a title in BASE.INF the folder itself is shown in the brackets.
        QCOMPARE(ui.mainCaption(), "Амбар  (" + globals().tables + ")");
        QVERIFY(setup->switchTo("main"));
        QCOMPARE(ui.mainCaption(), QString("Амбар"));
        // An empty answer cancels the boot before any object is asked to close, so the count of 3
        // comes from the three switches that went ahead.
        windows.location.clear();
        QVERIFY(!setup->ReBoot());
        QCOMPARE(closer.asked, 3);
    }

    // The three objects are registered in the order they are to be asked. The first agrees, the
    // second refuses and the third is never reached, and the connection stays on the main folder.
    void refusedCloseKeepsTheData()
    {
        makeDataFolder("main");
        makeDataFolder("second");
        writeFile("Config.INI", "[Boot]\r\nTables=main\r\n");
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QVERIFY(setup);
        Closer first(true);
        Closer refusing(false);
        Closer after(true);
        kernel.Reg(&first);
        kernel.Reg(&refusing);
        kernel.Reg(&after);
        QVERIFY(!setup->switchTo(path("second")));
        QCOMPARE(first.asked, 1);
        QCOMPARE(after.asked, 0);
        QCOMPARE(DataConnection::instance().folder(), QDir(path("main")).absolutePath());
    }

    // A folder that cannot be connected is told, and the folder that worked comes back.
    void failedSwitchGoesBack()
    {
        makeDataFolder("main");
        // Made by hand and not with makeDataFolder, so the folder has a BASE.INF but no database:
        // it looks bootable and fails only on connecting.
        QDir().mkpath(path("bad"));
        writeFile("bad/BASE.INF", "[Boot]\r\n");
        writeFile("Config.INI", "[Boot]\r\nTables=main\r\n");
        ScriptedInterface ui;
        Kernel kernel(&ui);
        Setup* setup = Setup::create(kernel, &ui);
        QVERIFY(setup);
        const QString before = globals().tables;
        // Queued before the switch, because the question comes up inside it; the empty answer ends
        // the attempt and starts the return to the old folder.
        ui.answerFolder(QString());   // the connection asks for another folder: cancelled
        QVERIFY(!setup->switchTo(path("bad")));
        QVERIFY(!ui.messages().isEmpty());
        // Looks for the message by its beginning among all that were shown, as others may come
        // before it and its ending is not fixed here.
        bool told = false;
        for (const auto& m : ui.messages())
            told = told || m.text.startsWith("Загрузка данных не получилась.");
        QVERIFY(told);
        QVERIFY(ui.infoTexts().contains("Попытка отката загрузки…"));
        // Both the folder in the globals and the live connection must be back, or later file
        // access and the database would point to different places.
        QCOMPARE(globals().tables, before);
        QCOMPARE(DataConnection::instance().folder(), QDir(path("main")).absolutePath());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
