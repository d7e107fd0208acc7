// Private working cursors: made from a field list, from a table's rows and from a query
// result of either backend, navigable like a table, and gone with their owner.
#include "engine/tempcursor.h"
#include "support/testdatabase.h"

#include <QTest>

// Each slot keeps its cursors in local owners, so leaving a scope is what ends a cursor and its
// table.
class TestTempCursor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The inner block ends the cursor's life before the last check. Only its table name is copied
    // out, because the object can no longer be asked for it by then.
    void fromFieldList()
    {
        using T = FieldSchema::Type;
        QString table;
        {
            // The third argument defines a tag NAME over UPPER(name). With keys in capitals, the
            // prefix "ЁЛ" below finds the stored "Ёлка".
            std::unique_ptr<TempCursor> cursor = TempCursor::create(
                QStringLiteral("result"), {{"name", T::Text, 50}, {"summa", T::Currency}}, {{"NAME", "UPPER(name)"}});
            QVERIFY(cursor);
            table = cursor->name();
            QCOMPARE(cursor->alias(), QStringLiteral("result"));
            QVERIFY(cursor->append({{"name", "Ёлка"}, {"summa", Currency::fromRaw(15)}}));
            QVERIFY(cursor->append({{"name", "абрикос"}, {"summa", Currency::fromRaw(-5)}}));
            QVERIFY(cursor->setOrder(QStringLiteral("NAME")));
            // "Ёлка" was appended first, and Ё also comes before А by character code. "абрикос" on
            // top therefore proves both that the tag is in use and that it sorts by the alphabet.
            QVERIFY(cursor->goTop());
            QCOMPARE(cursor->field(QStringLiteral("name")).toText(), QStringLiteral("абрикос"));
            QVERIFY(cursor->seek(Value("ЁЛ"), Table::SeekMode::Prefix));
            QCOMPARE(cursor->field(QStringLiteral("summa")), Value(Currency::fromRaw(15)));
            QVERIFY(TempCursor::privateDatabase().tableExists(table));
        }
        QVERIFY2(!TempCursor::privateDatabase().tableExists(table), "the cursor's table goes with it");
    }

    void copiesOfStoredRows_data() { TestServer::addBackendRows(); }
    void copiesOfStoredRows()
    {
        OPEN_TEST_DATABASE(test);
        Table lines(test.db(), QStringLiteral("SupData"));
        for (int batch : {1, 2, 3})
            QVERIFY(lines.append(
                {{"docid", batch == 2 ? "_B" : "_A"}, {"batch", batch}, {"amount", Currency::fromInt(batch)}}));
        // Row 3 is an "_A" row. With it deleted, the copy below must hold one row, batch 1, though
        // two were stored under that docid.
        QVERIFY(lines.goTo(3) && lines.markDeleted());

        // The last argument adds a field the source table lacks. It starts as a zero amount in the
        // copied row.
        std::unique_ptr<TempCursor> work = TempCursor::copyOf(lines, {{"docid", "_A"}}, QStringLiteral("work"),
                                                              {{"oamount", FieldSchema::Type::Currency}});
        QVERIFY(work);
        QCOMPARE(work->count(), qint64(1));
        QVERIFY(work->goTop());
        QCOMPARE(work->field(QStringLiteral("amount")), Value(Currency::fromInt(1)));
        QCOMPARE(work->field(QStringLiteral("oamount")), Value(Currency()));
        // The copy takes 9 while row 1 of the source must still read 1, so an edit in the working
        // cursor never reaches the stored table.
        QVERIFY(work->replace(QStringLiteral("amount"), Currency::fromInt(9)));
        QVERIFY(lines.goTo(1));
        QCOMPARE(lines.field(QStringLiteral("amount")), Value(Currency::fromInt(1)));

        // Raw SQL sees deleted rows too, hence the test on "_deleted". Without it "_A" would total
        // 4, not 1. The field list gives the result's columns their names and types.
        std::unique_ptr<TempCursor> result =
            TempCursor::copyOf(test.db(),
                               QStringLiteral("SELECT \"docid\", SUM(\"amount\") AS total FROM \"SupData\" "
                                              "WHERE \"_deleted\" = 0 GROUP BY \"docid\" ORDER BY \"docid\""),
                               {}, QStringLiteral("totals"),
                               {{"docid", FieldSchema::Type::Text, 10}, {"total", FieldSchema::Type::Currency}});
        QVERIFY(result);
        QCOMPARE(result->count(), qint64(2));
        QVERIFY(result->goBottom());
        QCOMPARE(result->field(QStringLiteral("docid")).toText(), QStringLiteral("_B"));
        QCOMPARE(result->field(QStringLiteral("total")), Value(Currency::fromInt(2)));
        QVERIFY(!test.db().tableExists(result->name()));
    }
};

QTEST_GUILESS_MAIN(TestTempCursor)
#include "tst_tempcursor.moc"
