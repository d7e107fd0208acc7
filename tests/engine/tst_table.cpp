// The work area: movement and order, seek, locate and scan, deleted rows, writes of the
// current row, and the Russian collation of its tags, on both backends.
#include "engine/keyexpression.h"
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

// Appends customers with the given names; custid is C1, C2... in the same order.
void addCustomers(Table& table, const QStringList& names)
{
    // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the calling
    // test goes on with fewer rows.
    int n = 0;
    for (const QString& name : names)
        QVERIFY2(table.append({{"custid", QStringLiteral("C%1").arg(++n)}, {"name", name}}),
                 qPrintable(table.lastError()));
}

QStringList namesInOrder(Table& table)
{
    // The scan starts at the top in the table's current order and goes on while the callback
    // returns true. It moves the work area itself, so the row that was current before the call is
    // lost.
    QStringList names;
    table.scan([&names](const Table& t) {
        names << t.field(QStringLiteral("name")).toText();
        return true;
    });
    return names;
}

QStringList namesBackwards(Table& table)
{
    // The walk ends when skip(-1) finds no earlier row and returns false, so the first row is not
    // added twice although it stays current.
    QStringList names;
    for (bool more = table.goBottom(); more; more = table.skip(-1))
        names << table.field(QStringLiteral("name")).toText();
    return names;
}

}   // namespace

// The slots with a _data partner run once per backend row, so both databases must give the same
// answers. The checks count on tables that start empty: record numbers then follow the appends
// from 1, and many expected values rest on that. A work area has at most one current row, and
// moves, seeks and writes all work from it, so the order of calls within a slot matters.
class TestTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movement_data() { TestServer::addBackendRows(); }
    void movement()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("customer"), QStringLiteral("cust"));
        QVERIFY(t.isValid());
        // The table is found whatever the case of the letters and reports the spelling of the
        // schema, while the alias stays as it was given.
        QCOMPARE(t.name(), QStringLiteral("Customer"));
        QCOMPARE(t.alias(), QStringLiteral("cust"));

        // An empty table is at both ends at once. Reading a field there does not fail: it gives
        // the empty value of the field's type, a zero amount for saldo.
        QVERIFY(!t.goTop());
        QVERIFY(t.eof() && t.bof());
        QCOMPARE(t.field(QStringLiteral("saldo")), Value(Currency()));

        addCustomers(t, {"a", "b", "c", "d", "e"});
        QVERIFY(t.goTop());
        QCOMPARE(t.recNo(), qint64(1));
        QVERIFY(t.skip(3));
        QCOMPARE(t.field(QStringLiteral("NAME")).toText(), QStringLiteral("d"));
        // From row 4 of 5 two steps pass the end. No row is current then, and the record number
        // reads 0.
        QVERIFY(!t.skip(2));
        QVERIFY(t.eof());
        QCOMPARE(t.recNo(), qint64(0));
        QVERIFY2(t.skip(-1), "from the end one step back is the last row");
        QCOMPARE(t.field(QStringLiteral("name")).toText(), QStringLiteral("e"));
        // The two ends differ: running past the beginning also returns false and sets bof, but the
        // first row stays current and can be read.
        QVERIFY(!t.skip(-10));
        QVERIFY(t.bof());
        QCOMPARE(t.field(QStringLiteral("name")).toText(), QStringLiteral("a"));
        QVERIFY(t.goBottom());
        QCOMPARE(t.recNo(), qint64(5));
        QVERIFY(t.goTo(2));
        QCOMPARE(t.field(QStringLiteral("custid")).toText(), QStringLiteral("C2"));
        QCOMPARE(t.count(), qint64(5));
    }

    void orderByTag_data() { TestServer::addBackendRows(); }
    void orderByTag()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Customer"));
        addCustomers(t, {"вторая", "Первая", "третья", "Вторая", "альфа"});
        QVERIFY2(t.setOrder(QStringLiteral("name")), qPrintable(t.lastError()));
        // UPPER(name): the case of the letters plays no part, equal keys by record number.
        const QStringList ascending {"альфа", "вторая", "Вторая", "Первая", "третья"};
        QCOMPARE(namesInOrder(t), ascending);
        QStringList descending = ascending;
        // The exact mirror image is meant, ties included: going backwards, the "Вторая" of record
        // 4 comes before the "вторая" of record 1.
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(namesBackwards(t), descending);

        QVERIFY(t.setOrder(QStringLiteral("NAME"), true));
        QCOMPARE(namesInOrder(t), descending);

        // Moving from a row keeps to the order it is in.
        QVERIFY(t.setOrder(QStringLiteral("NAME")));
        // goTo takes a record number, not a place in the order. Record 3 is last by name, so no
        // step forward exists although records 4 and 5 do.
        QVERIFY(t.goTo(3));   // третья
        QVERIFY(!t.skip(1));
        QVERIFY(t.goTo(4));   // the second "Вторая"
        QVERIFY(t.skip(1));
        QCOMPARE(t.field(QStringLiteral("name")).toText(), QStringLiteral("Первая"));

        // An unknown tag is refused, while an empty one is valid and means record order: the first
        // row is then record 1, not "альфа".
        QVERIFY(!t.setOrder(QStringLiteral("NOSUCHTAG")));
        QVERIFY(t.setOrder(QString()));
        QCOMPARE(namesInOrder(t).first(), QStringLiteral("вторая"));
    }

    void russianCollation_data() { TestServer::addBackendRows(); }
    void russianCollation()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        // NAME is built here on the bare field, so the case of letters decides between otherwise
        // equal names; UNAME ignores it.
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Customer"), {{"NAME", "name"}, {"UNAME", "UPPER(name)"}}),
                 qPrintable(db.lastError()));
        Table t(db, QStringLiteral("Customer"));
        addCustomers(t, {"яблоко", "ЕЛЬ", "ёж", "жук", "Ель", "еж", "Ёлка", "ель", "абрикос"});
        QVERIFY(t.setOrder(QStringLiteral("NAME")));
        // Ё sorts with Е, not by its code; small letters before capitals.
        QCOMPARE(namesInOrder(t), (QStringList {"абрикос", "еж", "ёж", "Ёлка", "ель", "Ель", "ЕЛЬ", "жук", "яблоко"}));

        // SQLite's built-in upper and lower change ASCII letters only, so this passes there only
        // if the connection supplies functions that know Cyrillic. The UNAME tag depends on the
        // same upper.
        auto upper = db.run(QStringLiteral("SELECT upper(?), lower(?)"),
                            {QStringLiteral("ёлка жук"), QStringLiteral("ЁЛКА ЖУК")});
        QVERIFY(upper && upper->next());
        QCOMPARE(upper->value(0).toString(), QStringLiteral("ЁЛКА ЖУК"));
        QCOMPARE(upper->value(1).toString(), QStringLiteral("ёлка жук"));

        QVERIFY(t.setOrder(QStringLiteral("UNAME")));
        // The key is given in capitals, as UPPER(name) yields it, and finds the row stored as
        // "Ёлка". It must not stop at "ЕЛЬ", though Ё and Е sort together.
        QVERIFY(t.seek(Value("ЁЛКА")));
        QCOMPARE(t.field(QStringLiteral("name")).toText(), QStringLiteral("Ёлка"));
    }

    // A year component: an owner's documents year by year, numbers in order within each
    // year, the undated first; a seek by owner and year lands on the year's first number.
    void yearKeyOrder_data() { TestServer::addBackendRows(); }
    void yearKeyOrder()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Invoice"));
        // The rows are added out of key order, and number 7 of 2003 must come before number 1 of
        // 2004, so sorting by number ahead of year would show.
        const QList<std::tuple<const char*, const char*, QDate, int>> rows {{"D1", "O1", QDate(2004, 3, 1), 2},
                                                                            {"D2", "O2", QDate(2003, 1, 1), 1},
                                                                            {"D3", "O1", QDate(2003, 12, 31), 7},
                                                                            {"D4", "O1", QDate(2004, 1, 5), 1},
                                                                            {"D5", "O1", QDate(), 4}};
        for (const auto& [docid, owner, date, number] : rows)
            QVERIFY2(t.append({{"docid", docid}, {"ownerid", owner}, {"date", Value(date)}, {"number", number}}),
                     qPrintable(t.lastError()));
        QVERIFY2(t.setOrder(QStringLiteral("OWNERYEAR")), qPrintable(t.lastError()));
        QStringList order;
        t.scan([&order](const Table& row) {
            order << row.field(QStringLiteral("docid")).toText();
            return true;
        });
        // Owner O1 comes first with the undated D5, then D3 of 2003, then D4 and D1 of 2004 by
        // their numbers 1 and 2. O2 follows, although its D2 has the earliest date.
        QCOMPARE(order, (QStringList {"D5", "D3", "D4", "D1", "D2"}));
        // Two leading components are enough for an exact seek; the year is passed as a number, not
        // as a date.
        QVERIFY(t.seek(ValueList {"O1", 2004}));
        QCOMPARE(t.field(QStringLiteral("docid")).toText(), QStringLiteral("D4"));

        QString error;
        // YEAR of a text field cannot be translated: the result is empty and the error quotes the
        // whole key component, STR included. The text is compared in full, so rewording the
        // message means changing it here too.
        QVERIFY(KeyExpression::translateKey(QStringLiteral("ownerid+STR(YEAR(name),4)"), *test.db().schema("Invoice"),
                                            test.db().backend(), &error)
                    .isEmpty());
        QCOMPARE(error, QStringLiteral("Функция YEAR применима только к дате: STR(YEAR(name),4)"));
    }

    // In exact mode a component must match whole, so "C" finds nothing, but trailing components
    // may be left out: "G2" alone finds C2, since "Мак" sorts before "Молоко". In prefix mode the
    // last component given may be just a beginning: "МА" fits both "Мак" and "Масло", and the
    // first in key order wins, not the first appended.
    void seek_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<ValueList>("key");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("found");   // custid, empty: not found
        for (const QString backend : {"sqlite", "postgres"}) {
            // The lambda returns a pointer because its deduced return type would drop the
            // reference and try to copy the test row. The backend is filled in here, so the lines
            // below start with the tag.
            auto row = [&backend](const char* name) {
                return &(QTest::newRow(qPrintable(backend + QChar('/') + QLatin1String(name))) << backend);
            };
            *row("exact") << "CUSTID" << ValueList {"C3"} << false << "C3";
            *row("exact is not prefix") << "CUSTID" << ValueList {"C"} << false << "";
            *row("prefix") << "CUSTID" << ValueList {"C1"} << true << "C1";
            *row("prefix, first in order") << "NAME" << ValueList {"МА"} << true << "C2";
            *row("prefix, none") << "NAME" << ValueList {"МЯ"} << true << "";
            *row("two components") << "SORT" << ValueList {"G2", "МОЛОКО"} << false << "C4";
            *row("first component") << "SORT" << ValueList {"G2"} << false << "C2";
            *row("first, then prefix") << "SORT" << ValueList {"G1", "МО"} << true << "C3";
            *row("with quote") << "NAME" << ValueList {"O'BRIEN"} << false << "C5";
        }
    }
    void seek()
    {
        OPEN_TEST_DATABASE(test);
        QFETCH(QString, tag);
        QFETCH(ValueList, key);
        QFETCH(bool, prefix);
        QFETCH(QString, found);
        // The SORT tag belongs to Item; the customers' names double as item names.
        const bool items = tag == QLatin1String("SORT");
        Table t(test.db(), items ? QStringLiteral("Item") : QStringLiteral("Customer"));
        // The five names serve both tables. For Item the groups are interleaved, so record order
        // and SORT order differ, and the quote in the last name must survive the search intact.
        const QList<QStringList> rows {{"C1", "G1", "Масло"},
                                       {"C2", "G2", "Мак"},
                                       {"C3", "G1", "Мода"},
                                       {"C4", "G2", "Молоко"},
                                       {"C5", "G3", "O'Brien"}};
        for (const QStringList& r : rows) {
            const Record record = items ? Record {{"itemid", r[0]}, {"groupid", r[1]}, {"name", r[2]}}
                                        : Record {{"custid", r[0]}, {"name", r[2]}};
            QVERIFY(t.append(record));
        }
        QVERIFY2(t.setOrder(tag), qPrintable(t.lastError()));
        const bool hit = t.seek(key, prefix ? Table::SeekMode::Prefix : Table::SeekMode::Exact);
        // A seek that finds nothing leaves no current row, so the result and eof must be
        // opposites.
        QCOMPARE(hit, !found.isEmpty());
        QCOMPARE(t.eof(), found.isEmpty());
        if (hit)
            QCOMPARE(t.field(items ? QStringLiteral("itemid") : QStringLiteral("custid")).toText(), found);
    }

    void deletedRows_data() { TestServer::addBackendRows(); }
    void deletedRows()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("SupData"));
        for (int batch : {1, 2, 3, 4})
            QVERIFY(t.append({{"batch", batch}}));
        QVERIFY(t.goTo(4));
        QVERIFY(t.markDeleted());
        QVERIFY(t.isDeleted());
        QVERIFY(t.goTo(2));
        QVERIFY(t.markDeleted());

        // Marking a row hides it without removing it: with records 2 and 4 marked, count gives 2
        // and recCount still 4.
        QCOMPARE(t.count(), qint64(2));
        QCOMPARE(t.recCount(), qint64(4));
        QVERIFY(t.goTop());
        // Five rows are asked for, but after record 1 only record 3 is visible, so a shorter list
        // is the right answer.
        const QList<Table::LinkedRow> following = t.nextRows(5);
        QCOMPARE(following.size(), 1);
        QCOMPARE(following.first().recno, qint64(3));
        QCOMPARE(following.first().values.value(QStringLiteral("batch")), Value(qint64(3)));
        QVERIFY(t.goBottom());
        QCOMPARE(t.field(QStringLiteral("batch")), Value(qint64(3)));
        QVERIFY(t.setOrder(QStringLiteral("BATCH")));
        // Searches pass over hidden rows as well, both by the tag and by field values.
        QVERIFY(!t.seek(Value(2)));
        QVERIFY(!t.locate({{"batch", 4}}));
        // The largest batch counts deleted rows, so a number is never handed out twice.
        QCOMPARE(t.max(QStringLiteral("batch"), true), Value(qint64(4)));
        // Without the deleted rows the largest batch falls back from 4 to 3.
        QCOMPARE(t.max(QStringLiteral("batch"), false), Value(qint64(3)));

        // The deleted row has to be visible first, or the seek would not reach it and recall would
        // have no row to work on. Afterwards only record 4 is still marked, hence the count of 3.
        t.setDeletedVisible(true);
        QCOMPARE(t.count(), qint64(4));
        QVERIFY(t.seek(Value(2)));
        QVERIFY(t.isDeleted());
        QVERIFY(t.recall());
        t.setDeletedVisible(false);
        QCOMPARE(t.count(), qint64(3));
        // A deleted row's record number is never given to a new row.
        QVERIFY(t.append({{"batch", 5}}));
        // Append makes the new row current, so its number can be read at once.
        QCOMPARE(t.recNo(), qint64(5));
    }

    void writesAndRecords_data() { TestServer::addBackendRows(); }
    void writesAndRecords()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Invoice"));
        QVERIFY(!t.replace(QStringLiteral("number"), 1));   // no current row
        QVERIFY(t.appendBlank());
        // A blank row holds empty values of each type checked here, not nulls: an empty text, an
        // empty date and false.
        QCOMPARE(t.field(QStringLiteral("docid")), Value(QString()));
        QCOMPARE(t.field(QStringLiteral("date")), Value::emptyDate());
        QCOMPARE(t.field(QStringLiteral("archive")), Value(false));

        // Starting from the whole record keeps the untouched fields in it, so the comparison
        // further down covers the complete row and not just the six fields changed.
        Record record = t.record();
        record[QStringLiteral("docid")] = Value("_ABC");
        record[QStringLiteral("number")] = Value(17);
        record[QStringLiteral("date")] = Value(QDate(2004, 3, 5));
        // The raw amount stands for 123.4567, so all four decimals have to survive the write.
        record[QStringLiteral("total")] = Value(Currency::fromRaw(1234567));
        record[QStringLiteral("archive")] = Value(true);
        record[QStringLiteral("text")] = Value::memo(QStringLiteral("строка 1\r\nстрока 2"));
        QVERIFY2(t.replace(record), qPrintable(t.lastError()));
        const qint64 recno = t.recNo();
        QVERIFY(t.goTop() && t.goTo(recno));
        QCOMPARE(t.record(), record);
        // A field the table does not have makes the write fail as a whole: the refused append
        // leaves no row behind, and recCount stays 1.
        QVERIFY(!t.replace(QStringLiteral("nosuchfield"), 1));
        QVERIFY(!t.append({{"nosuchfield", 1}}));
        QCOMPARE(t.recCount(), qint64(1));

        QVERIFY(t.locate({{"number", 17}, {"date", QDate(2004, 3, 5)}}));
        QCOMPARE(t.recNo(), recno);
        // With true the search continues after the current row. The only match is the current row
        // itself, so nothing is found.
        QVERIFY(!t.locate({{"number", 17}}, true));
    }

    void manyRowsKeysetMoves_data() { TestServer::addBackendRows(); }
    void manyRowsKeysetMoves()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        QVERIFY(db.begin_transaction());
        // One recursive query makes the 5000 rows with batches 1 to 5000, in place of as many
        // append calls.
        auto insert = db.run(QStringLiteral(
            "INSERT INTO \"SupData\" (\"batch\", \"docid\") SELECT x, '' FROM "
            "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) SELECT x FROM n) s"));
        QVERIFY2(insert, qPrintable(db.lastError()));
        QVERIFY(db.commit_transaction());
        Table t(db, QStringLiteral("SupData"));
        QVERIFY(t.setOrder(QStringLiteral("BATCH"), true));
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("batch")), Value(qint64(5000)));
        // The order is descending, so 4000 steps from batch 5000 end at 1000.
        QVERIFY(t.skip(4000));
        QCOMPARE(t.field(QStringLiteral("batch")), Value(qint64(1000)));
        qint64 visited = 0;
        // One more than the largest batch, so the first row passes the strict comparison. A row
        // visited twice or out of order clears the flag for good, and the count of visits shows
        // rows left out.
        qint64 previous = 5001;
        bool ordered = true;
        t.scan([&](const Table& row) {
            const qint64 batch = row.field(QStringLiteral("batch")).toInt();
            ordered = ordered && batch < previous;
            previous = batch;
            ++visited;
            return true;
        });
        QCOMPARE(visited, qint64(5000));
        QVERIFY(ordered);
        QVERIFY(t.eof());
    }

    // A row's place estimated from rows at even steps of the record numbers: with batch
    // equal to the record number, ten samples of a thousand rows are the rows 50, 150 ...
    // 950, and the share before a row is the share of those that come before it.
    void shareBeforeFromSamples_data() { TestServer::addBackendRows(); }
    void shareBeforeFromSamples()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        QVERIFY(db.begin_transaction());
        auto insert = db.run(QStringLiteral(
            "INSERT INTO \"SupData\" (\"batch\", \"docid\") SELECT x, '' FROM "
            "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000) SELECT x FROM n) s"));
        QVERIFY2(insert, qPrintable(db.lastError()));
        QVERIFY(db.commit_transaction());
        Table t(db, QStringLiteral("SupData"));
        // Without a current row there is no share to give, and -1 lies outside the range of real
        // answers.
        QCOMPARE(t.shareBefore(10), -1.0);   // no current row yet
        QVERIFY(t.setOrder(QStringLiteral("BATCH")));
        QVERIFY(t.seek(Value(qint64(250))));
        // Of the ten samples only 50 and 150 come before row 250. The row is a sample itself but
        // does not come before itself.
        QCOMPARE(t.shareBefore(10), 0.2);
        QCOMPARE(t.recNo(), qint64(250));
        QVERIFY(t.setOrder(QStringLiteral("BATCH"), true));
        // Changing the order keeps the current row. Descending, the samples 350 to 950 come before
        // it: seven of ten.
        QCOMPARE(t.shareBefore(10), 0.7);
        // Deleted rows are no samples; with a sample of every row the share is exact.
        QVERIFY(t.goTo(950) && t.markDeleted() && t.goTo(250));
        // Without row 950 the samples 350 to 850 are left before it, six out of nine.
        QCOMPARE(t.shareBefore(10), 6.0 / 9.0);
        // The order is still descending: 749 visible rows come before row 250, out of 999.
        QCOMPARE(t.shareBefore(1000), double(t.rowsBefore()) / double(t.count()));
        QVERIFY(t.setOrder(QString()));
        QVERIFY(t.goTop());
        QCOMPARE(t.shareBefore(10), 0.0);
        // In record order the samples are counted from the record numbers alone: the
        // deleted row 950 is not told apart, and a row past the largest number the caller
        // knew (added since) comes after every sample.
        QVERIFY(t.goTo(250));
        // The deleted row counts again: two samples of ten, not two of nine.
        QCOMPARE(t.shareBefore(10), 0.2);
        QCOMPARE(t.shareBefore(10, 1000), 0.2);
        // With 200 as the largest known number, all samples lie below row 250.
        QCOMPARE(t.shareBefore(10, 200), 1.0);
    }

    // A row found by another work area is taken with its values, without reading it;
    // a work area of another table is refused.
    void takeRowFromAnotherWorkArea_data() { TestServer::addBackendRows(); }
    void takeRowFromAnotherWorkArea()
    {
        OPEN_TEST_DATABASE(test);
        Table items(test.db(), QStringLiteral("Item"));
        // "b" gets record 1 and "a" record 2, so name order and record order are opposite and the
        // steps below can tell them apart.
        for (const QString& name : {QStringLiteral("b"), QStringLiteral("a")})
            QVERIFY2(items.append({{"itemid", name.toUpper()}, {"name", name}}), qPrintable(items.lastError()));
        Table seeker(test.db(), QStringLiteral("Item"));
        // By name the top row is "a", which is record 2.
        QVERIFY(seeker.setOrder(QStringLiteral("NAME")) && seeker.goTop());
        QVERIFY(items.takeRow(seeker));
        QCOMPARE(items.recNo(), seeker.recNo());
        QCOMPARE(items.field(QStringLiteral("name")).toText(), QStringLiteral("a"));
        // In record order the step back from 2 leads to 1. In the seeker's order "a" is first, and
        // the step would have failed.
        QVERIFY(items.skip(-1));   // the work area keeps its own order
        QCOMPARE(items.recNo(), qint64(1));
        Table customers(test.db(), QStringLiteral("Customer"));
        QVERIFY(!customers.takeRow(seeker));
        // The refusal leaves this work area as it was, without a current row.
        QVERIFY(customers.eof());
    }

    // Keys of several parts whose leading part repeats: every move must land on the
    // neighbour in the whole key, in both directions and both orders.
    void multiPartKeyMoves_data() { TestServer::addBackendRows(); }
    void multiPartKeyMoves()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Item"));
        // Names differing only in case share a key within their group, so only the record number
        // separates them: "c" is record 2 and "C" record 7, and "A" is record 3 and "a" record 8.
        const QList<QPair<QString, QString>> items {{"G2", "b"}, {"G1", "c"}, {"G2", "A"}, {"G1", "a"},
                                                    {"G3", "a"}, {"G2", "B"}, {"G1", "C"}, {"G2", "a"}};
        for (const auto& [group, name] : items)
            QVERIFY2(t.append({{"groupid", group}, {"name", name}}), qPrintable(t.lastError()));
        // groupid, then UPPER(name), then record number.
        const QStringList expected {"G1 a", "G1 c", "G1 C", "G2 A", "G2 a", "G2 b", "G2 B", "G3 a"};
        const auto here = [&t] {
            return t.field(QStringLiteral("groupid")).toText() + QChar(' ') + t.field(QStringLiteral("name")).toText();
        };
        QVERIFY2(t.setOrder(QStringLiteral("SORT")), qPrintable(t.lastError()));
        QStringList forward;
        for (bool more = t.goTop(); more; more = t.skip(1))
            forward << here();
        QCOMPARE(forward, expected);
        // Prepending turns the backward walk round, so both directions are compared with the same
        // list.
        QStringList backward;
        for (bool more = t.goBottom(); more; more = t.skip(-1))
            backward.prepend(here());
        QCOMPARE(backward, expected);
        // Longer steps must cross group borders correctly: four forward go from "G1 a" to "G2 a",
        // and three back to "G1 c".
        QVERIFY(t.goTop() && t.skip(4));
        QCOMPARE(here(), expected.at(4));
        QVERIFY(t.skip(-3));
        QCOMPARE(here(), expected.at(1));
        // The search goes on from "G1 c", so "G1 a" is already behind. It compares the text as
        // stored, not the upper case key, and therefore passes over "G2 A".
        QVERIFY(t.locate({{"name", "a"}}, true));
        QCOMPARE(here(), QStringLiteral("G2 a"));

        // The rows after the current one read in one query are the same neighbours, up to
        // the end of the table, and the current row stays.
        const auto following = [&t](int count) {
            QStringList texts;
            for (const Table::LinkedRow& row : t.nextRows(count))
                texts << row.values.value(QStringLiteral("groupid")).toText() + QChar(' ')
                        + row.values.value(QStringLiteral("name")).toText();
            return texts;
        };
        QVERIFY(t.goTop() && t.skip(2));
        QCOMPARE(following(4), expected.mid(3, 4));
        QCOMPARE(here(), expected.at(2));
        // Only five rows follow the third, so asking for ten gives those five without an error.
        QCOMPARE(following(10), expected.mid(3));
        QVERIFY(t.goBottom());
        QVERIFY(following(3).isEmpty());

        QVERIFY(t.setOrder(QStringLiteral("SORT"), true));
        QStringList descending = expected;
        std::reverse(descending.begin(), descending.end());
        QStringList visited;
        // The callback ignores its argument and reads through here(), which works because the scan
        // moves this very work area from row to row.
        t.scan([&](const Table&) {
            visited << here();
            return true;
        });
        QCOMPARE(visited, descending);
        QVERIFY(t.goTop() && t.skip(1));
        // From the second row of the descending order the next three are its third to fifth.
        QCOMPARE(following(3), descending.mid(2, 3));
    }

    // Reading through a work area must leave the database free for other workstations'
    // writers: a statement left open would hold SQLite's read lock until the next move.
    void readsLeaveDatabaseFree_data() { TestServer::addBackendRows(); }
    void readsLeaveDatabaseFree()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Customer"));
        addCustomers(t, {"альфа", "бета", "гамма"});
        QVERIFY(t.setOrder(QStringLiteral("NAME")));
        // The calls from here to the scan cover the different ways of reading: a seek, single
        // moves, a maximum and a scan stopped at its first row. The last matters most, since it
        // leaves rows unread.
        QVERIFY(t.seek(Value(QStringLiteral("БЕ")), Table::SeekMode::Prefix));
        QVERIFY(t.goTop() && t.skip(1) && t.goTo(3));
        // The saldo of the new rows was not set, yet its largest value is an amount and not a
        // null.
        QVERIFY(!t.max(QStringLiteral("saldo"), true).isNull());
        t.scan([](const Table&) { return false; });

        QString error;
        // The second connection stands for another workstation. If one of the reads above still
        // held its lock, the update or the commit would fail on SQLite, so both are checked with
        // their error text.
        std::unique_ptr<Database> other = test.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        QVERIFY(other->begin_transaction());
        QVERIFY2(other->run(QStringLiteral("UPDATE \"Customer\" SET \"saldo\" = 1")), qPrintable(other->lastError()));
        QVERIFY2(other->commit_transaction(), qPrintable(other->lastError()));
        // The work area keeps the values it read earlier; refresh reads the current row again and
        // brings in the other connection's change. The stored 1 is the raw amount, one
        // ten-thousandth and not one whole unit.
        QVERIFY(t.refresh());
        QCOMPARE(t.field(QStringLiteral("saldo")), Value(Currency::fromRaw(1)));
    }
};

// The guiless main creates only a core application, so the test runs without a display. The moc
// file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
