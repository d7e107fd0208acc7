// Recently used values: usage counts kept in a real MRU.DBF read back, the most used
// first with ties at the limit, and the drop-down list's rows and scroll bar.
#include "core/dbftable.h"
#include "ui/controls/mru.h"
#include "ui/controls/mrulist.h"
#include "ui/controls/mytext.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Stores values with Mru in a temporary folder and checks them three ways: in the raw table file,
// through get() and in the drop-down. Each test makes its own folder, so counts start from nothing
// and the tests may run in any order. The last two tests put an MruList on a MyText box and check
// that choose() carries the picked text into the box as a value of the box's own type.
class TestMru : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usageCounts()
    {
        QTemporaryDir dir;
        Mru mru(dir.path());
        QVERIFY(!mru.put(QStringLiteral("city"), QString()));   // empty values are not kept
        for (int i = 0; i < 3; ++i)
            QVERIFY(mru.put(QStringLiteral("city"), QStringLiteral("Москва")));
        QVERIFY(mru.put(QStringLiteral("street"), QStringLiteral("Москва")));
        DbfTable table;
        QVERIFY2(table.open(dir.filePath(QStringLiteral("MRU.DBF"))), qPrintable(table.errorString()));
        // Four successful puts leave two records, because a record stands for a field and text
        // together: the same text under "street" does not add to the count of "city".
        QCOMPARE(table.recordCount(), qint64(2));
        QCOMPARE(table.value(0, QStringLiteral("FIELD")).toText().trimmed(), QStringLiteral("city"));
        QCOMPARE(table.value(0, QStringLiteral("TEXT")).toText().trimmed(), QStringLiteral("Москва"));
        // The first put stores 0 and each repeat adds one, so three puts give 2.
        QCOMPARE(table.value(0, QStringLiteral("USAGE")).toInt(), qint64(2));
        QCOMPARE(table.value(1, QStringLiteral("USAGE")).toInt(), qint64(0));
        QCOMPARE(table.fields()[0].length, Mru::kFieldWidth);
        QCOMPARE(table.fields()[1].length, Mru::kTextWidth);
    }

    void mostUsedFirst()
    {
        QTemporaryDir dir;
        Mru mru(dir.path());
        const QStringList texts {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г")};
        const QList<int> uses {1, 3, 2, 2};
        for (int i = 0; i < texts.size(); ++i)
            for (int n = 0; n < uses[i]; ++n)
                mru.put(QStringLiteral("f"), texts[i]);
        // With uses 1, 3, 2 and 2 the order is "б" with three, then "в" and "г" with two each in
        // the order they were put, then "а" with one.
        QCOMPARE(mru.get(QStringLiteral("f")),
                 (QStringList {QStringLiteral("б"), QStringLiteral("в"), QStringLiteral("г"), QStringLiteral("а")}));
        mru.setDisplayCount(2);
        // "в" and "г" share the usage at the limit: both come.
        QCOMPARE(mru.get(QStringLiteral("f")).size(), 3);
        // count() agrees with the last get(), not with the limit of 2 or the four stored values.
        QCOMPARE(mru.count(), 3);
        QVERIFY(Mru(dir.path()).get(QStringLiteral("other")).isEmpty());
    }

    void listRows_data()
    {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("20 values") << 20 << 15 << true;
        QTest::newRow("5 values") << 5 << 5 << false;
    }
    void listRows()
    {
        QFETCH(int, values);
        QFETCH(int, rows);
        QFETCH(bool, scrollBar);
        QTemporaryDir dir;
        Mru mru(dir.path());
        for (int i = 0; i < values; ++i)
            mru.put(QStringLiteral("name"), QStringLiteral("Значение %1").arg(i));
        QWidget window;
        auto* box = new MyText(&window);
        box->resize(120, 22);
        window.show();
        MruList* list = MruList::open(box, QStringLiteral("name"), dir.path());
        QVERIFY(list->isVisible());
        QCOMPARE(list->list()->count(), values);
        const int rowHeight = list->list()->sizeHintForRow(0);
        // Adding half a row before dividing rounds to the nearest whole row: a viewport of 304
        // pixels with rows of 20 gives 314 / 20 = 15.
        QCOMPARE((list->list()->viewport()->height() + rowHeight / 2) / rowHeight, rows);
        QCOMPARE(list->list()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, scrollBar);
        QVERIFY(list->width() >= box->width());
        list->choose(QStringLiteral("Значение 3"));
        QCOMPARE(box->text(), QStringLiteral("Значение 3"));
    }

    void chosenNumberKeepsTheBoxType()
    {
        QWidget window;
        auto* box = new MyText(&window);
        // The box holds a decimal before the list opens, so the chosen text "12,5" with its comma
        // has to arrive as the number 12.5, not as text.
        box->setValue(Value(Decimal()));
        auto* list = new MruList(box, {QStringLiteral("12,5")});
        list->choose(QStringLiteral("12,5"));
        QCOMPARE(box->value(), Value::number("12.5"));
    }
};

QTEST_MAIN(TestMru)
#include "tst_mru.moc"
