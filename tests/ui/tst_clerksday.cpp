// A clerk's day in the program's windows on a fresh demo firm, on SQLite and PostgreSQL,
// by the keyboard: a new supplier, a new group with two goods, a supply of three lines,
// an invoice that sells from it below the minimum price, a receipt order and a payment;
// then the balances, the integrity check and the lists. Besides, F6 and F7 in a supply window act once.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "documents/traderules.h"
#include "engine/database.h"
#include "engine/table.h"
#include "engine/tempcursor.h"
#include "support/testserver.h"
#include "support_demofirm.h"
#include "trade/datasupin.h"
#include "trade/pickerssetup.h"
#include "trade/pickerswindows.h"
#include "trade/storage.h"
#include "trade/trademodule.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/groupbox.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"
#include "ui/controls/textcombo.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/documents/customerform.h"
#include "ui/documents/dataentryview.h"
#include "ui/documents/dataentrywindows.h"
#include "ui/documents/documentlines.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/invoiceform.h"
#include "ui/documents/itemform.h"
#include "ui/documents/orderform.h"
#include "ui/documents/partform.h"
#include "ui/documents/supplyform.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/myview.h"
#include "ui/lists/storageview.h"
#include "ui/lists/storageviewsui.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

// A step of a helper that checks; the test goes no further once a check has failed.
#define DO(step)                                                                                                       \
    do {                                                                                                               \
        step;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace {

const QString kSqlite = QStringLiteral("sqlite");

// Column numbers of the entry windows, as the models give them.
constexpr int kSupPrice = 3;
constexpr int kInvPrice = 3;
constexpr int kInvAmount = 4;

Currency money(qint64 units) { return Currency::fromInt(units); }

// Types the text into whatever has the focus, key by key, Cyrillic letters too.
void typeText(const QString& text)
{
    QCoreApplication::processEvents();
    // The first key may open an editor, which takes the keys after it.
    for (const QChar c : text) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

// Tab through the window until the control has the focus, as a clerk does.
bool tabTo(QWidget* control)
{
    for (int step = 0; step < 80; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        if (focused == control || focused->focusProxy() == control || focused->parentWidget() == control)
            return true;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return false;
}

// Tabs to the box, replaces what it shows with the text and leaves it with Tab.
void typeInto(QWidget* box, const QString& text)
{
    QVERIFY2(tabTo(box), qPrintable(box->objectName()));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    typeText(text);
    press(Qt::Key_Tab);
}

// Runs the script on the modal window once it is up (the window may open after a few
// turns of the event loop); a window the script left open (a failed check returns early)
// is closed, so that a failure never hangs the test.
void onModal(const std::function<void(QWidget*)>& script, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 25, [script, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && tries > 0) {
            onModal(script, tries - 1);
            return;
        }
        script(modal);
        if (modal && QApplication::activeModalWidget() == modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

// In a picker's list: Ctrl+Home, then Down until the row shows the name, then Enter.
void pickByKeys(QWidget* modal, const QString& name, bool* picked)
{
    auto* dialog = qobject_cast<PickerDialog*>(modal);
    QVERIFY(dialog);
    QTableWidget* table = dialog->table();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    int column = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, c) && table->item(r, c)->text().trimmed() == name)
                column = c;
    for (int step = 0; step <= table->rowCount(); ++step) {
        const QTableWidgetItem* item = table->item(table->currentRow(), column);
        if (item && item->text().trimmed() == name) {
            QTest::keyClick(table, Qt::Key_Return);
            *picked = true;
            return;
        }
        QTest::keyClick(table, Qt::Key_Down);
    }
}

// The entry window's row whose field holds the value.
qint64 entryRow(DataEntryView* view, const QString& field, const Value& value)
{
    auto* rows = dynamic_cast<TempCursor*>(view->grid()->table());
    if (!rows)
        return 0;
    Table seeker(rows->database(), rows->name());
    qint64 found = 0;
    seeker.scan([&](const Table& row) {
        const Value held = row.field(field);
        const bool same =
            value.isNumeric() ? held.toInt() == value.toInt() : held.toText().trimmed() == value.toText().trimmed();
        if (same)
            found = row.recNo();
        return found == 0;
    });
    return found;
}

// Puts the entry window's cursor on a cell, as a click would; typing is by the keys.
void goToCell(DataEntryView* view, qint64 recno, int column)
{
    ListModel* model = view->grid()->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->recnoAt(row) == recno) {
            view->grid()->setFocus();
            view->grid()->setCurrentIndex(model->index(row, view->grid()->gridColumn(column)->section()));
            return;
        }
}

// The values of one column of a list's rows, trimmed.
QStringList shownColumn(MyGrid* grid, int column)
{
    QStringList shown;
    ListModel* model = grid->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->value(row, column).toText().trimmed();
    return shown;
}

void backIn(QWidget* window);

// The program as main() wires it on a demo firm, with the message boxes scripted.
struct Program {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    StorageViewsUi views {window.mdiArea()};
    PickerDialogs pickers;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<InterFace> face;
    QString folder;

    explicit Program(const QString& path) : folder(path)
    {
        globals().userid = QStringLiteral("tester");
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        StorageViews::setCurrent(&views);
        PickersWindows::setCurrent(&pickers);
        DataEntryWindows::install();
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
    ~Program()
    {
        QList<QPointer<QWidget>> left;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<DocumentForm*>(top))
                left.append(top);
        for (const QPointer<QWidget>& form : left)
            delete form.data();
        face.reset();
        kernel.reset();
        DataEntryWindows::uninstall();
        PickersWindows::setCurrent(nullptr);
        StorageViews::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    Document* type(const QString& name) const { return DemoFirmSupport::type(*kernel, name); }
    Table* table(const QString& name) const { return WorkAreas::instance().table(name); }
    QString lastMessage() const { return ui.messages().isEmpty() ? QString() : ui.messages().last().text; }

    // F4 in the main window and the chooser's line of the type of that name ("" for the
    // stock, whose list is the storage view); the list window opened.
    QObject* list(const QString& typeName)
    {
        int wanted = 0;
        for (int i = 1; i <= kernel->documentcount(); ++i) {
            QObject* candidate = kernel->document(i);
            if (typeName.isEmpty() ? bool(qobject_cast<Storage*>(candidate))
                                   : candidate && candidate->property("name").toString() == typeName)
                wanted = i;
        }
        activateMain();
        ui.chooseLine(0);
        QTest::keyClick(&window, Qt::Key_F4);
        if (ui.choices().isEmpty())
            return nullptr;
        const QList<UserInterface::ChooserLine> lines = ui.choices().last().lines;
        for (int line = 0; line < lines.size(); ++line) {
            if (lines.at(line).key != wanted)
                continue;
            ui.chooseLine(line + 1);
            QTest::keyClick(&window, Qt::Key_F4);
            QCoreApplication::processEvents();
            if (auto* stock = qobject_cast<Storage*>(kernel->document(wanted)))
                return stock->listform();
            auto* document = qobject_cast<Document*>(kernel->document(wanted));
            return document ? document->listform() : nullptr;
        }
        return nullptr;
    }

    // The list window of the type, active and focused, as after a click into it.
    MyGrid* focusList(QObject* view)
    {
        activateMain();
        ui.setActiveWindow(view);
        MyGrid* grid = nullptr;
        if (auto* storage = qobject_cast<StorageView*>(view))
            grid = qobject_cast<MyGrid*>(storage->activegrid());
        else if (auto* plain = qobject_cast<MyView*>(view))
            grid = plain->grid();
        if (grid)
            grid->setFocus();
        QCoreApplication::processEvents();
        return grid;
    }

    void activateMain() { QVERIFY(activate(&window)); }

    // The window made the active one; a dialog's isActiveWindow() would already hold
    // while its parent is active.
    static bool activate(QWidget* target)
    {
        target->activateWindow();
        QApplication::setActiveWindow(target);
        return QTest::qWaitFor([target] { return QApplication::activeWindow() == target; });
    }

    // The window the type has just opened, active.
    template <class Form> Form* formOf(const QString& typeName)
    {
        Document* document = type(typeName);
        auto* form = document ? qobject_cast<Form*>(document->form()) : nullptr;
        if (!form)
            return nullptr;
        return activate(form) ? form : nullptr;
    }

    // Ctrl+S in the window: the main menu's "Записать" on the document worked in.
    void save(QWidget* form)
    {
        const qsizetype before = ui.messages().size();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_S,
                        Qt::ControlModifier);
        QVERIFY2(ui.messages().size() == before, qPrintable(lastMessage()));
    }

    // Esc leaves a saved window without a question; the window goes.
    void leave(QWidget* form)
    {
        const QPointer<QWidget> guard = form;
        const qsizetype before = ui.messages().size();
        press(Qt::Key_Escape);
        const QByteArray name = form->metaObject()->className();
        QTRY_VERIFY2(!guard, name.constData());
        QCOMPARE(ui.messages().size(), before);
    }

    // One stored row of the table whose field holds the value, read apart from the areas.
    Record stored(const QString& name, const QString& field, const Value& value) const
    {
        Table scan(*db, name, QStringLiteral("_scan"));
        Record found;
        scan.scan([&](const Table& row) {
            if (row.field(field).toText().trimmed() != value.toText().trimmed())
                return true;
            found = row.record();
            return false;
        });
        return found;
    }
};

// The goods of the day: name, supply price and quantity, minimum and first sale price.
struct Goods {
    const char* name;
    qint64 cost;
    qint64 supplied;
    qint64 minprice;
    qint64 price1;
};
const Goods kGoods[] = {{"Чай дневной", 100, 20, 150, 180}, {"Кофе дневной", 300, 10, 0, 400}};
const char* const kSupplier = "ААА Поставщик дня";
const char* const kGroup = "Юбилейная дня";

// After a modal window over it has closed, the window it was opened over has the keys
// again, as the window manager gives them back to the window a dialog belongs to; the
// test platform has no window manager, so the test does it.
void backIn(QWidget* window)
{
    QVERIFY(Program::activate(window));
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        window->focusWidget() ? window->focusWidget()->setFocus() : window->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == window);
}

}   // namespace

class TestClerksDay : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_schema;
    QStringList m_schemas;

    // A fresh demo firm on the backend of the row.
    QString freshFirm(const QString& backend)
    {
        static int made = 0;
        const QString path = m_dir.path() + QChar('/') + backend + QString::number(++made);
        if (backend == kSqlite)
            return DemoFirmSupport::build(path) ? path : QString();
        const QString schema = m_schema + QString::number(made);
        m_schemas << schema;
        return DemoFirmSupport::buildOnServer(path, schema) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_schema = TestServer::uniqueSchema(QStringLiteral("clerksday"));
        // MRU.DBF goes into the current folder.
        QDir::setCurrent(m_dir.path());
    }

    void cleanupTestCase()
    {
        for (const QString& schema : std::as_const(m_schemas))
            TestServer::dropSchema(schema);
    }

    void wholeDay_data() { TestServer::addBackendRows(); }
    void wholeDay();

    void customerAndDataKeysActOnce();
};

void TestClerksDay::wholeDay()
{
    QFETCH(QString, backend);
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);
    const QString path = freshFirm(backend);
    QVERIFY(!path.isEmpty());
    Program program(path);
    const QString supplier = QString::fromUtf8(kSupplier);

    // The supplier: F2 in the customer list, the name and the address, Ctrl+S, Esc.
    QObject* customers = program.list(QStringLiteral("CUSTOMER"));
    QVERIFY(customers);
    program.focusList(customers);
    DO(press(Qt::Key_F2));
    CustomerForm* customerForm = program.formOf<CustomerForm>(QStringLiteral("CUSTOMER"));
    QVERIFY(customerForm);
    DO(typeInto(customerForm->fieldControl(QStringLiteral("name")), supplier));
    DO(typeInto(customerForm->fieldControl(QStringLiteral("shortname")), QStringLiteral("Поставщик дня")));
    DO(typeInto(customerForm->fieldControl(QStringLiteral("address")), QStringLiteral("г. Тверь, ул. Мира, 3")));
    DO(program.save(customerForm));
    DO(program.leave(customerForm));
    const Record customer = program.stored(QStringLiteral("Customer"), QStringLiteral("name"), supplier);
    QVERIFY(!customer.isEmpty());
    const QString custid = customer.value(QStringLiteral("custid")).toText().trimmed();
    QVERIFY(!custid.isEmpty());

    // The group and its two goods from the storage view.
    auto* storage = qobject_cast<StorageView*>(program.list(QString()));
    QVERIFY(storage);
    program.focusList(storage);
    storage->leftGrid()->setFocus();
    QTRY_COMPARE(storage->activegrid(), storage->leftGrid());
    DO(press(Qt::Key_F2));
    PartForm* partForm = program.formOf<PartForm>(QStringLiteral("PART"));
    QVERIFY(partForm);
    DO(typeInto(partForm->nameBox(), QString::fromUtf8(kGroup)));
    DO(program.save(partForm));
    DO(program.leave(partForm));
    for (const Goods& goods : kGoods) {
        program.focusList(storage);
        storage->rightGrid()->setFocus();
        QTRY_COMPARE(storage->activegrid(), storage->rightGrid());
        DO(press(Qt::Key_F2));
        ItemForm* itemForm = program.formOf<ItemForm>(QStringLiteral("ITEM"));
        QVERIFY(itemForm);
        DO(typeInto(itemForm->box(QStringLiteral("name")), QString::fromUtf8(goods.name)));
        DO(typeInto(itemForm->unitBox(), QStringLiteral("кг")));
        DO(typeInto(itemForm->box(QStringLiteral("Price1")), QString::number(goods.price1)));
        if (goods.minprice > 0)
            DO(typeInto(itemForm->box(QStringLiteral("Minprice")), QString::number(goods.minprice)));
        QVERIFY(tabTo(itemForm->groupBox()));
        // The group by its first letters, as the box's keyboard search takes them: letters
        // typed within the search interval of the last ones would add to that search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        DO(typeText(QString::fromUtf8(kGroup).left(3)));
        QCOMPARE(itemForm->groupBox()->currentText(), QString::fromUtf8(kGroup));
        DO(press(Qt::Key_Tab));
        DO(program.save(itemForm));
        DO(program.leave(itemForm));
    }
    QString itemids[2];
    for (int i = 0; i < 2; ++i) {
        const Record row = program.stored(QStringLiteral("Item"), QStringLiteral("name"), kGoods[i].name);
        QVERIFY2(!row.isEmpty(), kGoods[i].name);
        itemids[i] = row.value(QStringLiteral("itemid")).toText().trimmed();
        QCOMPARE(row.value(QStringLiteral("Price1")).toCurrency(), money(kGoods[i].price1));
        QCOMPARE(row.value(QStringLiteral("Minprice")).toCurrency(), money(kGoods[i].minprice));
    }
    QTRY_COMPARE(shownColumn(storage->rightGrid(), 0),
                 (QStringList {QString::fromUtf8(kGoods[1].name), QString::fromUtf8(kGoods[0].name)}));

    // The supply: F2 in its list, F6 for the supplier, three lines typed in the entry
    // window by F7 (the third an item of the demo firm), Ctrl+S.
    QObject* supplies = program.list(QStringLiteral("SUPPLY"));
    QVERIFY(supplies);
    program.focusList(supplies);
    DO(press(Qt::Key_F2));
    auto* supplyForm = program.formOf<SupplyForm>(QStringLiteral("SUPPLY"));
    QVERIFY(supplyForm);
    bool picked = false;
    onModal([&](QWidget* modal) { pickByKeys(modal, supplier, &picked); });
    DO(press(Qt::Key_F6));
    QVERIFY(picked);
    DO(backIn(supplyForm));
    QCOMPARE(supplyForm->supplier()->value().trimmed(), supplier);
    DO(typeInto(supplyForm->box(QStringLiteral("docnumber")), QStringLiteral("ПН-17")));
    QString thirdItem;
    const qint64 thirdCost = 55;
    const qint64 thirdAmount = 4;
    onModal([&](QWidget* modal) {
        auto* view = qobject_cast<DataEntryView*>(modal);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowActive(view));
        for (int i = 0; i < 2; ++i) {
            const qint64 row = entryRow(view, QStringLiteral("itemid"), Value(itemids[i]));
            QVERIFY(row > 0);
            goToCell(view, row, kSupPrice);
            DO(typeText(QString::number(kGoods[i].cost)));
            DO(press(Qt::Key_Return));
            DO(typeText(QString::number(kGoods[i].supplied)));
            DO(press(Qt::Key_Return));
        }
        // The first row of the list that is none of the day's goods.
        auto* rows = dynamic_cast<TempCursor*>(view->grid()->table());
        Table seeker(rows->database(), rows->name());
        qint64 third = 0;
        seeker.scan([&](const Table& row) {
            const QString itemid = row.field(QStringLiteral("itemid")).toText().trimmed();
            if (itemid != itemids[0] && itemid != itemids[1]) {
                third = row.recNo();
                thirdItem = itemid;
            }
            return third == 0;
        });
        QVERIFY(third > 0);
        goToCell(view, third, kSupPrice);
        DO(typeText(QString::number(thirdCost)));
        DO(press(Qt::Key_Return));
        DO(typeText(QString::number(thirdAmount)));
        DO(press(Qt::Key_Return));
        DO(press(Qt::Key_Escape));
    });
    DO(press(Qt::Key_F7));
    QVERIFY(!thirdItem.isEmpty());
    DO(backIn(supplyForm));
    QCOMPARE(supplyForm->lines()->topLevelItemCount(), 3);
    const Currency supplyTotal =
        money(kGoods[0].cost * kGoods[0].supplied + kGoods[1].cost * kGoods[1].supplied + thirdCost * thirdAmount);
    Document* supply = program.type(QStringLiteral("SUPPLY"));
    QCOMPARE(supply->field(QStringLiteral("total")).toCurrency().toFixed(2), supplyTotal.toFixed(2));
    if (supplyForm->owner()->currentIndex() < 0) {
        QVERIFY(tabTo(supplyForm->owner()));
        DO(press(Qt::Key_Down));
    }
    DO(program.save(supplyForm));
    const QString supplyId = supply->field(QStringLiteral("docid")).toText();
    DO(program.leave(supplyForm));
    // Three lines, three batches, each its whole quantity on offer.
    const QList<Table::LinkedRow> supplied =
        program.table(QStringLiteral("SupData"))->rowsWhere(QStringLiteral("docid"), Value(supplyId));
    QCOMPARE(supplied.size(), 3);
    QHash<QString, qint64> batchOf;
    for (const Table::LinkedRow& line : supplied) {
        QCOMPARE(line.values.value(QStringLiteral("remainder")), line.values.value(QStringLiteral("amount")));
        batchOf.insert(line.values.value(QStringLiteral("itemid")).toText().trimmed(),
                       line.values.value(QStringLiteral("batch")).toInt());
    }
    QCOMPARE(batchOf.size(), 3);

    // The invoice to the same customer: 5 of the tea at 140, below its minimum of 150
    // (the question answered OK), and 2 of the coffee at its list price.
    QObject* invoices = program.list(QStringLiteral("INVOICE"));
    QVERIFY(invoices);
    program.focusList(invoices);
    DO(press(Qt::Key_F2));
    auto* invoiceForm = program.formOf<InvoiceForm>(QStringLiteral("INVOICE"));
    QVERIFY(invoiceForm);
    picked = false;
    onModal([&](QWidget* modal) { pickByKeys(modal, supplier, &picked); });
    DO(press(Qt::Key_F6));
    QVERIFY(picked);
    DO(backIn(invoiceForm));
    QCOMPARE(invoiceForm->box(QStringLiteral("name"))->text().trimmed(), supplier);
    const qint64 teaSold = 5, teaPrice = 140, coffeeSold = 2;
    qsizetype asked = 0;
    onModal([&](QWidget* modal) {
        auto* view = qobject_cast<DataEntryView*>(modal);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowActive(view));
        const qint64 tea = entryRow(view, QStringLiteral("batch"), Value(batchOf.value(itemids[0])));
        const qint64 coffee = entryRow(view, QStringLiteral("batch"), Value(batchOf.value(itemids[1])));
        QVERIFY(tea > 0 && coffee > 0);
        goToCell(view, tea, kInvPrice);
        asked = program.ui.messages().size();
        program.ui.answer(UserInterface::Ok);
        DO(typeText(QString::number(teaPrice)));
        DO(press(Qt::Key_Return));
        DO(typeText(QString::number(teaSold)));
        DO(press(Qt::Key_Return));
        goToCell(view, coffee, kInvAmount);
        DO(typeText(QString::number(coffeeSold)));
        DO(press(Qt::Key_Return));
        DO(press(Qt::Key_Escape));
    });
    DO(press(Qt::Key_F7));
    QVERIFY(program.ui.messages().size() > asked);
    DO(backIn(invoiceForm));
    QCOMPARE(program.ui.messages().at(asked).text,
             QStringLiteral("Цена ниже минимальной цены 150") + globals().point + QStringLiteral("00"));
    QCOMPARE(program.ui.messages().size(), asked + 1);
    QCOMPARE(invoiceForm->lines()->topLevelItemCount(), 2);
    Document* invoice = program.type(QStringLiteral("INVOICE"));
    const Currency invoiceTotal = money(teaPrice * teaSold + kGoods[1].price1 * coffeeSold);
    QCOMPARE(invoice->field(QStringLiteral("total")).toCurrency(), invoiceTotal);
    if (invoiceForm->owner()->currentIndex() < 0) {
        QVERIFY(tabTo(invoiceForm->owner()));
        DO(press(Qt::Key_Down));
    }
    DO(program.save(invoiceForm));
    const QString invoiceId = invoice->field(QStringLiteral("docid")).toText();
    DO(program.leave(invoiceForm));

    // A receipt order from the customer and a payment to them: F2 in each list, F6 for the
    // customer, the total typed, Ctrl+S, Esc.
    const struct {
        const char* type;
        qint64 total;
    } cash[] = {{"ORDER", 1000}, {"PAYMENT", 300}};
    for (const auto& order : cash) {
        QObject* list = program.list(QString::fromLatin1(order.type));
        QVERIFY(list);
        program.focusList(list);
        DO(press(Qt::Key_F2));
        auto* orderForm = program.formOf<OrderForm>(QString::fromLatin1(order.type));
        QVERIFY(orderForm);
        picked = false;
        onModal([&](QWidget* modal) { pickByKeys(modal, supplier, &picked); });
        DO(press(Qt::Key_F6));
        QVERIFY2(picked, order.type);
        DO(backIn(orderForm));
        QCOMPARE(orderForm->box(QStringLiteral("name"))->text().trimmed(), supplier);
        DO(typeInto(orderForm->box(QStringLiteral("total")), QString::number(order.total)));
        if (orderForm->owner()->currentIndex() < 0) {
            QVERIFY(tabTo(orderForm->owner()));
            DO(press(Qt::Key_Down));
        }
        DO(program.save(orderForm));
        DO(program.leave(orderForm));
    }
    const Currency paid = money(cash[0].total - cash[1].total);

    // The balances the trade rules compute: the customer owes the invoice less the
    // supply and less what was paid in net; each item holds what came less what went.
    // The rules count what is dated before their bound: tomorrow takes in today's day.
    TradeRules rules(*program.db);
    const QDate bound = QDate::currentDate().addDays(1);
    QCOMPARE(rules.GetCustomerBalance(custid, bound).toFixed(2), (invoiceTotal - supplyTotal - paid).toFixed(2));
    QCOMPARE(rules.GetItemBalance(itemids[0], bound), money(kGoods[0].supplied - teaSold));
    QCOMPARE(rules.GetItemBalance(itemids[1], bound), money(kGoods[1].supplied - coffeeSold));

    // The folder passes the integrity check.
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), {QStringLiteral("integrity"), path});
    QVERIFY(tool.waitForFinished(120000));
    const QString said = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Нарушений не найдено.")), qPrintable(said));

    // The lists show the day's rows.
    const struct {
        QObject* view;
        const char* header;
        QString shown;
    } lists[] = {
        {customers, "Наименование", supplier}, {supplies, "Поставщик", supplier}, {invoices, "Клиент", supplier}};
    for (const auto& list : lists) {
        MyGrid* grid = qobject_cast<MyView*>(list.view)->grid();
        int column = -1;
        for (int c = 0; c < grid->listModel()->columns(); ++c)
            if (grid->listModel()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(list.header))
                column = c;
        QVERIFY2(column >= 0, list.header);
        QTRY_VERIFY2(shownColumn(grid, column).contains(list.shown), list.header);
    }
    program.focusList(storage);
    QVERIFY(shownColumn(storage->leftGrid(), 0).contains(QString::fromUtf8(kGroup)));
    Q_UNUSED(invoiceId);
}

// F6 and F7 in a supply window are claimed by the window and by the main menu alike: each
// press acts once, and the menu's "Клиент" picked in the main window acts on the supply.
void TestClerksDay::customerAndDataKeysActOnce()
{
    static const QString path = freshFirm(kSqlite);
    QVERIFY(!path.isEmpty());
    Program program(path);
    int picks = 0;
    struct CountingPicker : PickersWindows {
        int* count;
        explicit CountingPicker(int* c) : count(c) {}
        bool showPicker(const PickersSetup&, PickersCursor&) override
        {
            ++*count;
            return false;
        }
    } picker(&picks);
    PickersWindows::setCurrent(&picker);
    int entries = 0;
    DataSupIn::setWindow([&entries](DataSupIn&) { ++entries; });
    Document* supply = program.type(QStringLiteral("SUPPLY"));
    QVERIFY(supply->New());
    auto* form = program.formOf<SupplyForm>(QStringLiteral("SUPPLY"));
    QVERIFY(form);
    for (QWidget* focused :
         {static_cast<QWidget*>(form->box(QStringLiteral("docnumber"))), static_cast<QWidget*>(form->lines())}) {
        focused->setFocus();
        picks = entries = 0;
        QTest::keyClick(focused, Qt::Key_F6);
        QCOMPARE(picks, 1);
        QTest::keyClick(focused, Qt::Key_F7);
        QCOMPARE(entries, 1);
    }
    picks = 0;
    program.activateMain();
    program.face->MainMenu(QStringLiteral("ViewCustID"));
    QCOMPARE(picks, 1);
    DataSupIn::setWindow(&DataEntryWindows::showSupply);
    PickersWindows::setCurrent(&program.pickers);
    program.ui.answer(UserInterface::No);
    form->close();
}

QTEST_MAIN(TestClerksDay)
#include "tst_clerksday.moc"
