// Customers over real databases: a new customer's defaults, the refusal of a nameless
// one, the list's row colours, the customer picker and the owner dialog.
#include "tst_cashfixture.h"

#include "trade/customer.h"
#include "trade/order.h"
#include "trade/ownerdialog.h"
#include "trade/pickers.h"

#include <QTest>

namespace {

constexpr qint64 kOwner = qint64(1) << 30;

Record customer(const char* id, const char* name, qint64 bits = 0)
{
    return {{"custid", Value(id)}, {"name", Value(name)}, {"bits", Value(bits)}};
}

void fillCustomers(CatalogueFixture& f)
{
    f.add("Customer", customer("C1", "Яковлев"));
    f.add("Customer", customer("C2", "альфа", kOwner));
    f.add("Customer", customer("C3", "Борисов", 1));
    f.add("Customer", customer("C4", "Удалённый", kOwner), true);
    f.add("Customer", customer("C5", "Вега", kOwner | 1));
}

QStringList namesOf(const QList<Record>& rows)
{
    QStringList names;
    for (const Record& row : rows)
        names << row.value("name").toText();
    return names;
}

}   // namespace

class TestCustomer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newCustomer_data() { TestServer::addBackendRows(); }
    void newCustomer();
    void rowStyle_data();
    void rowStyle();
    void picker_data() { TestServer::addBackendRows(); }
    void picker();
    void ownerDialog_data() { TestServer::addBackendRows(); }
    void ownerDialog();
    void pickerFileCommands_data() { TestServer::addBackendRows(); }
    void pickerFileCommands();
};

void TestCustomer::newCustomer()
{
    OPEN_CATALOGUE(f);
    std::unique_ptr<Customer> c(BaseClass::make<Customer>());
    QVERIFY(c);
    QVERIFY(c->Create());
    QCOMPARE(c->field("type").toInt(), 1);
    QCOMPARE(c->field("bits").toInt(), 0);

    QVERIFY(!c->Save());
    QCOMPARE(f.ui.messages().size(), 1);
    QCOMPARE(f.ui.messages().first().text, QStringLiteral("Наименование клиента не указано"));
    QCOMPARE(f.ui.messages().first().code, 64);
    QCOMPARE(f.ui.messages().first().title, QStringLiteral("Клиент"));
    QVERIFY(f.column("Customer", "custid").isEmpty());

    // The owner box follows the record's bits; saving keeps them.
    c->setField("name", Value("ООО Ромашка"));
    c->setBit(Customer::kOwnerBit, true);
    c->setBit(Customer::kBlockedBit, true);
    c->setBit(Customer::kBlockedBit, false);
    QVERIFY(c->bit(Customer::kOwnerBit));
    QVERIFY(c->Save());
    QCOMPARE(f.column("Customer", "bits"), QStringList {QString::number(kOwner)});
}

void TestCustomer::rowStyle_data()
{
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("bold");
    QTest::newRow("plain") << qint64(0) << false << false;
    QTest::newRow("blocked") << qint64(1) << true << false;
    QTest::newRow("owner") << kOwner << false << true;
    QTest::newRow("blocked owner") << (kOwner | 1) << true << true;
    QTest::newRow("meaningless bits") << qint64(6) << false << false;
}

void TestCustomer::rowStyle()
{
    QFETCH(qint64, bits);
    QFETCH(bool, red);
    QFETCH(bool, bold);
    const GridRowStyle style = Customer::gridDefinition().rowStyle(Record {{"bits", Value(bits)}});
    QCOMPARE(style.foreground.has_value(), red);
    if (red)
        QCOMPARE(*style.foreground, (GridRowStyle::Colour {255, 0, 0}));
    QCOMPARE(style.bold, bold);
}

void TestCustomer::picker()
{
    OPEN_CATALOGUE(f);
    fillCustomers(f);
    Table* shared = WorkAreas::instance().table("Customer");
    QVERIFY(shared->goTop());
    const qint64 sharedRow = shared->recNo();

    // Esc: both arguments stay; the list is by name, deleted rows hidden, and starts on
    // the given customer.
    Value custid("C3");
    Value name("как было");
    QVERIFY(!Pickers::getcust(custid, name));
    QCOMPARE(custid.toText(), QStringLiteral("C3"));
    QCOMPARE(name.toText(), QStringLiteral("как было"));
    QCOMPARE(f.pickers.caption, QStringLiteral("Выбор клиента"));
    QCOMPARE(namesOf(f.pickers.shownRows), (QStringList {"альфа", "Борисов", "Вега", "Яковлев"}));
    QVERIFY(f.pickers.startedOnRow);
    QCOMPARE(f.pickers.startRow.value("custid").toText(), QStringLiteral("C3"));

    // Enter on a blocked customer takes it, and the shared work area has not moved.
    f.pickers.takeField = "custid";
    f.pickers.takeValue = Value("C5");
    QVERIFY(Pickers::getcust(custid, name));
    QCOMPARE(custid.toText(), QStringLiteral("C5"));
    QCOMPARE(name.toText(), QStringLiteral("Вега"));
    QCOMPARE(shared->recNo(), sharedRow);

    // A trade document's GetCustomer writes the choice into its record.
    std::unique_ptr<Order> order(BaseClass::make<Order>());
    QVERIFY(order->Create());
    order->GetCustomer();
    QCOMPARE(order->field("custid").toText(), QStringLiteral("C5"));
    QCOMPARE(order->field("name").toText(), QStringLiteral("Вега"));
}

void TestCustomer::ownerDialog()
{
    OPEN_CATALOGUE(f);
    fillCustomers(f);
    Record record {{"ownerid", Value("C5")}};

    // "Отмена": the record keeps its owner; only live customers with the owner bit are
    // offered, in the table's order, and the box starts on the record's owner.
    QVERIFY(!OwnerDialog::run(record));
    QCOMPARE(record.value("ownerid").toText(), QStringLiteral("C5"));
    QCOMPARE(f.pickers.ownerEntries, (QList<PickersEntry> {{"альфа", "C2"}, {"Вега", "C5"}}));
    QCOMPARE(f.pickers.ownerPreset, 1);

    f.pickers.ownerChoice = 0;
    QVERIFY(OwnerDialog::run(record));
    QCOMPARE(record.value("ownerid").toText(), QStringLiteral("C2"));

    // A customer whose owner bit is cleared leaves the box at the next requery.
    Table t(f.db(), "Customer");
    QVERIFY(t.locate({{"custid", Value("C2")}}));
    QVERIFY(t.replace("bits", Value(qint64(0))));
    OwnerChoices choices;
    choices.requery();
    QCOMPARE(choices.entries(), (QList<PickersEntry> {{"Вега", "C5"}}));
    QCOMPARE(choices.indexOf("C2"), -1);
}

// The customer picker's "Создать" and "Изменить" open a transient customer, whose window
// would be modal, over a new record or the stored one; the picker knows its key field.
void TestCustomer::pickerFileCommands()
{
    OPEN_CATALOGUE(f);
    fillCustomers(f);
    const PickersSetup setup = Pickers::customerSetup();
    QCOMPARE(setup.keyField, QStringLiteral("custid"));
    QVERIFY(setup.file);

    std::unique_ptr<Document> edited = setup.file(PickersSetup::Edit, Value("C3"));
    QVERIFY(edited);
    QVERIFY(edited->transient() && edited->modal);
    QCOMPARE(edited->field("name").toText().trimmed(), QStringLiteral("Борисов"));

    std::unique_ptr<Document> created = setup.file(PickersSetup::Create, Value("C3"));
    QVERIFY(created);
    QVERIFY(created->newdocument);
    QCOMPARE(created->field("type").toInt(), 1);
    created->setField("name", Value("Новый"));
    QVERIFY(created->Save());
    const Value key = created->field("custid");
    QVERIFY(!key.toText().trimmed().isEmpty());
    created.reset();
    // The shared customer table stays open after the transient document has gone.
    QVERIFY(WorkAreas::instance().table("Customer"));
    QVERIFY(WorkAreas::instance().table("Customer")->locate({{"custid", key}}));
}

QTEST_GUILESS_MAIN(TestCustomer)
#include "tst_customer.moc"
