// An item's name with its group's name in front: put there once, taken off, moved to
// another group, and left alone when it never carried the group's name.
#include "trade/itemname.h"

#include <QTest>

class TestItemName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void joinAndPart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("parted");
        QTest::newRow("plain") << "рафинад"
                               << "Сахар"
                               << "Сахар рафинад"
                               << "рафинад";
        QTest::newRow("already joined") << "Сахар рафинад"
                                        << "Сахар"
                                        << "Сахар рафинад"
                                        << "рафинад";
        // A stored group name keeps its trailing blanks; an item name its leading ones.
        QTest::newRow("padded") << "  рафинад"
                                << "Сахар     "
                                << "Сахар рафинад"
                                << "  рафинад";
        // A word that merely begins like the group is not the group's name.
        QTest::newRow("longer word") << "Сахарин"
                                     << "Сахар"
                                     << "Сахар Сахарин"
                                     << "Сахарин";
        QTest::newRow("empty name") << ""
                                    << "Сахар"
                                    << "Сахар "
                                    << "";
        QTest::newRow("no group") << "рафинад"
                                  << "  "
                                  << "рафинад"
                                  << "рафинад";
    }

    void joinAndPart()
    {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, joined);
        QFETCH(QString, parted);
        QCOMPARE(ItemName::joined(name, group), joined);
        QCOMPARE(ItemName::parted(name, group), parted);
        // What was joined carries the group and parts back to the bare name.
        if (!group.trimmed().isEmpty()) {
            QVERIFY(ItemName::carriesGroup(joined, group));
            QCOMPARE(ItemName::parted(joined, group).trimmed(), ItemName::parted(name, group).trimmed());
        }
    }

    void regrouped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("regrouped");
        QTest::newRow("carried the old group") << "Сахар рафинад"
                                               << "Соль рафинад";
        QTest::newRow("never carried it") << "рафинад"
                                          << "рафинад";
        QTest::newRow("carried another") << "Мука рафинад"
                                         << "Мука рафинад";
    }

    void regrouped()
    {
        QFETCH(QString, name);
        QFETCH(QString, regrouped);
        QCOMPARE(ItemName::regrouped(name, QStringLiteral("Сахар"), QStringLiteral("Соль")), regrouped);
    }
};

QTEST_MAIN(TestItemName)
#include "tst_itemname.moc"
