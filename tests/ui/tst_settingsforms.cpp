// The settings dialog and the boot window over the demo firm: what they show on opening,
// what "Готово" stores, and the boot list's unavailable lines and refused choices.
#include "support_demofirm.h"

#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/setup.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/profile.h"
#include "engine/database.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/listviewcontrol.h"
#include "ui/controls/mycheck.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/dialogs/bootform.h"
#include "ui/dialogs/settingsform.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestSettingsForms : public QObject {
    Q_OBJECT

    QTemporaryDir m_demo;
    std::unique_ptr<QTemporaryDir> m_run;
    ScriptedInterface m_ui;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }
    QString runPath(const QString& name) const { return m_run->filePath(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(DemoFirmSupport::build(demoFolder())); }

    void init()
    {
        m_run = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_run->path());
        resetGlobals();
        globals().localini = runPath("Config.INI");
        QFile config(runPath("Config.INI"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[Boot]\r\nTables=" + demoFolder().toUtf8() + "\r\n");
        config.close();
        UserInterface::setCurrent(&m_ui);
    }

    void cleanup()
    {
        UserInterface::setCurrent(nullptr);
        DataConnection::instance().close();
        QDir::setCurrent(QDir::tempPath());
    }

    // The boxes show Config.INI's values or their defaults (quit and confirm ticked, no
    // print dialog) and the demo firm's rates; the rates typed are the next documents'
    // defaults.
    void settingsDialogStoresWhatIsTyped()
    {
        Kernel kernel(&m_ui);
        Setup* setup = Setup::create(kernel, &m_ui);
        QVERIFY2(setup, qPrintable(m_ui.messages().value(0).text));
        SettingsForm form(*setup);
        QTimer::singleShot(0, &form, [&] {
            // A failed check returns early: the dialog must close all the same.
            const auto closing = qScopeGuard([&] { form.reject(); });
            QCOMPARE(form.windowTitle(), QString("Настройки"));
            QCOMPARE(form.pages()->count(), 3);
            QCOMPARE(form.pages()->tabText(0), QString("Оформление"));
            QCOMPARE(form.pages()->tabText(1), QString("Данные"));
            QCOMPARE(form.pages()->tabText(2), QString("Документы"));
            QVERIFY(form.quitBox()->isChecked());
            QVERIFY(form.confirmBox()->isChecked());
            QVERIFY(!form.promptBox()->isChecked());
            QCOMPARE(form.ndsBox()->value().toInt(), 20);
            QCOMPARE(form.taxBox()->value().toInt(), 0);
            QCOMPARE(setup->form.data(), static_cast<QObject*>(&form));
            QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(form.pages()->currentIndex(), 1);
            form.ndsBox()->setValue(Value(qint64(18)));
            form.taxBox()->setValue(Value(qint64(3)));
            form.captionBox()->setValue(Value(QString(" Амбар на Лесной ")));
            form.promptBox()->setChecked(true);
            form.cmdOk()->click();
        });
        QVERIFY(form.showModal());
        QCOMPARE(Profiles::GetDefault("Common", "NDS", Value(qint64(0))).toInt(), 18);
        QCOMPARE(Profiles::GetDefault("Common", "Tax", Value(qint64(0))).toInt(), 3);
        QCOMPARE(IniFile::read(runPath("Config.INI"), "Desktop", "BackColor"), std::optional<QString>("-1"));
        QCOMPARE(IniFile::read(runPath("Config.INI"), "Print", "Prompt"), std::optional<QString>("Yes"));
        QCOMPARE(m_ui.mainCaption(), QString("Амбар на Лесной"));
        // The demo firm's defaults go back for the other tests.
        Profiles::SetGlobalProfile("Default", "Common.NDS", Value(qint64(20)));
        Profiles::SetGlobalProfile("Default", "Common.Tax", Value(qint64(0)));
    }

    // A folder whose BASE.INF went shows as an unreadable line; choosing it keeps the
    // window open, choosing a good one closes it with that folder.
    void bootWindowRefusesUnavailableLines()
    {
        QDir().mkpath(runPath("gone"));
        QFile config(runPath("Config.INI"));
        QVERIFY(config.open(QIODevice::Append));
        config.write("[MultiBoot]\r\nДемо=" + demoFolder().toUtf8() + "\r\nПропала=" + runPath("gone").toUtf8()
                     + "\r\n");
        config.close();
        BootForm form;
        QCOMPARE(form.windowTitle(), QString("Выбор варианта загрузки данных"));
        ListViewControl* list = form.list();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("*** Основная ***"));
        QVERIFY(list->isColumnHidden(1));
        const QColor background = form.palette().color(QPalette::Window);
        QCOMPARE(list->topLevelItem(2)->foreground(0).color(), background);
        QTimer::singleShot(0, &form, [&] {
            const auto closing = qScopeGuard([&] { form.reject(); });
            list->setCurrentItem(list->topLevelItem(2));
            form.finish();
            QVERIFY(form.isVisible());
            QCOMPARE(m_ui.messages().value(0).text, QString("Выбранный вариант недоступен для загрузки"));
            list->setCurrentItem(list->topLevelItem(1));
            QCOMPARE(form.folderBox()->text(), demoFolder());
            form.finish();
        });
        QCOMPARE(form.run(), demoFolder());
    }
};

QTEST_MAIN(TestSettingsForms)
#include "tst_settingsforms.moc"
