// The statement builder: values stand in the order of their placeholders in the text,
// whatever order the pieces were made in, and each backend gets its own placeholder form.
#include "engine/postgresbackend.h"
#include "engine/sql.h"
#include "engine/sqlitebackend.h"

#include <QTest>

// The slots build statements from small pieces, then ask a backend for the two halves it would
// send: the text with placeholders and the list of bound values. No database is opened, so a
// failure here lies in the building or in the backend's rendering.
class TestSql : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesFollowTheText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("in order") << "%1 = %2 AND %3 = %4"
                                  << R"("a" = ? AND "b" = ?)" << QVariantList {1, 2};
        QTest::newRow("markers reversed") << "%3 = %4 AND %1 = %2"
                                          << R"("b" = ? AND "a" = ?)" << QVariantList {2, 1};
        // A value is bound once per occurrence, not once per argument: two values used twice give
        // four parameters.
        QTest::newRow("one value twice") << "%2 > %4 OR %4 < %2"
                                         << "? > ? OR ? < ?" << QVariantList {1, 2, 2, 1};
        // A percent sign with no digit after it is plain text. Arguments 3 and 4 have no marker
        // here, so the value 2 is not bound.
        QTest::newRow("percent kept") << "%1 LIKE 'x%' AND 100% = %2"
                                      << R"("a" LIKE 'x%' AND 100% = ?)" << QVariantList {1};
    }
    void valuesFollowTheText()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, statement);
        QFETCH(QVariantList, params);
        SqliteBackend sqlite;
        // The arguments are made in an order of their own: only the markers decide.
        const Sql sql = Sql::format(pattern, {Sql::id("a"), Sql::integer(1), Sql::id("b"), Sql::integer(2)});
        QCOMPARE(sql.statement(sqlite), statement);
        QCOMPARE(sql.params(sqlite), params);
    }

    void piecesNestAndJoin()
    {
        SqliteBackend sqlite;
        const Sql inner =
            Sql::format("%1 IN (%2)", {Sql::id("d", "batch"), Sql::join({Sql::integer(7), Sql::integer(8)})});
        Sql sql = Sql::format("SELECT 1 WHERE %1 = %2 AND %3", {Sql::id("name"), Sql::text("Гвозди   "), inner});
        // Appended pieces bring their values along, so 9 is bound last.
        sql += " AND " + Sql::format("%1 = %2", {Sql::id("x"), Sql::integer(9)});
        QCOMPARE(sql.statement(sqlite),
                 QStringLiteral(R"(SELECT 1 WHERE "name" = ? AND d."batch" IN (?, ?) AND "x" = ?)"));
        // Texts are bound as stored: without trailing blanks.
        QCOMPARE(sql.params(sqlite), (QVariantList {QStringLiteral("Гвозди"), 7, 8, 9}));
        // Identifiers are written into the text and do not count: the values are the name, 7, 8
        // and 9.
        QCOMPARE(sql.valueCount(), 4);
    }

    void twoDigitMarkers()
    {
        QList<Sql> args;
        for (int i = 1; i <= 12; ++i)
            args << Sql::integer(i);
        SqliteBackend sqlite;
        // Reading %12 as %1 followed by a 2 would bind 1 first instead of 12.
        const Sql sql = Sql::format("%12 %1 %10 %2", args);
        QCOMPARE(sql.params(sqlite), (QVariantList {12, 1, 10, 2}));
    }

    void serverPlaceholdersCarryTheType()
    {
        PostgresBackend postgres;
        const Sql sql = Sql::format(
            "%1 < %2 AND %3", {Sql::date(QDate(2024, 5, 1)), Sql::money(Currency::fromInt(3)), Sql::logical(true)});
        QCOMPARE(sql.statement(postgres),
                 QStringLiteral("CAST(? AS date) < CAST(? AS bigint) AND CAST(? AS smallint)"));
        // Money is bound as a whole number of ten-thousandths: 3 becomes 30000.
        QCOMPARE(sql.params(postgres), (QVariantList {QStringLiteral("2024-05-01"), qint64(30000), 1}));
    }
};

QTEST_GUILESS_MAIN(TestSql)
#include "tst_sql.moc"
