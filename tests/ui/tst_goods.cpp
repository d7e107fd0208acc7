// The goods catalogue as a clerk works it on the demo firm: groups and goods made,
// changed and deleted from the storage view with the keys (on SQLite and PostgreSQL), the
// item and group windows, the group and item pickers, the view's first size and its
// return after being closed maximised, and a find in the goods pane that moves the
// group pane to the group of the item found.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/testserver.h"
#include "support_demofirm.h"
#include "trade/item.h"
#include "trade/pickers.h"
#include "trade/pickerssetup.h"
#include "trade/pickerswindows.h"
#include "trade/storage.h"
#include "trade/trademodule.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/groupbox.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/mytext.h"
#include "ui/controls/taxcalc.h"
#include "ui/controls/textcombo.h"
#include "ui/controls/tmgroup.h"
#include "ui/dialogs/findform.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/dialogs/pickerplacement.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/itemform.h"
#include "ui/documents/partform.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/split.h"
#include "ui/lists/storageview.h"
#include "ui/lists/storageviewsui.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

const QString kSqlite = QStringLiteral("sqlite");

// The program as a clerk starts it on a demo firm: the main window with its menu, the
// document windows, the storage view and the pickers' lists.
struct GoodsFirm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    StorageViewsUi views {window.mdiArea()};
    PickerDialogs pickers;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<InterFace> face;

    explicit GoodsFirm(const QString& folder)
    {
        globals().userid = QStringLiteral("tester");
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        StorageViews::setCurrent(&views);
        PickersWindows::setCurrent(&pickers);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
        face = std::make_unique<InterFace>(&window);
        InterfaceItems::add(*face);
        face->Show();
        face->follow();
        window.resize(1100, 760);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    ~GoodsFirm()
    {
        // Windows a failed check left open go before the types they belong to.
        QList<QPointer<QWidget>> left;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<DocumentForm*>(top))
                left.append(top);
        for (const QPointer<QWidget>& form : left)
            delete form.data();
        face.reset();
        kernel.reset();
        PickersWindows::setCurrent(nullptr);
        StorageViews::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    Document* type(const QString& name) const { return DemoFirmSupport::type(*kernel, name); }
    Storage* storage() const
    {
        for (int i = 1; i <= kernel->documentcount(); ++i)
            if (auto* stock = qobject_cast<Storage*>(kernel->document(i)))
                return stock;
        return nullptr;
    }

    // F4 and "Склад" in the chooser.
    StorageView* list()
    {
        ui.chooseLine(0);
        kernel->Shell(Value(qint64(14)));
        const QList<UserInterface::ChooserLine> lines = ui.choices().last().lines;
        for (int line = 0; line < lines.size(); ++line) {
            if (!lines.at(line).text.endsWith(QStringLiteral("Склад")))
                continue;
            ui.chooseLine(line + 1);
            if (!kernel->Shell(Value(qint64(14))).toBool())
                return nullptr;
            auto* view = qobject_cast<StorageView*>(storage()->listform());
            ui.setActiveWindow(view);
            QCoreApplication::processEvents();
            return view;
        }
        return nullptr;
    }

    Table* groups() const { return WorkAreas::instance().table(QStringLiteral("Part")); }
    Table* items() const { return WorkAreas::instance().table(QStringLiteral("Item")); }

    // The stored rows of a table with that name, read apart from the program's areas.
    QList<Record> named(const QString& table, const QString& name) const
    {
        Table scan(*db, table, QStringLiteral("scan"));
        QList<Record> found;
        scan.scan([&](const Table& row) {
            if (row.field(QStringLiteral("name")).toText().trimmed() == name)
                found.append(row.record());
            return true;
        });
        return found;
    }
};

// The document window that has just opened for that type.
template <class Form> Form* formOf(Document* type)
{
    Form* form = type ? qobject_cast<Form*>(type->form()) : nullptr;
    return form && QTest::qWaitForWindowExposed(form) ? form : nullptr;
}

// Types the text key by key, Cyrillic included, as the keyboard would.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Tab through the window until the control has the focus, as a clerk does; at the last
// control the clerk goes back with Shift+Tab.
bool tabTo(QWidget* window, QWidget* control)
{
    Qt::KeyboardModifiers direction = Qt::NoModifier;
    for (int step = 0; step < 80; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == control || (focused && focused->focusProxy() == control)
            || (focused && focused->parentWidget() == control))
            return true;
        QTest::keyClick(focused ? focused : window, Qt::Key_Tab, direction);
        if (QApplication::focusWidget() == focused)
            direction = Qt::ShiftModifier;
    }
    return false;
}

// Types into the focused box and leaves it, so that it is written into the record.
void typeInto(QWidget* window, QWidget* box, const QString& text)
{
    QVERIFY(tabTo(window, box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    typeText(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// The clerk comes back to a pane of the view (the main window active, the pane focused).
bool focusPane(MainWindow& window, StorageView* view, MyGrid* pane)
{
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    pane->setFocus();
    return QTest::qWaitFor([&] { return view->activegrid() == pane; });
}

QString shownName(MyGrid* grid)
{
    const int row = grid->currentIndex().row();
    return row < 0 ? QString() : grid->listModel()->value(row, 0).toText().trimmed();
}

QStringList shownNames(MyGrid* grid)
{
    QStringList names;
    for (int row = 0; row < grid->listModel()->rowCount(); ++row)
        names << grid->listModel()->value(row, 0).toText().trimmed();
    return names;
}

Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text), QChar('.'))); }

}   // namespace

class TestGoods : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_schema;

    QString folder(const QString& backend) const { return m_dir.path() + QChar('/') + backend; }

    // A fresh demo firm for each test that writes, on the backend of the row.
    QString freshFirm(const QString& backend)
    {
        static int made = 0;
        const QString path = folder(backend) + QString::number(++made);
        if (backend == kSqlite)
            return DemoFirmSupport::build(path) ? path : QString();
        const QString schema = m_schema + QString::number(made);
        m_schemas << schema;
        return DemoFirmSupport::buildOnServer(path, schema) ? path : QString();
    }
    QStringList m_schemas;

private Q_SLOTS:
    void initTestCase()
    {
        m_schema = TestServer::uniqueSchema(QStringLiteral("goods"));
        QVERIFY(DemoFirmSupport::build(folder(kSqlite)));
    }

    void cleanupTestCase()
    {
        for (const QString& schema : std::as_const(m_schemas))
            TestServer::dropSchema(schema);
    }

    void clerkKeepsTheCatalogue_data() { TestServer::addBackendRows(); }

    // F2 in the group pane makes a group, F2 in the goods pane two goods in it, Enter
    // opens one to change its price, F8 deletes: the group only once it is empty.
    void clerkKeepsTheCatalogue()
    {
        QFETCH(QString, backend);
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        const QString path = freshFirm(backend);
        QVERIFY(!path.isEmpty());
        GoodsFirm firm(path);
        StorageView* view = firm.list();
        QVERIFY(view);
        Document* groupType = firm.type(QStringLiteral("PART"));
        Document* itemType = firm.type(QStringLiteral("ITEM"));

        // A new group: F2 in the group pane, its name, Esc and "Да".
        QVERIFY(focusPane(firm.window, view, view->leftGrid()));
        press(view->leftGrid(), Qt::Key_F2);
        auto* partForm = formOf<PartForm>(groupType);
        QVERIFY(partForm);
        QCOMPARE(partForm->windowTitle(), QStringLiteral("Группа товаров"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(partForm->nameBox()));
        typeText(partForm->nameBox(), QStringLiteral("Юбилейная опытная"));
        firm.ui.answer(UserInterface::Yes);
        press(partForm->nameBox(), Qt::Key_Escape);
        QCOMPARE(firm.ui.messages().size(), 1);
        QCOMPARE(firm.ui.messages().first().text, QStringLiteral("Данные были изменены. Записать изменения ?"));
        QTRY_VERIFY(!groupType->form());
        const QList<Record> group = firm.named(QStringLiteral("Part"), QStringLiteral("Юбилейная опытная"));
        QCOMPARE(group.size(), 1);
        const QString groupid = group.first().value(QStringLiteral("groupid")).toText().trimmed();
        // The view stands on the new group, which has no goods yet.
        QTRY_COMPARE(shownName(view->leftGrid()), QStringLiteral("Юбилейная опытная"));
        QCOMPARE(view->rightGrid()->listModel()->rowCount(), 0);

        // Two goods: F2 in the goods pane, name, group picked by its first letters, price.
        for (const char* name : {"Крупа опытная", "Мука опытная"}) {
            QVERIFY(focusPane(firm.window, view, view->rightGrid()));
            press(view->rightGrid(), Qt::Key_F2);
            auto* itemForm = formOf<ItemForm>(itemType);
            QVERIFY(itemForm);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(itemForm->box("name")));
            typeText(itemForm->box("name"), QString::fromUtf8(name));
            typeInto(itemForm, itemForm->unitBox(), QStringLiteral("кг"));
            typeInto(itemForm, itemForm->box("Price1"), QStringLiteral("120.5"));
            typeInto(itemForm, itemForm->box("pack"), QStringLiteral("10"));
            QCOMPARE(itemForm->box("packing")->text(), QStringLiteral("1x10"));
            QVERIFY(tabTo(itemForm, itemForm->groupBox()));
            typeText(itemForm->groupBox(), QStringLiteral("Юб"));
            QCOMPARE(itemForm->groupBox()->currentText(), QStringLiteral("Юбилейная опытная"));
            firm.ui.answer(UserInterface::Yes);
            press(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!itemType->form());
            QVERIFY2(firm.ui.messages().size() > 0, "the question about the changes");
        }
        const QList<Record> flour = firm.named(QStringLiteral("Item"), QStringLiteral("Мука опытная"));
        QCOMPARE(flour.size(), 1);
        const Record& stored = flour.first();
        QCOMPARE(stored.value(QStringLiteral("groupid")).toText().trimmed(), groupid);
        QCOMPARE(stored.value(QStringLiteral("unit")).toText().trimmed(), QStringLiteral("кг"));
        QCOMPARE(stored.value(QStringLiteral("Price1")), money("120.5"));
        QCOMPARE(stored.value(QStringLiteral("packing")).toText().trimmed(), QStringLiteral("1x10"));
        // Both goods show under the new group; the last one saved is the current row.
        QTRY_COMPARE(shownNames(view->rightGrid()), (QStringList {"Крупа опытная", "Мука опытная"}));
        QCOMPARE(shownName(view->leftGrid()), QStringLiteral("Юбилейная опытная"));
        QTRY_COMPARE(shownName(view->rightGrid()), QStringLiteral("Мука опытная"));

        // Enter opens the item on its row; a new price saved with Esc and "Да".
        QVERIFY(focusPane(firm.window, view, view->rightGrid()));
        press(view->rightGrid(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(shownName(view->rightGrid()), QStringLiteral("Крупа опытная"));
        press(view->rightGrid(), Qt::Key_Return);
        auto* itemForm = formOf<ItemForm>(itemType);
        QVERIFY(itemForm);
        QCOMPARE(itemForm->box("name")->text().trimmed(), QStringLiteral("Крупа опытная"));
        QCOMPARE(itemForm->groupBox()->currentText(), QStringLiteral("Юбилейная опытная"));
        QCOMPARE(itemForm->box("Price1")->text(), QStringLiteral("120") + globals().point + QStringLiteral("50"));
        QCOMPARE(itemForm->box("Price2")->text(), QString());   // zero shows blank
        typeInto(itemForm, itemForm->box("Price2"), QStringLiteral("99"));
        firm.ui.answer(UserInterface::Yes);
        press(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!itemType->form());
        QCOMPARE(firm.named(QStringLiteral("Item"), QStringLiteral("Крупа опытная")).first().value("Price2"),
                 money("99"));

        // F8 on the group that holds goods: asked, then refused, nothing removed.
        const int before = int(firm.ui.messages().size());
        QVERIFY(focusPane(firm.window, view, view->leftGrid()));
        firm.ui.answer(UserInterface::Yes);
        press(view->leftGrid(), Qt::Key_F8);
        QCOMPARE(int(firm.ui.messages().size()), before + 2);
        QCOMPARE(firm.ui.messages().last().text,
                 QStringLiteral("Удалить группу \"Юбилейная опытная\" нельзя, так как она не пустая."));
        QCOMPARE(firm.named(QStringLiteral("Part"), QStringLiteral("Юбилейная опытная")).size(), 1);

        // F8 on each item with "Да": the goods pane empties, then the group goes.
        for (int left = 2; left > 0; --left) {
            QVERIFY(focusPane(firm.window, view, view->rightGrid()));
            firm.ui.answer(UserInterface::Yes);
            press(view->rightGrid(), Qt::Key_F8);
            QTRY_COMPARE(view->rightGrid()->listModel()->rowCount(), left - 1);
        }
        QVERIFY(firm.named(QStringLiteral("Item"), QStringLiteral("Мука опытная")).isEmpty());
        // "Нет" keeps the group; "Да" deletes it.
        QVERIFY(focusPane(firm.window, view, view->leftGrid()));
        firm.ui.answer(UserInterface::No);
        press(view->leftGrid(), Qt::Key_F8);
        QCOMPARE(firm.named(QStringLiteral("Part"), QStringLiteral("Юбилейная опытная")).size(), 1);
        firm.ui.answer(UserInterface::Yes);
        press(view->leftGrid(), Qt::Key_F8);
        QVERIFY(firm.named(QStringLiteral("Part"), QStringLiteral("Юбилейная опытная")).isEmpty());
        QTRY_VERIFY(!shownNames(view->leftGrid()).contains(QStringLiteral("Юбилейная опытная")));
    }

    // The item window: every field shown from the record, packing rebuilt as pack and box
    // change, the producer groups, the group's name joined to the item's, the note box.
    void itemWindowFields()
    {
        GoodsFirm firm(folder(kSqlite));
        Document* item = firm.type(QStringLiteral("ITEM"));
        Table* items = firm.items();
        QVERIFY(items->goTop());
        QVERIFY(item->Open(items->field(QStringLiteral("itemid"))));
        auto* form = formOf<ItemForm>(item);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Товар"));
        QCOMPARE(form->box("name")->text().trimmed(), items->field(QStringLiteral("name")).toText().trimmed());
        QCOMPARE(form->unitBox()->currentText(), items->field(QStringLiteral("unit")).toText().trimmed());
        QVERIFY(form->unitBox()->isEditable());
        QVERIFY(form->unitBox()->count() > 0);
        QCOMPARE(form->groupBox()->value().toText(), items->field(QStringLiteral("groupid")).toText().trimmed());
        QCOMPARE(form->producerBox()->itemText(0), QStringLiteral("(без указания)"));
        QVERIFY(!form->producerLook()->isEnabled());
        QCOMPARE(form->taxBox()->count(), 5);
        QCOMPARE(form->box("packing")->focusPolicy(), Qt::ClickFocus);
        // Tab past the last button comes back to the name.
        form->cmdCancel()->setFocus();
        QTest::keyClick(form->cmdCancel(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->box("name")));

        // Packing follows pack and box as they are typed.
        const struct {
            const char* pack;
            const char* box;
            const char* packing;
        } cases[] = {{"10", "", "1x10"}, {"", "", "1"}, {"10", "20", "1x10x20"}, {"", "12", "1x12"}};
        for (const auto& c : cases) {
            typeInto(form, form->box("pack"), QString::fromLatin1(c.pack));
            typeInto(form, form->box("box"), QString::fromLatin1(c.box));
            QCOMPARE(form->box("packing")->text(), QString::fromLatin1(c.packing));
            QCOMPARE(item->field(QStringLiteral("packing")).toText().trimmed(), QString::fromLatin1(c.packing));
        }

        // The join box puts the group's name in front and takes it off again; it shows
        // whether the name carries it.
        if (form->joinBox()->isChecked())
            form->joinBox()->click();
        QVERIFY(!form->joinBox()->isChecked());
        const QString bare = form->box("name")->text().trimmed();
        const QString group = form->groupBox()->currentText();
        form->joinBox()->click();
        QCOMPARE(item->field(QStringLiteral("name")).toText(), group + QChar(' ') + bare);
        QCOMPARE(form->box("name")->text(), group + QChar(' ') + bare);
        QVERIFY(form->joinBox()->isChecked());
        // Another group while joined: the name takes the new group's name.
        const int other = form->groupBox()->currentIndex() == 0 ? 1 : 0;
        form->groupBox()->setCurrentIndex(other);
        Q_EMIT form->groupBox()->activated(other);
        QCOMPARE(form->box("name")->text(), form->groupBox()->currentText() + QChar(' ') + bare);
        form->joinBox()->click();
        QCOMPARE(form->box("name")->text().trimmed(), bare);
        QVERIFY(!form->joinBox()->isChecked());
        form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/itemform.png"));
        firm.ui.answer(UserInterface::No);
        form->close();
        QTRY_VERIFY(!item->form());
    }

    // The look button beside the group opens the item's group in a modal group window;
    // for an item without a group it starts a new one, offered in the box once written.
    void groupLookButton()
    {
        const QString path = freshFirm(kSqlite);
        QVERIFY(!path.isEmpty());
        GoodsFirm firm(path);
        Document* item = firm.type(QStringLiteral("ITEM"));
        QVERIFY(item->New());
        auto* form = formOf<ItemForm>(item);
        QVERIFY(form);
        form->groupLook()->click();
        Part* group = form->openGroup();
        QVERIFY(group);
        auto* groupForm = qobject_cast<PartForm*>(group->form());
        QVERIFY(groupForm);
        QCOMPARE(groupForm->windowModality(), Qt::ApplicationModal);
        QVERIFY(groupForm->nameBox()->text().isEmpty());
        groupForm->nameBox()->setText(QStringLiteral("Группа из товара"));
        Q_EMIT groupForm->nameBox()->editingFinished();
        groupForm->cmdSave()->click();
        groupForm->cmdCancel()->click();
        QTRY_VERIFY(!form->openGroup());
        QStringList offered;
        for (int i = 0; i < form->groupBox()->count(); ++i)
            offered << form->groupBox()->itemText(i);
        QVERIFY2(offered.contains(QStringLiteral("Группа из товара")), qPrintable(offered.join('|')));
        // The item keeps its own (empty) group; the program's group area stays open.
        QCOMPARE(form->groupBox()->currentIndex(), -1);
        QVERIFY(firm.groups());

        // An item with a group opens that group.
        const int chosen = int(offered.indexOf(QStringLiteral("Группа из товара")));
        form->groupBox()->setCurrentIndex(chosen);
        Q_EMIT form->groupBox()->activated(chosen);
        form->groupLook()->click();
        QVERIFY(form->openGroup());
        groupForm = qobject_cast<PartForm*>(form->openGroup()->form());
        QVERIFY(groupForm);
        QCOMPARE(groupForm->nameBox()->text().trimmed(), QStringLiteral("Группа из товара"));
        groupForm->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/partform.png"));
        groupForm->cmdCancel()->click();
        QTRY_VERIFY(!form->openGroup());
        firm.ui.answer(UserInterface::No);
        form->close();
    }

    // The pickers' lists: their places, and Enter and Esc.
    void pickersChoose()
    {
        GoodsFirm firm(folder(kSqlite));
        Table* groups = firm.groups();
        QVERIFY(groups->setOrder(QStringLiteral("NAME")) && groups->goTop());
        const Value first = groups->field(QStringLiteral("groupid"));
        QVERIFY(groups->skip(1));
        const Value second = groups->field(QStringLiteral("groupid"));
        groups->setOrder(QString());

        QRect groupPlace;
        QStringList groupHeaders;
        // Down and Enter take the next group; Esc takes none.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<PickerDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            groupPlace = QRect(dialog->pos(), dialog->size());
            groupHeaders << dialog->table()->horizontalHeaderItem(0)->text() << dialog->windowTitle();
            QTest::keyClick(dialog->table(), Qt::Key_Down);
            QTest::keyClick(dialog->table(), Qt::Key_Return);
        });
        QCOMPARE(Pickers::getgroup(first).toText().trimmed(), second.toText().trimmed());
        QCOMPARE(groupHeaders, (QStringList {"Группа", "Выбор группы"}));
        QCOMPARE(groupPlace.size(), QSize(200, 200));
        // The list's frame stands where the main window's frame begins.
        QCOMPARE(groupPlace.topLeft(), firm.window.frameGeometry().topLeft());
        QTimer::singleShot(0, [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QCOMPARE(Pickers::getgroup(first), first);

        // The item picker over the goods of one group: 200 narrower and 150 shorter than
        // the main window, centred across it; the price shows by its picture.
        QStringList shown;
        QRect itemPlace;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<PickerDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            itemPlace = QRect(dialog->pos(), dialog->size());
            for (int r = 0; r < dialog->table()->rowCount(); ++r)
                shown << dialog->table()->item(r, 0)->text();
            QTest::keyClick(dialog->table(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(dialog->table(), Qt::Key_Return);
        });
        const Value chosen = Pickers::getitem(Value(), second);
        QVERIFY(!shown.isEmpty());
        const QList<Record> last = firm.named(QStringLiteral("Item"), shown.last());
        QVERIFY(!last.isEmpty());
        QCOMPARE(chosen.toText().trimmed(), last.first().value(QStringLiteral("itemid")).toText().trimmed());
        const QRect main = firm.window.geometry();
        QCOMPARE(itemPlace.size(), QSize(main.width() - 200, main.height() - 150));
        const QRect frame = firm.window.frameGeometry();
        QCOMPARE(itemPlace.top(), frame.top());
        QVERIFY(qAbs(itemPlace.center().x() - frame.center().x()) <= 4);

        // A place the user leaves the list at is where it opens next time.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->setGeometry(main.left() + 40, main.top() + 30, 300, 260);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Pickers::getgroup(first);
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            groupPlace = QRect(dialog->pos(), dialog->size());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Pickers::getgroup(first);
        QCOMPARE(groupPlace.size(), QSize(300, 260));
    }

    // Opened the first time, the view fills the main window's free area and its group
    // column fits the longest group name; closed maximised, it opens maximised, and its
    // normal size is the one it had before.
    void firstSizeAndMaximisedReturn()
    {
        QTemporaryDir own;
        const QString path = own.path() + QStringLiteral("/demo");
        QVERIFY(DemoFirmSupport::build(path));
        GoodsFirm firm(path);
        StorageView* view = firm.list();
        QVERIFY(view);
        const QSize free = firm.window.mdiArea()->viewport()->size();
        QCOMPARE(view->subWindow()->size(), free);
        MyGrid* groups = view->leftGrid();
        const QFontMetrics metrics(groups->font());
        int widest = 0;
        for (const QString& name : shownNames(groups))
            widest = qMax(widest, metrics.horizontalAdvance(name));
        QVERIFY2(groups->horizontalHeader()->sectionSize(0) > widest,
                 qPrintable(QStringLiteral("%1 <= %2").arg(groups->horizontalHeader()->sectionSize(0)).arg(widest)));
        QVERIFY(view->split()->x() >= Split::kStart);
        view->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/storageview.png"));

        view->subWindow()->setGeometry(20, 10, 700, 420);
        QCoreApplication::processEvents();
        view->subWindow()->showMaximized();
        QCoreApplication::processEvents();
        QVERIFY(view->subWindow()->isMaximized());
        const QPointer<StorageView> closed = view;
        QVERIFY(view->Close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());

        // Twice: a view that opened maximised and is closed so keeps the normal place too.
        for (int opening = 0; opening < 2; ++opening) {
            StorageView* again = firm.list();
            QVERIFY(again);
            QTRY_VERIFY(again->subWindow()->isMaximized());
            if (opening == 0) {
                const QPointer<StorageView> gone = again;
                QVERIFY(again->Close());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(gone.isNull());
                continue;
            }
            again->subWindow()->showNormal();
            QCoreApplication::processEvents();
            QCOMPARE(again->subWindow()->geometry(), QRect(20, 10, 700, 420));
        }
    }

    // A find in the goods pane looks through every group's goods; a hit in another group
    // moves the group pane there and stands on the item found.
    void findMovesTheGroupPane()
    {
        GoodsFirm firm(folder(kSqlite));
        StorageView* view = firm.list();
        QVERIFY(view);
        MyGrid* groups = view->leftGrid();
        press(groups, Qt::Key_PageUp, Qt::ControlModifier);
        const QString firstGroup = shownName(groups);
        // An item of the last group whose name no item of the first group contains.
        press(groups, Qt::Key_PageDown, Qt::ControlModifier);
        const QString lastGroup = shownName(groups);
        QVERIFY(lastGroup != firstGroup);
        const QStringList lastGoods = shownNames(view->rightGrid());
        press(groups, Qt::Key_PageUp, Qt::ControlModifier);
        const QStringList firstGoods = shownNames(view->rightGrid());
        QString wanted;
        for (const QString& name : lastGoods) {
            const auto holds = [&](const QString& other) { return other.contains(name, Qt::CaseInsensitive); };
            if (std::none_of(firstGoods.cbegin(), firstGoods.cend(), holds)) {
                wanted = name;
                break;
            }
        }
        QVERIFY(!wanted.isEmpty());

        QVERIFY(focusPane(firm.window, view, view->rightGrid()));
        QPointer<FindForm> find = FindForm::myfind(wanted);
        find->wrapBox()->setChecked(true);
        QVERIFY(find->find());
        // The hit (an item of some other group that holds the text) stands in both panes.
        const QString hit = firm.items()->field(QStringLiteral("name")).toText().trimmed();
        QVERIFY2(hit.contains(wanted, Qt::CaseInsensitive), qPrintable(hit));
        QCOMPARE(firm.groups()->field(QStringLiteral("groupid")), firm.items()->field(QStringLiteral("groupid")));
        QVERIFY(shownName(groups) != firstGroup);
        QCOMPARE(shownName(groups), firm.groups()->field(QStringLiteral("name")).toText().trimmed());
        QCOMPARE(shownName(view->rightGrid()), hit);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->rightGrid()));
        // Enter opens the item found.
        press(view->rightGrid(), Qt::Key_Return);
        Document* item = firm.type(QStringLiteral("ITEM"));
        QCOMPARE(item->field(QStringLiteral("name")).toText().trimmed(), hit);
        find->close();
    }
};

QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
