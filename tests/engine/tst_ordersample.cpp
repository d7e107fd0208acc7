// The kept sample of an order on both backends: it places a row as the query over the
// sampled rows themselves does, in texts by the Russian collation, dates with empty ones,
// keys of several components, both directions and a filtered tag; and it stays as it was
// read while another connection adds rows, until it is read again.
#include "engine/ordersample.h"
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

const QStringList kNames {"яблоко", "Ёжик",  "ель",  "Банан",   "банан", "Арбуз", "Zebra", "apple",  "Åland", "вишня",
                          "Вишня",  "груша", "Дыня", "ежевика", "123",   "",      "Ёлка",  "жёлудь", "Жук",   "ёрш"};

// Customers with the names above, twice over with other types; a few deleted.
bool addCustomers(Table& table)
{
    for (int i = 0; i < 2 * kNames.size(); ++i) {
        const Record values {{"custid", QStringLiteral("C%1").arg(i + 1)},
                             {"name", kNames.at(i % kNames.size())},
                             {"type", i % 3 == 0 ? 2 : 1}};
        if (!table.append(values) || (i % 7 == 3 && !table.markDeleted()))
            return false;
    }
    return true;
}

// Supplies of a few owners over some years, some without a date.
bool addSupplies(Table& table)
{
    for (int i = 0; i < 40; ++i) {
        Record values {{"docid", QStringLiteral("D%1").arg(i + 1)},
                       {"ownerid", QStringLiteral("O%1").arg(i % 3)},
                       {"number", (i * 17) % 23}};
        if (i % 9 != 4)
            values.insert(QStringLiteral("date"), Value(QDate(2001 + i % 4, 1 + i % 12, 1 + (i * 5) % 28)));
        if (!table.append(values))
            return false;
    }
    return true;
}

}   // namespace

class TestOrderSample : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesAsTheSampledRowsDo_data() { TestServer::addBackendRows(); }
    void placesAsTheSampledRowsDo()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        QVERIFY(db.begin_transaction());
        Table customers(db, QStringLiteral("Customer"));
        Table supplies(db, QStringLiteral("Supply"));
        QVERIFY2(addCustomers(customers), qPrintable(customers.lastError()));
        QVERIFY2(addSupplies(supplies), qPrintable(supplies.lastError()));
        QVERIFY(db.commit_transaction());
        QList<IndexDefinition> tags = db.tags(QStringLiteral("Customer"));
        tags << IndexDefinition(QStringLiteral("TYPE2"), QStringLiteral("UPPER(name)"), QStringLiteral("type = 2"));
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Customer"), tags), qPrintable(db.lastError()));

        struct Case {
            Table* table;
            const char* tag;
        };
        const QList<Case> cases {{&customers, "NAME"}, {&customers, "TYPE2"},    {&customers, "CUSTID"},
                                 {&supplies, "DATE"},  {&supplies, "OWNERYEAR"}, {&supplies, "OWNER"}};
        for (const Case& order : cases) {
            Table& t = *order.table;
            const qint64 largest = t.highestRecno();
            for (const int samples : {7, int(largest)}) {
                for (const bool descending : {false, true}) {
                    QVERIFY(t.setOrder(QString::fromLatin1(order.tag), descending));
                    const std::optional<OrderSample> sample = OrderSample::take(t, samples, largest);
                    QVERIFY2(sample, qPrintable(t.lastError()));
                    const QString where = QStringLiteral("%1 %2 of %3").arg(order.tag).arg(descending).arg(samples);
                    for (qint64 recno = 1; recno <= largest; ++recno) {
                        QVERIFY(t.goTo(recno));
                        QCOMPARE(sample->shareBefore(t), t.shareBefore(samples, largest));
                        QVERIFY2(t.recNo() == recno, qPrintable(where));
                    }
                }
            }
        }
        // Record order has no keys to keep; another tag's sample places nothing.
        QVERIFY(customers.setOrder(QString()));
        QVERIFY(!OrderSample::take(customers, 10, 40));
        QVERIFY(customers.setOrder(QStringLiteral("NAME")));
        const std::optional<OrderSample> byName = OrderSample::take(customers, 10, 40);
        QVERIFY(byName && byName->size() > 0);
        QVERIFY(customers.setOrder(QStringLiteral("CUSTID")) && customers.goTo(5));
        QCOMPARE(byName->shareBefore(customers), -1.0);
    }

    // A sample read once does not see rows added since: the rows another workstation adds
    // count only in a sample read after them.
    void keptSampleStaysAsRead_data() { TestServer::addBackendRows(); }
    void keptSampleStaysAsRead()
    {
        OPEN_TEST_DATABASE(test);
        Table customers(test.db(), QStringLiteral("Customer"));
        QVERIFY(test.db().begin_transaction());
        QVERIFY2(addCustomers(customers), qPrintable(customers.lastError()));
        QVERIFY(test.db().commit_transaction());
        QVERIFY(customers.setOrder(QStringLiteral("NAME")));
        QVERIFY(customers.goTo(1));   // "яблоко", after every other name
        const std::optional<OrderSample> kept = OrderSample::take(customers, 100, 100);
        QVERIFY(kept);
        const double before = kept->shareBefore(customers);

        QString error;
        const std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        Table added(*other, QStringLiteral("Customer"));
        for (int i = 0; i < 20; ++i)
            QVERIFY2(added.append({{"custid", QStringLiteral("N%1").arg(i)}, {"name", QStringLiteral("Юла")}}),
                     qPrintable(added.lastError()));

        QCOMPARE(kept->shareBefore(customers), before);
        const std::optional<OrderSample> fresh = OrderSample::take(customers, 100, 100);
        QVERIFY(fresh && fresh->size() == kept->size() + 20);
        QVERIFY(fresh->shareBefore(customers) > before);
        QCOMPARE(fresh->shareBefore(customers), customers.shareBefore(100, 100));
    }
};

QTEST_MAIN(TestOrderSample)
#include "tst_ordersample.moc"
