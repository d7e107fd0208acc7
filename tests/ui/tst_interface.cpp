// The menus and toolbar of the item table and the interface state that the active
// window sets: what is enabled and shown with no window, a list, a document, a dialog.
#include "ui/shell/face.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/mytoolbar.h"
#include "ui/shell/toolbarbutton.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Runs the interface object against a real main window and checks the menus, toolbar and enabled
// state it produces. A fixture loads the item table, replaces the shell and shutdown handlers with
// recorders and shows the face. The tests then activate plain widgets carrying dynamic properties,
// or a modal dialog, and read the result back through menu actions and toolbar buttons. Commands
// are fired through the same actions and buttons, and the recorders tell where each one went.
struct Fixture {
    MainWindow window;
    // Declared after the window, so it is built on a finished window and destroyed first, while
    // the menu bar it cleans up still exists.
    InterFace face {&window};
    QList<int> shell;
    int shutdowns = 0;

    // The items are added before Show(), as the tests read the menus and toolbar right after
    // construction. Both handlers capture this, so a fixture must stay where it was built and not
    // be copied.
    Fixture()
    {
        InterfaceItems::add(face);
        face.setShell([this](int code) { shell << code; });
        face.setShutdown([this] { ++shutdowns; });
        face.Show();
    }
    // The action is dereferenced unchecked, so the name must be one from the item table.
    bool enabled(const char* name) { return face.menuAction(QString::fromLatin1(name))->isEnabled(); }
    // Separators come back as "-", so a comparison covers the grouping as well as the prompts.
    // Visibility is not looked at: an action that is merely hidden would still be listed.
    QStringList documentMenu()
    {
        QStringList prompts;
        for (QAction* action : face.popupMenu(QStringLiteral("View"))->actions())
            prompts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return prompts;
    }
};

}   // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for its namesake.
// No state is kept in the class, so each test can run alone.
class TestInterface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolbarOrder()
    {
        Fixture f;
        const QStringList names = f.face.ToolBar()->controlNames();
        // The whole list is compared, so a control added, dropped or moved in the item table has
        // to be changed here too.
        QCOMPARE(names,
                 QStringList({"New", "Open", "Save", "FSP1", "List", "FSP3", "Print", "Preview", "FSP4", "ESP3", "Find",
                              "ToExcel", "ToHTML", "QReport", "SSP1", "Calc", "SSP9"}));
        QCOMPARE(f.face.ToolBar()->windowTitle(), QStringLiteral("Панель управления"));
        QCOMPARE(f.face.ToolBar()->button("New")->toolTip(), QStringLiteral("Новый"));
        QVERIFY(!f.face.ToolBar()->button("New")->icon().isNull());
    }

    void menuBarPadsAndKeys()
    {
        Fixture f;
        QStringList pads;
        for (QAction* pad : f.window.menuBar()->actions())
            pads << pad->text();
        QCOMPARE(pads, QStringList({"&Файл", "&Правка", "&Документ", "&Сервис", "О&кно"}));
        QCOMPARE(f.face.menuAction("Save")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(f.face.menuAction("Preview")->shortcut(), QKeySequence("Shift+F5"));
        // Bars without a numeric command are numbered from 201 in their popup.
        QCOMPARE(f.face.item("ViewGrid")->bar(), 201);
        // The same 201 as ViewGrid: the numbering starts again in each popup, so such a number
        // identifies a bar only together with its popup.
        QCOMPARE(f.face.item("ESP1")->bar(), 201);
        QCOMPARE(f.face.item("New")->bar(), 10);
    }

    void state_data()
    {
        QTest::addColumn<int>("kind");   // 0 none, 1 list, 2 cash order, 3 invoice, 4 modal dialog
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("documentMenu");
        QTest::addColumn<bool>("padView");
        // Stricter than having no window: New, List, PrintSetup and Calc work without a window but
        // not under a modal dialog.
        const QStringList masked {"New",     "Open",        "Save", "Delete",  "List",   "PrintSetup", "Print",
                                  "Preview", "PrintModify", "Find", "ToExcel", "ToHTML", "QReport",    "Calc"};
        QTest::newRow("no window") << 0 << QStringList({"New", "List", "PrintSetup", "Calc", "Quit", "Copy"})
                                   << QStringList({"Open", "Save", "Delete", "Print", "Preview", "PrintModify", "Find",
                                                   "ToExcel", "ToHTML", "QReport"})
                                   << QStringList() << false;
        QTest::newRow("list window") << 1
                                     << QStringList(
                                            {"New", "Open", "Delete", "List", "Print", "Find", "ToExcel", "QReport"})
                                     << QStringList({"Save"})
                                     << QStringList({"Настройка списка ...", "Настройка колонки ..."}) << true;
        QTest::newRow("cash order window")
            << 2 << QStringList({"Save", "Print", "New"}) << QStringList({"Open", "Find", "Delete"})
            << QStringList({"Клиент", "-", "Владелец", "-", "Примечание"}) << true;
        QTest::newRow("invoice window") << 3 << QStringList({"Save"}) << QStringList({"Open"})
                                        << QStringList({"Клиент", "Данные", "Опции документа", "-", "Владелец", "-",
                                                        "Примечание"})
                                        << true;
        // The pad stays enabled here although its menu is empty, unlike the row with no window.
        QTest::newRow("modal dialog") << 4 << QStringList({"Quit", "Copy"}) << masked << QStringList() << true;
    }

    void state()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, documentMenu);
        QFETCH(bool, padView);
        Fixture f;
        // A bare QWidget is enough, since what makes it a list or a document is set below as
        // properties.
        QWidget window;
        QDialog dialog;
        if (kind == 1) {
            window.setProperty("view", true);
            window.setProperty("facemask", 2);
        } else if (kind == 2 || kind == 3) {
            window.setProperty("documentform", true);
            // The masks are 48 and 112. The added 64 is the sole difference between the two kinds,
            // so it accounts for "Данные" and "Опции документа" in the invoice's menu.
            window.setProperty("facemask", kind == 2 ? 16 + 32 : 16 + 32 + 64);
        }
        // Puts every row in the same starting state, and is the whole action for kind 0.
        f.face.DeactivateForm();
        if (kind == 4) {
            dialog.setModal(true);
            f.face.ActivateForm(&dialog);
        } else if (kind > 0) {
            f.face.ActivateForm(&window);
        }
        for (const QString& name : enabled) {
            QVERIFY2(f.face.menuAction(name)->isEnabled(), qPrintable(name));
            // Items such as Quit, Copy and Delete have no toolbar button; the pointer is then null
            // and the menu action alone is checked.
            if (ToolBarButton* button = f.face.ToolBar()->button(name))
                QVERIFY2(button->isEnabled(), qPrintable(name));
        }
        for (const QString& name : disabled) {
            QVERIFY2(!f.face.menuAction(name)->isEnabled(), qPrintable(name));
            if (ToolBarButton* button = f.face.ToolBar()->button(name))
                QVERIFY2(!button->isEnabled(), qPrintable(name));
        }
        QCOMPARE(f.documentMenu(), documentMenu);
        QCOMPARE(f.face.menuAction("PadView")->isEnabled(), padView);
    }

    void modalDialogClosedRestoresTheWindowBelow()
    {
        Fixture f;
        QWidget list;
        // No facemask is set, so Open has to come back on the strength of the view property.
        list.setProperty("view", true);
        f.face.ActivateForm(&list);
        QDialog dialog;
        dialog.setModal(true);
        f.face.ActivateForm(&dialog);
        QVERIFY(!f.enabled("Open"));
        // Closing the dialog is represented by activating the list again, with no deactivation in
        // between.
        f.face.ActivateForm(&list);
        QVERIFY(f.enabled("Open"));
        QVERIFY(f.face.ToolBar()->button("Open")->isEnabled());
        QCOMPARE(f.face.state(), 3);
    }

    void commands()
    {
        Fixture f;
        f.face.DeactivateForm();
        f.face.menuAction("New")->trigger();
        f.face.ToolBar()->button("List")->click();
        // A menu action and a toolbar click reach the same handler, which receives the bar number:
        // 10 is what New reports as its bar.
        QCOMPARE(f.shell, QList<int>({10, 14}));
        // Quit goes to the shutdown with its question, never to operation 1.
        f.face.menuAction("Quit")->trigger();
        QCOMPARE(f.shutdowns, 1);
        QCOMPARE(f.shell, QList<int>({10, 14}));
        int calc = 0;
        // The command is registered after Show(), so it must be looked up when the button is
        // clicked.
        f.face.setCommand("runcalc", [&calc] { ++calc; });
        f.face.ToolBar()->button("Calc")->click();
        QCOMPARE(calc, 1);
    }

    void russianLayoutKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("latin");
        QTest::newRow("Ы is S") << int(0x042B) << int(Qt::Key_S);
        QTest::newRow("ф is A") << int(0x0444) << int(Qt::Key_A);
        QTest::newRow("Д is L") << int(0x0414) << int(Qt::Key_L);
        // This is the Cyrillic letter 0x041A, which shares a key with R; it is not the Latin K it
        // resembles.
        QTest::newRow("К is R") << int(0x041A) << int(Qt::Key_R);
        QTest::newRow("Latin is none") << int(Qt::Key_S) << 0;
    }

    void russianLayoutKeys()
    {
        QFETCH(int, key);
        QFETCH(int, latin);
        QCOMPARE(InterFace::latinKeyOf(key), latin);
    }

    void russianCtrlKeyRunsTheItem()
    {
        Fixture f;
        QWidget document;
        document.setProperty("documentform", true);
        // Save is disabled without a window, so a document has to be active before the key can run
        // it.
        f.face.ActivateForm(&document);
        // 0x042B maps to S, and Ctrl+S is the shortcut of Save, so operation 32 reaches the shell.
        QVERIFY(f.face.triggerLayoutKey(0x042B, Qt::ControlModifier));   // Ctrl+Ы
        QCOMPARE(f.shell, QList<int>({32}));
        f.face.DeactivateForm();
        QVERIFY(!f.face.triggerLayoutKey(0x042B, Qt::ControlModifier));   // Save is unavailable
    }

    void doObjCallsTheDocumentBehindTheWindow()
    {
        Fixture f;
        // No form was activated, so the call has no document to go to and its result must read as
        // false.
        QCOMPARE(f.face.DoObj("GetCustomer()").toBool(), false);
    }

    void destroyingRestoresTheMainMenu()
    {
        // The fixture is not used because the face has to be destroyed while the window lives on.
        MainWindow window;
        QMenu* own = window.menuBar()->addMenu(QStringLiteral("Отладка"));
        {
            InterFace face(&window);
            InterfaceItems::add(face);
            face.Show();
            // Five pads of the face plus the window's own menu make six.
            QCOMPARE(window.menuBar()->actions().size(), 6);
        }
        // Action pointers are compared, so the window's own menu must be the same object, not one
        // rebuilt with the same text.
        QCOMPARE(window.menuBar()->actions(), QList<QAction*>({own->menuAction()}));
    }
};

QTEST_MAIN(TestInterface)
#include "tst_interface.moc"
