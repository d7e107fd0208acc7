// The row stream against the work area's own scan: the same rows in the same order for
// every kind of order (none, a tag either way with equal keys, a filtered and a unique
// tag, deleted rows hidden or shown), the same decoded values of the fields asked for,
// and the work area left on its row; an unknown field refused.
#include "engine/rowstream.h"
#include "engine/table.h"
#include "support/testdatabase.h"

#include <QDate>
#include <QTest>

namespace {

struct Seen {
    QList<qint64> recnos;
    QList<Record> records;
};

Seen scanned(Table& table, const QStringList& fields)
{
    Seen seen;
    table.scan([&](const Table& t) {
        seen.recnos << t.recNo();
        Record record;
        for (const QString& name : fields)
            record.insert(t.schema().field(name)->name(), t.field(name));
        seen.records << record;
        return true;
    });
    return seen;
}

Seen streamed(Table& table, const QStringList& fields)
{
    Seen seen;
    RowStream stream(table, fields);
    if (!stream.isValid())
        qWarning().noquote() << stream.error();
    while (stream.next()) {
        seen.recnos << stream.recno();
        seen.records << stream.record();
    }
    if (!stream.error().isEmpty())
        qWarning().noquote() << stream.error();
    return seen;
}

}   // namespace

class TestRowStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsScan_data() { TestServer::addBackendRows(); }
    void sameAsScan()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Customer"),
                                   {{"NAME", "name"},
                                    {"SALDO", "saldo"},
                                    {"RICH", "name", "saldo > 100"},
                                    {"ONENAME", "name", {}, IndexDefinition::Unique}}),
                 qPrintable(db.lastError()));
        Table t(db, QStringLiteral("Customer"));
        // Names repeat, so that rows with equal keys come in record-number order; one
        // has no date, one a long memo.
        const struct {
            const char* name;
            const char* saldo;
            int day;
        } rows[] = {{"Берёза", "150.00", 3}, {"Ёлка & Ко", "20.50", 0},  {"Берёза", "300.00", 1},
                    {"абрикос", "0.00", 2},  {"Ёлка & Ко", "150.00", 5}, {"Дуб", "-7.25", 4}};
        for (const auto& row : rows) {
            QVERIFY2(t.append({{"name", QString::fromUtf8(row.name)},
                               {"saldo", Value::number(QString::fromUtf8(row.saldo))},
                               {"dog_date", row.day ? Value(QDate(2024, 3, row.day)) : Value::emptyDate()},
                               {"note", QString(300, QChar(u'ж'))}}),
                     qPrintable(t.lastError()));
        }
        QVERIFY(t.goTo(2));
        QVERIFY(t.markDeleted());
        QVERIFY(t.goTo(4));

        const QStringList fields {"NAME", "saldo", "Dog_Date", "note", "custid"};
        const struct {
            const char* tag;
            bool descending;
            bool deleted;
        } orders[] = {{"", false, false},     {"", true, false},      {"NAME", false, false},   {"NAME", true, false},
                      {"SALDO", false, true}, {"RICH", false, false}, {"ONENAME", false, false}};
        for (const auto& order : orders) {
            const QString label = QStringLiteral("%1 %2 %3").arg(order.tag).arg(order.descending).arg(order.deleted);
            QVERIFY2(t.setOrder(QString::fromUtf8(order.tag), order.descending), qPrintable(label));
            t.setDeletedVisible(order.deleted);
            QVERIFY(t.goTo(4));
            const Seen wanted = scanned(t, fields);
            QVERIFY(t.goTo(4));
            const Seen got = streamed(t, fields);
            QVERIFY2(!got.recnos.isEmpty(), qPrintable(label));
            QVERIFY2(got.recnos == wanted.recnos, qPrintable(label));
            QVERIFY2(got.records == wanted.records, qPrintable(label));
            QCOMPARE(t.recNo(), qint64(4));   // the stream does not move the work area
        }
        t.setDeletedVisible(false);

        // Every field when none is named, keyed as the work area's own record.
        QVERIFY(t.setOrder(QString()));
        QVERIFY(t.goTo(1));
        RowStream whole(t);
        QVERIFY(whole.next());
        QCOMPARE(whole.fieldCount(), int(t.schema().fields().size()));
        QCOMPARE(whole.record(), t.record());
        QCOMPARE(whole.indexOf(QStringLiteral("SALDO")), whole.indexOf(QStringLiteral("saldo")));
        QCOMPARE(whole.indexOf(QStringLiteral("nosuchfield")), -1);

        RowStream wrong(t, {QStringLiteral("name"), QStringLiteral("nosuchfield")});
        QVERIFY(!wrong.isValid());
        QVERIFY(wrong.error().contains(QStringLiteral("nosuchfield"), Qt::CaseInsensitive));
        QVERIFY(!wrong.next());
    }

    // Other statements run while the rows are read (a computed column's lookups), over
    // more rows than a server hands out at once: every row still comes, in order.
    void statementsBetween_data() { TestServer::addBackendRows(); }
    void statementsBetween()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        constexpr int kRows = 4500;
        QVERIFY2(db.run(Sql::format("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < %3) SELECT 'N' || CAST(i AS TEXT) FROM n",
                                    {Sql::id("Customer"), Sql::id("name"), Sql::integer(kRows)})),
                 qPrintable(db.lastError()));
        Table t(db, QStringLiteral("Customer"));
        Table other(db, QStringLiteral("Customer"));
        RowStream stream(t, {QStringLiteral("name")});
        QVERIFY2(stream.isValid(), qPrintable(stream.error()));
        qint64 expected = 0;
        while (stream.next()) {
            ++expected;
            QCOMPARE(stream.recno(), expected);
            QCOMPARE(stream.value(0).toText(), QStringLiteral("N%1").arg(expected));
            if (expected % 700 == 0) {
                QVERIFY(other.goTo(expected));
                QCOMPARE(other.count(), qint64(kRows));
            }
        }
        QVERIFY2(stream.error().isEmpty(), qPrintable(stream.error()));
        QCOMPARE(expected, qint64(kRows));
        QVERIFY(stream.isValid());
    }

    // SQLite keeps dates as texts: whatever text a date column holds, the stream reads the
    // date the work area reads.
    void storedDates()
    {
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        Table t(test.db(), QStringLiteral("Customer"));
        const QStringList texts {"2024-03-05",          "2024-02-30", "0000-01-01", "9999-12-31", "2024-3-5",
                                 "2024-03-05T10:00:00", "abcd-ef-gh", "",           "2024/03/05", "１２３４-05-06"};
        for (const QString& text : texts) {
            QVERIFY(t.append({{"name", text}}));
            QVERIFY(test.db().run(Sql::format("UPDATE %1 SET %2 = %3 WHERE %4 = %5",
                                              {Sql::id(t.name()), Sql::id("dog_date"), Sql::text(text),
                                               Sql::id(TableSchema::kRecno), Sql::integer(t.recNo())})));
        }
        const Seen wanted = scanned(t, {"name", "dog_date"});
        const Seen got = streamed(t, {"name", "dog_date"});
        QCOMPARE(got.records.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            QVERIFY2(got.records[i] == wanted.records[i], qPrintable(texts[i]));
    }
};

QTEST_MAIN(TestRowStream)
#include "tst_rowstream.moc"
