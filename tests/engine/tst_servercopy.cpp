// Rows of a server statement written straight into a private cursor: the same values as
// the copy through the driver for every kind of field, and the driver's copy left to do
// what the direct one cannot.
#include "engine/servercopy.h"
#include "engine/tempcursor.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

using T = FieldSchema::Type;

const QList<FieldSchema> kFields {{"name", T::Text, 20},   {"note", T::Memo},      {"qty", T::Currency},
                                  {"number", T::Integer},  {"flag", T::Logical},   {"truth", T::Integer},
                                  {"yes", T::Logical},     {"day", T::Date},       {"moment", T::DateTime},
                                  {"missing", T::Text, 5}, {"nothing", T::Integer}};

// Each row is one select of the statement: every kind of cell, with its empty forms.
const char* const kRows[] = {
    "SELECT CAST('Ёлка  ' AS text) AS name, CAST('край  ' AS text) AS note, CAST(-12345 AS bigint) AS qty, "
    "CAST(7 AS integer) AS \"NUMBER\", CAST(2 AS smallint) AS flag, true AS truth, true AS yes, "
    "DATE '2024-02-29' AS day, TIMESTAMP '2024-02-29 13:14:15.678' AS moment, CAST(NULL AS bigint) AS nothing",
    "SELECT CAST(NULL AS text), CAST(NULL AS text), CAST(NULL AS bigint), CAST(NULL AS integer), "
    "CAST(NULL AS smallint), CAST(NULL AS boolean), false, CAST(NULL AS date), CAST(NULL AS timestamp), NULL",
    "SELECT CAST('' AS varchar(5)), CAST('a?b' AS char(6)), CAST(0 AS bigint), CAST(-1 AS smallint), "
    "CAST(0 AS smallint), false, CAST(NULL AS boolean), DATE '-infinity', TIMESTAMP '2001-01-01 00:00:00', 5",
};

Sql statement()
{
    QList<Sql> rows;
    for (const char* row : kRows)
        rows << Sql::raw(QString::fromUtf8(row));
    // A bound value, and a question mark inside a quoted text that is not one.
    return Sql::format("SELECT * FROM (%1) r WHERE r.note IS NULL OR r.note <> %2 OR '?' = '?' ORDER BY r.qty",
                       {Sql::join(rows, QStringLiteral(" UNION ALL ")), Sql::text(QStringLiteral("?"))});
}

// The one "backend" row of the tests that need a server.
void serverRow()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

QList<Record> rowsOf(TempCursor& cursor)
{
    QList<Record> rows;
    for (bool more = cursor.goTop(); more && !cursor.eof(); more = cursor.skip())
        rows << cursor.record();
    return rows;
}

}   // namespace

class TestServerCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storesWhatTheDriversCopyStores_data() { serverRow(); }
    void storesWhatTheDriversCopyStores()
    {
        OPEN_TEST_DATABASE(test);
        const Sql sql = statement();
        std::unique_ptr<TempCursor> through = TempCursor::copyOf(test.db(), sql, QStringLiteral("a"), kFields);
        QVERIFY(through);
        // Read to its first row only, a statement of the driver leaves the connection busy.
        QVERIFY(test.db().firstRow(sql));
        std::unique_ptr<TempCursor> direct = TempCursor::create(QStringLiteral("b"), kFields);
        QString error;
        QCOMPARE(ServerCopy::into(*direct, test.db(), sql, &error), ServerCopy::Outcome::Copied);
        const QList<Record> expected = rowsOf(*through);
        const QList<Record> got = rowsOf(*direct);
        QCOMPARE(got.size(), qsizetype(std::size(kRows)));
        QCOMPARE(got.size(), expected.size());
        for (qsizetype row = 0; row < got.size(); ++row) {
            for (const FieldSchema& field : kFields) {
                const QByteArray where = QStringLiteral("row %1, %2").arg(row).arg(field.name()).toUtf8();
                QVERIFY2(got.at(row).value(field.name()) == expected.at(row).value(field.name()), where.constData());
            }
        }
        QCOMPARE(got.first().value(QStringLiteral("name")).toText(), QStringLiteral("Ёлка"));
        QCOMPARE(got.first().value(QStringLiteral("moment")).toDateTime().time(), QTime(13, 14, 15, 678));
        // Prepared once on the session, the statement is run again as it is.
        QVERIFY(direct->zap());
        QCOMPARE(ServerCopy::into(*direct, test.db(), sql, &error), ServerCopy::Outcome::Copied);
        QCOMPARE(direct->count(), qint64(std::size(kRows)));
        // The same statement into a cursor of other fields reads its columns for them.
        std::unique_ptr<TempCursor> other =
            TempCursor::create(QStringLiteral("c"), {{"day", T::Date}, {"qty", T::Currency}, {"extra", T::Currency}});
        QCOMPARE(ServerCopy::into(*other, test.db(), sql, &error), ServerCopy::Outcome::Copied);
        QVERIFY(other->goTop());
        QCOMPARE(other->field(QStringLiteral("qty")), Value(Currency::fromRaw(-12345)));
        QCOMPARE(other->field(QStringLiteral("day")), Value(QDate(2024, 2, 29)));
        QCOMPARE(other->field(QStringLiteral("extra")), Value(Currency()));
    }

    void seesTheRowsOfItsOwnTransaction_data() { serverRow(); }
    void seesTheRowsOfItsOwnTransaction()
    {
        OPEN_TEST_DATABASE(test);
        QVERIFY(test.db().begin_transaction());
        Table lines(test.db(), QStringLiteral("SupData"));
        QVERIFY(lines.append({{"docid", "_A"}, {"batch", 4}, {"amount", Currency::fromInt(3)}}));
        std::unique_ptr<TempCursor> cursor =
            TempCursor::create(QStringLiteral("lines"), {{"docid", T::Text, 10}, {"amount", T::Currency}});
        QString error;
        const Sql sql = Sql::format("SELECT %1, %2 FROM %3", {Sql::id("docid"), Sql::id("amount"), Sql::id("SupData")});
        QCOMPARE(ServerCopy::into(*cursor, test.db(), sql, &error), ServerCopy::Outcome::Copied);
        QVERIFY(test.db().rollback_transaction());
        QVERIFY(cursor->goTop());
        QCOMPARE(cursor->field(QStringLiteral("amount")), Value(Currency::fromInt(3)));
    }

    void leavesToTheDriverWhatItCannotCopy_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("select");
        QTest::newRow("a fraction") << "postgres"
                                    << "SELECT CAST(1.5 AS numeric) AS qty";
        QTest::newRow("a number for a text") << "postgres"
                                             << "SELECT 1 AS name";
        QTest::newRow("a failing statement") << "postgres"
                                             << "SELECT qty FROM \"NoSuchTable\"";
        QTest::newRow("a data file") << "sqlite"
                                     << "SELECT 1 AS qty";
    }
    void leavesToTheDriverWhatItCannotCopy()
    {
        QFETCH(QString, select);
        OPEN_TEST_DATABASE(test);
        std::unique_ptr<TempCursor> cursor =
            TempCursor::create(QStringLiteral("c"), {{"name", T::Text, 10}, {"qty", T::Currency}});
        QString error;
        QCOMPARE(ServerCopy::into(*cursor, test.db(), Sql::raw(select), &error), ServerCopy::Outcome::Declined);
        QCOMPARE(cursor->count(), qint64(0));
        QVERIFY(test.db().firstRow(Sql("SELECT 1")));   // the connection takes the next statement
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_servercopy.moc"
