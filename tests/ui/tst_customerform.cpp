// The customer window, the customer picker and the owner dialog on the demo firm: a
// customer typed page by page and saved, the picker's rows and its "Создать"/"Изменить",
// and an owner chosen for a document.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/datafolder.h"
#include "engine/table.h"
#include "trade/customer.h"
#include "trade/pickerswindows.h"
#include "trade/trademodule.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/codecombo.h"
#include "ui/controls/custbox.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/myimage.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/dialogs/ownerform.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/documents/customerform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/orderform.h"
#include "ui/shell/mainwindow.h"

#include "support/testserver.h"
#include "support_demofirm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The demo firm built afresh for one test, its tables in a folder (SQLite) or in a
// schema of their own on the test server.
struct DemoFirm {
    QTemporaryDir dir;
    QString schema;
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    PickerDialogs pickers;
    std::unique_ptr<Kernel> kernel;

    explicit DemoFirm(const QString& backend)
    {
        const QString folder = dir.path() + QStringLiteral("/demo");
        QStringList args {QStringLiteral("init"), QStringLiteral("--demo"), folder};
        if (backend == QLatin1String("postgres")) {
            schema = TestServer::uniqueSchema(QStringLiteral("custform"));
            args << TestServer::initArguments(schema);
        }
        QProcess tool;
        tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), args);
        QVERIFY(tool.waitForFinished(120000) && tool.exitCode() == 0);
        QString error;
        db = DataFolder(folder).open(&error);
        QVERIFY2(db, qPrintable(error));
        globals().tables = folder + QChar('/');
        WorkAreas::instance().setDatabase(db.get());
        for (const char* table : {"CONFIG", "Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData",
                                  "Order", "Payment", "support", "Grant"})
            WorkAreas::instance().open(QString::fromLatin1(table));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        PickersWindows::setCurrent(&pickers);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
    }
    ~DemoFirm()
    {
        kernel.reset();
        PickersWindows::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
        db.reset();
        if (!schema.isEmpty())
            TestServer::dropSchema(schema);
    }

    Document* type(const QString& name) { return DemoFirmSupport::type(*kernel, name); }

    // The stored customer row of that key, read through a handle of its own.
    Record storedCustomer(const Value& custid)
    {
        Table t(*db, QStringLiteral("Customer"), QStringLiteral("_stored"));
        if (!t.locate(Record {{QStringLiteral("custid"), custid}}))
            return Record();
        return t.record();
    }
};

QString shown(QWidget* control)
{
    if (auto* text = qobject_cast<MyText*>(control))
        return text->text().trimmed();
    if (auto* edit = qobject_cast<MyEdit*>(control))
        return edit->value();
    if (auto* combo = qobject_cast<CodeCombo*>(control))
        return combo->currentText();
    return QString();
}

// Types into whatever has the focus, once the box has selected what it held on entry.
void typeText(const QString& text)
{
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Cyrillic letters have no key code of their own: the key event carries the text.
    for (QChar c : text) {
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, focused, key, QString(c), Qt::NoModifier);
    }
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

// What the clerk types into each field, page by page, in the order Tab walks them.
struct Typed {
    const char* field;
    const char* text;
    const char* shows;
};
const QList<QList<Typed>> kPages {
    {{"name", "ООО «Ладога»", "ООО «Ладога»"},
     {"shortname", "Ладога", "Ладога"},
     {"address", "г. Тверь, ул. Мира, 1", "г. Тверь, ул. Мира, 1"},
     {"Phones", "8 4822 11-22-33", "8 4822 11-22-33"}},
    {{"Bank", "АО Тверьбанк", "АО Тверьбанк"},
     {"Bic", "042809001", "042809001"},
     {"Calcaccnt", "40702810000000000001", "40702810000000000001"},
     {"Bankaccnt", "30101810000000000002", "30101810000000000002"},
     {"Director", "Петров П.П.", "Петров П.П."},
     {"Keeper", "Сидорова А.А.", "Сидорова А.А."},
     {"Casher", "Орлова Е.В.", "Орлова Е.В."}},
    {{"S_serial", "69", "69"},
     {"S_number", "001234", "001234"},
     {"S_date", "12.03.2001", "12.03.2001"},
     {"S_who", "Администрация г. Твери", "Администрация г. Твери"},
     {"P_serial", "2800", "2800"},
     {"P_number", "556677", "556677"},
     {"P_date", "01.02.2003", "01.02.2003"},
     {"P_who", "ОВД Центрального района", "ОВД Центрального района"}},
    {{"Dog_number", "17", "17"}, {"Dog_date", "05.03.2026", "05.03.2026"}},
};

// Runs the script on the modal window once it is up; a window the script left open (a
// failed check returns early) is closed, so that a failure never hangs the test.
void onModal(const std::function<void()>& script)
{
    QTimer::singleShot(0, [script] {
        QWidget* modal = QApplication::activeModalWidget();
        script();
        if (modal && QApplication::activeModalWidget() == modal)
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
    });
}

}   // namespace

class TestCustomerForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedPageByPageSavedAndShownAgain_data() { TestServer::addBackendRows(); }
    void typedPageByPageSavedAndShownAgain();
    void namelessCustomerStaysInItsWindow();
    void pickerRowsAndFileCommands_data() { TestServer::addBackendRows(); }
    void pickerRowsAndFileCommands();
    void ownerChosenForTheDocument_data();
    void ownerChosenForTheDocument();
    void ownerThroughTheDocumentWindows();
    void custBoxOffersOnlyWhatItsWindowGives();
};

void TestCustomerForm::typedPageByPageSavedAndShownAgain()
{
    QFETCH(QString, backend);
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);
    DemoFirm firm(backend);
    Document* customers = firm.type(QStringLiteral("CUSTOMER"));
    QVERIFY(customers && customers->New());
    QPointer<CustomerForm> form = qobject_cast<CustomerForm*>(customers->form());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->windowTitle(), QStringLiteral("Данные клиента"));
    QCOMPARE(form->pageFrame()->count(), 6);
    // A new customer: first page, an organisation, no bit set, no stop picture.
    QCOMPARE(form->pageFrame()->currentIndex(), 0);
    QCOMPARE(shown(form->fieldControl(QStringLiteral("type"))), QStringLiteral("Организация"));
    QVERIFY(!form->blockedBox()->isChecked() && !form->ownerBox()->isChecked());
    QVERIFY(form->stopPicture()->isHidden());
    // Nothing stands behind the agent list and the delivery points.
    QVERIFY(!form->agentBox()->isEnabled());
    QVERIFY(!form->pointsButton()->isEnabled());

    form->fieldControl(QStringLiteral("name"))->setFocus();
    for (int page = 0; page < kPages.size(); ++page) {
        QCOMPARE(form->pageFrame()->currentIndex(), page);
        for (const Typed& typed : kPages.at(page)) {
            QCOMPARE(QApplication::focusWidget(), form->fieldControl(QString::fromUtf8(typed.field)));
            typeText(QString::fromUtf8(typed.text));
            press(Qt::Key_Tab);
        }
        if (page == 0) {
            // The type box follows the phones: Down picks the next type; then the ИНН.
            press(Qt::Key_Down);
            press(Qt::Key_Tab);
            typeText(QStringLiteral("6901234567"));
        }
        press(Qt::Key_Tab, Qt::ControlModifier);
    }
    // "Прочие": Space ticks "Блокирован", which shows the stop picture, and "Это владелец".
    QCOMPARE(form->pageFrame()->currentIndex(), 4);
    QCOMPARE(QApplication::focusWidget(), form->blockedBox());
    press(Qt::Key_Space);
    QVERIFY(form->blockedBox()->isChecked());
    QVERIFY(!form->stopPicture()->isHidden());
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QVERIFY(form->ownerBox()->isChecked());
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->pageFrame()->currentIndex(), 5);
    QCOMPARE(shown(form->fieldControl(QStringLiteral("saldo"))), QString());
    typeText(QStringLiteral("1234.5"));
    press(Qt::Key_Tab);
    if (backend == QLatin1String("sqlite")) {
        for (int page = 0; page < form->pageFrame()->count(); ++page) {
            form->pageFrame()->setCurrentIndex(page);
            form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/customerform-%1.png").arg(page + 1));
        }
    }

    form->cmdSave()->click();
    QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
    const Value custid = customers->field(QStringLiteral("custid"));
    QVERIFY(!custid.toText().trimmed().isEmpty());
    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY(!form);
    QVERIFY(firm.ui.messages().isEmpty());

    // The table holds what was typed, the bits and the debt among it.
    const Record row = firm.storedCustomer(custid);
    QCOMPARE(row.value(QStringLiteral("name")).toText().trimmed(), QStringLiteral("ООО «Ладога»"));
    QCOMPARE(row.value(QStringLiteral("type")).toInt(), 2);
    QCOMPARE(row.value(QStringLiteral("Dog_number")).toInt(), 17);
    QCOMPARE(row.value(QStringLiteral("Dog_date")).toDate(), QDate(2026, 3, 5));
    QCOMPARE(row.value(QStringLiteral("bits")).toInt(), (qint64(1) << 30) | 1);
    QCOMPARE(row.value(QStringLiteral("saldo")), Value(*Currency::parse("1234.5", QChar('.'))));

    // Opened again, the window shows it all.
    QVERIFY(customers->Open(custid));
    form = qobject_cast<CustomerForm*>(customers->form());
    QVERIFY(form);
    for (const QList<Typed>& page : kPages)
        for (const Typed& typed : page)
            QCOMPARE(shown(form->fieldControl(QString::fromUtf8(typed.field))), QString::fromUtf8(typed.shows));
    QCOMPARE(shown(form->fieldControl(QStringLiteral("type"))), QStringLiteral("Предприниматель"));
    QCOMPARE(shown(form->fieldControl(QStringLiteral("Inn"))), QStringLiteral("6901234567"));
    QCOMPARE(shown(form->fieldControl(QStringLiteral("saldo"))),
             QStringLiteral("1 234") + globals().point + QStringLiteral("50"));
    QVERIFY(form->blockedBox()->isChecked() && form->ownerBox()->isChecked());
    QVERIFY(!form->stopPicture()->isHidden());
    // Unticking "Блокирован" takes the stop picture away and clears only that bit.
    form->pageFrame()->setCurrentIndex(4);
    form->blockedBox()->click();
    QVERIFY(form->stopPicture()->isHidden());
    QCOMPARE(customers->field(QStringLiteral("bits")).toInt(), qint64(1) << 30);
    firm.ui.answer(UserInterface::No);
    form->close();
    QTRY_VERIFY(!form);
}

void TestCustomerForm::namelessCustomerStaysInItsWindow()
{
    DemoFirm firm(QStringLiteral("sqlite"));
    Document* customers = firm.type(QStringLiteral("CUSTOMER"));
    QVERIFY(customers && customers->New());
    QPointer<CustomerForm> form = qobject_cast<CustomerForm*>(customers->form());
    QVERIFY(form);
    auto* shortname = qobject_cast<MyText*>(form->fieldControl(QStringLiteral("shortname")));
    shortname->setText(QStringLiteral("Без имени"));
    Q_EMIT shortname->editingFinished();
    form->cmdSave()->click();
    QCOMPARE(firm.ui.messages().size(), 1);
    QCOMPARE(firm.ui.messages().first().text, QStringLiteral("Наименование клиента не указано"));
    QVERIFY(form->isVisible());
    QCOMPARE(shortname->text(), QStringLiteral("Без имени"));
    firm.ui.answer(UserInterface::No);
    form->close();
    QTRY_VERIFY(!form);
}

void TestCustomerForm::pickerRowsAndFileCommands()
{
    QFETCH(QString, backend);
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);
    DemoFirm firm(backend);
    firm.window.setGeometry(40, 30, 1100, 760);
    firm.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&firm.window));

    // The customer window opened from the picker, filled and saved by the clerk.
    const auto fillCustomer = [&firm](const QString& name, const QString& address, const QString& phones) {
        auto* form = qobject_cast<CustomerForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        QVERIFY(form->isModal());
        if (!name.isEmpty()) {
            auto* box = qobject_cast<MyEdit*>(form->fieldControl(QStringLiteral("name")));
            box->setValue(name);
        }
        qobject_cast<MyEdit*>(form->fieldControl(QStringLiteral("address")))->setValue(address);
        qobject_cast<MyEdit*>(form->fieldControl(QStringLiteral("Phones")))->setValue(phones);
        form->cmdSave()->click();
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        form->cmdCancel()->click();
    };
    QString chosenName;
    onModal([&] {
        auto* dialog = qobject_cast<PickerDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTableWidget* table = dialog->table();
        // Placed at the top of the main window, 100 narrower and centred, 20 shorter.
        const QRect main = firm.window.frameGeometry();
        QCOMPARE(dialog->width(), firm.window.width() - 100);
        QCOMPARE(dialog->height(), firm.window.height() - 20);
        QCOMPARE(dialog->frameGeometry().top(), main.top());
        QVERIFY(qAbs(dialog->frameGeometry().center().x() - main.center().x()) <= 4);
        // One line a row, and the phones column in view.
        QVERIFY(table->rowCount() > 1);
        QVERIFY(table->rowHeight(0) < 2 * table->fontMetrics().lineSpacing());
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Телефоны"));
        const int phones = table->horizontalHeader()->sectionViewportPosition(3);
        QVERIFY(phones >= 0 && phones + 80 <= table->viewport()->width());
        QVERIFY(dialog->createAction()->isEnabled() && dialog->editAction()->isEnabled());

        // F2: a new customer, whose address has two lines; the list stands on it after.
        onModal([&] {
            fillCustomer(QStringLiteral("ААА Новый клиент"), QStringLiteral("г. Клин\nул. Мира, 2"),
                         QStringLiteral("111-11-11"));
        });
        QTest::keyClick(table, Qt::Key_F2);
        const int row = table->currentRow();
        QCOMPARE(table->item(row, 1)->text(), QStringLiteral("ААА Новый клиент"));
        QCOMPARE(table->item(row, 2)->text(), QStringLiteral("г. Клин ул. Мира, 2"));
        QVERIFY(table->rowHeight(row) < 2 * table->fontMetrics().lineSpacing());
        dialog->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/customerpicker.png"));

        // F3: the customer under the cursor, edited; the list shows the new phones.
        onModal([&] { fillCustomer(QString(), QStringLiteral("г. Клин"), QStringLiteral("222-22-22")); });
        QTest::keyClick(table, Qt::Key_F3);
        QCOMPARE(table->currentRow(), row);
        QCOMPARE(table->item(row, 3)->text(), QStringLiteral("222-22-22"));
        chosenName = table->item(row, 1)->text();
        QTest::keyClick(table, Qt::Key_Return);
    });
    Value custid;
    Value name;
    QVERIFY(firm.windows.pickCustomer(custid, name));
    QCOMPARE(name.toText().trimmed(), chosenName);
    const Record row = firm.storedCustomer(custid);
    QCOMPARE(row.value(QStringLiteral("Phones")).toText().trimmed(), QStringLiteral("222-22-22"));
    QCOMPARE(row.value(QStringLiteral("type")).toInt(), 1);
}

void TestCustomerForm::ownerChosenForTheDocument_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Готово stores the owner") << true;
    QTest::newRow("Esc leaves it") << false;
}

// "Владелец" of the document menu on a cash order's window: the dialog opens on the
// order's owner, and the owner chosen lands in the order and in its window.
void TestCustomerForm::ownerChosenForTheDocument()
{
    QFETCH(bool, accept);
    DemoFirm firm(QStringLiteral("sqlite"));
    Document* orders = firm.type(QStringLiteral("ORDER"));
    QVERIFY(orders && orders->New());
    QPointer<OrderForm> form = qobject_cast<OrderForm*>(orders->form());
    QVERIFY(form);
    const QString before = orders->field(QStringLiteral("ownerid")).toText().trimmed();
    QString other;
    onModal([&] {
        auto* dialog = qobject_cast<OwnerForm*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Владелец"));
        CboOwner* owner = dialog->owner();
        QVERIFY(owner->count() >= 2);
        QCOMPARE(owner->entries().value(owner->currentIndex()).key, before);
        dialog->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/ownerform.png"));
        const int next = (owner->currentIndex() + 1) % owner->count();
        owner->setCurrentIndex(next);
        other = owner->entries().at(next).key;
        if (accept)
            dialog->cmdOk()->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(QMetaObject::invokeMethod(orders, "GetOwner"));
    const QString now = orders->field(QStringLiteral("ownerid")).toText().trimmed();
    QCOMPARE(now, accept ? other : before);
    QCOMPARE(form->owner()->entries().value(form->owner()->currentIndex()).key, now);
    firm.ui.answer(UserInterface::No);
    form->close();
    QTRY_VERIFY(!form);
}

// The documents that ask the windows for an owner get the chosen key back.
void TestCustomerForm::ownerThroughTheDocumentWindows()
{
    DemoFirm firm(QStringLiteral("sqlite"));
    onModal([] {
        auto* dialog = qobject_cast<OwnerForm*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->owner()->currentIndex(), -1);
        dialog->owner()->setCurrentIndex(1);
        dialog->cmdOk()->click();
    });
    Value ownerid;
    QVERIFY(firm.windows.pickOwner(ownerid));
    CboOwner owners;
    owners.Requery();
    QCOMPARE(ownerid.toText().trimmed(), owners.entries().at(1).key);
}

// The box's buttons and entries are enabled only for the operations its window supplies;
// the look button runs the list until the find has been chosen.
void TestCustomerForm::custBoxOffersOnlyWhatItsWindowGives()
{
    CustBox box;
    QVERIFY(!box.cmdChoice()->isEnabled() && !box.cmdLook()->isEnabled());
    QStringList ran;
    box.setClear([&] { ran << "clear"; });
    QVERIFY(box.cmdChoice()->isEnabled() && !box.cmdLook()->isEnabled());
    box.setList([&] { ran << "list"; });
    box.setFind([&] { ran << "find"; });
    QVERIFY(box.offers(CustBox::List) && box.offers(CustBox::Find) && box.cmdLook()->isEnabled());
    box.cmdLook()->click();
    box.run(CustBox::Find);
    box.cmdLook()->click();
    QCOMPARE(ran, (QStringList {"list", "find", "find"}));
}

QTEST_MAIN(TestCustomerForm)
#include "tst_customerform.moc"
