// The database: schema creation and version, tags rebuilt from TAGS.INF entries,
// transaction levels and their guards, values as stored, and bound values that no text can break.
#include "engine/table.h"
#include "engine/transactionguard.h"
#include "support/testdatabase.h"

#include <QTest>
#include <tuple>

class TestDatabase_ : public QObject {
    Q_OBJECT

private:
    // A failed query or an empty result gives -1, which no row count can equal, so a comparison
    // with an expected count fails instead of reading a missing row.
    static qint64 scalar(Database& db, const QString& sql, const QVariantList& params = {})
    {
        auto query = db.run(sql, params);
        return query && query->next() ? query->value(0).toLongLong() : -1;
    }

private Q_SLOTS:
    void schemaCreation_data() { TestServer::addBackendRows(); }
    void schemaCreation()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        const Catalogue catalogue = Catalogue::standard();
        for (const TableSchema& table : catalogue.tables())
            QVERIFY2(db.tableExists(table.name()), qPrintable(table.name()));
        QCOMPARE(db.schemaVersion(), Catalogue::kSchemaVersion);
        // The schema already has the current version, and migrating must then succeed without work
        // to do.
        QVERIFY(db.migrate());
        QVERIFY2(db.createTables(), "creating again leaves existing tables as they are");
        auto description =
            db.run(QStringLiteral("SELECT description FROM _tables WHERE name = ?"), {QStringLiteral("SupData")});
        QVERIFY(description && description->next());
        QCOMPARE(description->value(0).toString(), QStringLiteral("Строки поставок"));

        // 99 stands for a version above kSchemaVersion. This step comes last because the database
        // refuses to migrate from here on.
        QVERIFY(db.run(QStringLiteral("UPDATE _schema SET version = 99")));
        QVERIFY2(!db.migrate(), "a database of a newer release is refused");
    }

    void rebuildIndexes_data() { TestServer::addBackendRows(); }
    void rebuildIndexes()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        // An entry holds the key, the filter and the option, parted by semicolons. "custid;;2;"
        // has an empty filter and option 2, which the check below expects to be Candidate. The
        // third entry has a filter and no option; its text holds an apostrophe inside double
        // quotes, which must survive the translation to SQL.
        const QList<IndexDefinition> tags {
            IndexDefinition::fromTagsEntry("CUSTID", "custid;;2;"),
            IndexDefinition::fromTagsEntry("NAME", "UPPER(name);;1;"),
            IndexDefinition::fromTagsEntry("OWNERS", "name;type = 2 .AND. .NOT. Inn = \"O'B\";;")};
        QCOMPARE(tags.at(0).option, int(IndexDefinition::Candidate));
        QVERIFY(tags.at(0).filter.isEmpty());
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Customer"), tags), qPrintable(db.lastError()));

        Table t(db, QStringLiteral("Customer"));
        QVERIFY(t.append({{"custid", "A"}, {"name", "один"}, {"type", 2}}));
        // Kept out of OWNERS by its Inn of O'B, as the next row is by its type 1, so under that
        // order only A is left. The count follows the order's filter, while recCount sees all
        // three rows.
        QVERIFY(t.append({{"custid", "B"}, {"name", "один"}, {"type", 2}, {"Inn", "O'B"}}));
        QVERIFY(t.append({{"custid", "C"}, {"name", "два"}, {"type", 1}}));
        QVERIFY2(!t.append({{"custid", "A"}}), "a candidate key refuses a second row");
        QCOMPARE(t.recCount(), qint64(3));

        QVERIFY(t.setOrder(QStringLiteral("OWNERS")));
        QCOMPARE(t.count(), qint64(1));
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("custid")).toText(), QStringLiteral("A"));

        // A key that cannot be built leaves the tags as they were.
        QVERIFY(!db.rebuildIndexes(QStringLiteral("Customer"), {{"BAD", "SUBSTR(name, 2)"}}));
        QCOMPARE(db.tags(QStringLiteral("Customer")).size(), 3);
        QCOMPARE(db.transactionLevel(), 0);
        // The old candidate tag must still be at work after the failed rebuild, not merely listed,
        // so a second B is refused.
        QVERIFY(!t.append({{"custid", "B"}}));
    }

    // Each tag stands on its own when the refusals are asked for; a unique tag's order
    // holds the first visible row of each key value while the table holds them all.
    void uniqueTagShowsTheFirstRowOfEachKey_data() { TestServer::addBackendRows(); }
    void uniqueTagShowsTheFirstRowOfEachKey()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        // With this list the rebuild succeeds and reports the tags it could not build. Without it,
        // as in rebuildIndexes above, one bad tag fails the whole call.
        QList<Database::RefusedTag> refused;
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Customer"),
                                   {{"UNIQ", "UPPER(name)", "type = 1", IndexDefinition::Unique},
                                    {"BAD", "SUBSTR(name, 2)"},
                                    {"CUSTID", "custid", {}, IndexDefinition::Candidate}},
                                   &refused),
                 qPrintable(db.lastError()));
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().definition.tag, QStringLiteral("BAD"));
        QVERIFY2(refused.first().reason.contains("SUBSTR(name, 2)"), qPrintable(refused.first().reason));
        QCOMPARE(db.tags(QStringLiteral("Customer")).size(), 2);

        Table t(db, QStringLiteral("Customer"));
        // Under UPPER(name) A and B share one key, and so do E and F. D has the same key as C but
        // type 2, so the filter of UNIQ keeps it out.
        for (const auto& [id, name, type] :
             std::initializer_list<std::tuple<const char*, const char*, int>> {{"A", "Один", 1},
                                                                               {"B", "один", 1},
                                                                               {"C", "Два", 1},
                                                                               {"D", "два", 2},
                                                                               {"E", "Три", 1},
                                                                               {"F", "три", 1}})
            QVERIFY(t.append({{"custid", id}, {"name", name}, {"type", type}}));
        QVERIFY(!t.append({{"custid", "A"}}));
        // With E deleted, F becomes the first visible row of its key. G repeats the key of A from
        // further down and must not show up.
        QVERIFY(t.locate({{"custid", "E"}}) && t.markDeleted());
        QVERIFY(t.append({{"custid", "G"}, {"name", "ОДИН"}, {"type", 1}}));

        // Walks the table in its current order and joins the ids met; the callback returns true to
        // go on to the next row.
        const auto order = [&t] {
            QStringList ids;
            t.scan([&ids](const Table& row) {
                ids << row.field(QStringLiteral("custid")).toText();
                return true;
            });
            return ids.join(QChar(','));
        };
        QVERIFY2(t.setOrder(QStringLiteral("UNIQ")), qPrintable(t.lastError()));
        // The keys sort as ДВА, ОДИН, ТРИ, which gives C, A and F.
        QCOMPARE(order(), QStringLiteral("C,A,F"));
        QCOMPARE(t.count(), qint64(3));
        QVERIFY(t.seek(Value(QStringLiteral("ОДИН"))));
        QCOMPARE(t.field(QStringLiteral("custid")).toText(), QStringLiteral("A"));
        // The bottom is F, and one step back must land on A, passing over B and G, which the table
        // still holds.
        QVERIFY(t.goBottom() && t.skip(-1));
        QCOMPARE(t.field(QStringLiteral("custid")).toText(), QStringLiteral("A"));
        // Once deleted rows are visible, E is the first of its key again and takes the place of F.
        t.setDeletedVisible(true);
        QCOMPARE(order(), QStringLiteral("C,A,E"));
        // A to G make seven; the second A was refused and left no row.
        QCOMPARE(t.recCount(), qint64(7));
    }

    void transactionLevels_data() { TestServer::addBackendRows(); }
    void transactionLevels()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        Table t(db, QStringLiteral("Part"));
        // Ending a level that was not begun must fail and must not push the level below zero.
        QVERIFY(!db.commit_transaction());
        QVERIFY(!db.rollback_transaction());
        QCOMPARE(db.transactionLevel(), 0);

        QVERIFY(db.begin_transaction());
        QVERIFY(t.append({{"groupid", "outer"}}));
        QVERIFY(db.begin_transaction());
        QVERIFY(t.append({{"groupid", "middle"}}));
        QVERIFY(db.begin_transaction());
        QCOMPARE(db.transactionLevel(), 3);
        QVERIFY(t.append({{"groupid", "inner"}}));
        // Undoes the third level only. "outer" and "middle" are then committed level by level,
        // which leaves two rows.
        QVERIFY(db.rollback_transaction());
        QCOMPARE(db.transactionLevel(), 2);
        QVERIFY(db.commit_transaction());
        QCOMPARE(db.transactionLevel(), 1);
        QVERIFY(db.commit_transaction());
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Part\"")), qint64(2));
        QVERIFY(!t.locate({{"groupid", "inner"}}));

        QVERIFY(db.begin_transaction());
        QVERIFY(db.begin_transaction());
        QVERIFY(t.append({{"groupid", "gone"}}));
        QVERIFY(db.commit_transaction());
        // Committing an inner level is provisional: when the outer one is rolled back, "gone"
        // disappears with it and the count stays at two.
        QVERIFY(db.rollback_transaction());
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Part\"")), qint64(2));
    }

    // A guard's level ends with its scope: rolled back unless committed, only its own
    // level, and the failure that ended it stays the one the database reports.
    void transactionGuards_data() { TestServer::addBackendRows(); }
    // The inner braces matter, because the end of a scope is what ends a guard's level. "dropped"
    // is not committed and vanishes at its brace, while the level of kept stays open.
    void transactionGuards()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        Table t(db, QStringLiteral("Part"));
        const auto count = [&db] { return scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Part\"")); };
        {
            TransactionGuard kept(db);
            QVERIFY(kept.began());
            QVERIFY(t.append({{"groupid", "kept"}}));
            {
                TransactionGuard dropped(db);
                QVERIFY(dropped);
                QVERIFY(t.append({{"groupid", "dropped"}}));
                QCOMPARE(db.transactionLevel(), 2);
            }
            QCOMPARE(db.transactionLevel(), 1);
            QVERIFY(kept.commit());
            QVERIFY2(!kept.commit(), "a level is committed once");
        }
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(count(), qint64(1));
        {
            TransactionGuard undone(db);
            QVERIFY(t.append({{"groupid", "undone"}}));
            // Fails on purpose, to leave an error text behind. The rollback that follows runs
            // statements of its own and must not overwrite that text, or the caller would lose the
            // cause.
            QVERIFY(!db.run(QStringLiteral("SELECT nothing FROM \"Part\"")));
            const QString failure = db.lastError();
            QVERIFY(!failure.isEmpty());
            undone.rollback();
            QCOMPARE(db.lastError(), failure);
            QVERIFY2(!undone.commit(), "nothing is left to commit after a rollback");
        }
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(count(), qint64(1));
    }

    void failedWriteIsNeverCommitted_data() { TestServer::addBackendRows(); }
    // After a refused write the outermost commit returns false and rolls everything back, so G2,
    // which was accepted, is lost with the repeated G1. Callers must therefore check the result of
    // commit_transaction, not only that of each write. One row is left, and two after G3.
    void failedWriteIsNeverCommitted()
    {
        OPEN_TEST_DATABASE(test);
        Database& db = test.db();
        QVERIFY(db.rebuildIndexes(QStringLiteral("Part"), {{"GROUPID", "groupid", {}, IndexDefinition::Candidate}}));
        Table t(db, QStringLiteral("Part"));
        QVERIFY(t.append({{"groupid", "G1"}}));
        QVERIFY(db.begin_transaction());
        QVERIFY(t.append({{"groupid", "G2"}}));
        QVERIFY2(!t.append({{"groupid", "G1"}}), "the candidate key GROUPID refuses a repeat");
        QVERIFY2(!db.commit_transaction(), "half a transaction is not made permanent");
        QCOMPARE(db.transactionLevel(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Part\"")), qint64(1));
        // The connection is usable again at once.
        QVERIFY(db.begin_transaction());
        QVERIFY(t.append({{"groupid", "G3"}}));
        QVERIFY(db.commit_transaction());
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Part\"")), qint64(2));
    }

    void moneyRoundTrip_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("text");
        for (const QString backend : {"sqlite", "postgres"}) {
            // The last two are the limits of a signed 64-bit count of ten-thousandths:
            // 9223372036854775807 and -9223372036854775808. A detour through floating point would
            // lose their last digits.
            for (const char* text : {"0", "0.0001", "-0.0001", "1234567.8901", "-98765.4321", "922337203685477.5807",
                                     "-922337203685477.5808"})
                QTest::newRow(qPrintable(backend + QChar('/') + QLatin1String(text))) << backend << text;
        }
    }
    void moneyRoundTrip()
    {
        OPEN_TEST_DATABASE(test);
        QFETCH(QString, text);
        const std::optional<Currency> money = Currency::parse(text);
        QVERIFY(money);
        Table t(test.db(), QStringLiteral("Item"));
        // The same amount is written once as Currency and once as a number made from the text, and
        // both must read back equal. The names differ in case from those used for reading, so
        // field lookup must ignore case.
        QVERIFY(t.append({{"Price1", *money}, {"pack", Value::number(text)}}));
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("price1")), Value(*money));
        QCOMPARE(t.field(QStringLiteral("pack")), Value(*money));
        // Stored as whole ten-thousandths, the way administrators' SQL sees them.
        QCOMPARE(scalar(test.db(), QStringLiteral("SELECT \"Price1\" FROM \"Item\"")), money->raw());
    }

    void datesRoundTrip_data() { TestServer::addBackendRows(); }
    void datesRoundTrip()
    {
        OPEN_TEST_DATABASE(test);
        Table t(test.db(), QStringLiteral("Supply"));
        // The milliseconds are set so that a backend which cuts timestamps to whole seconds is
        // noticed.
        const QDateTime stamp(QDate(2004, 3, 5), QTime(14, 5, 9, 123), Qt::UTC);
        QVERIFY(t.append({{"date", QDate(2004, 2, 29)}, {"timestamp", stamp}}));
        // The second row gets no values, so it shows what unset fields read as: the empty date and
        // empty date-time, not a null.
        QVERIFY(t.appendBlank());
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("date")), Value(QDate(2004, 2, 29)));
        QCOMPARE(t.field(QStringLiteral("timestamp")), Value(stamp));
        QCOMPARE(t.field(QStringLiteral("docdate")), Value::emptyDate());
        QVERIFY(t.skip());
        QCOMPARE(t.field(QStringLiteral("timestamp")), Value::emptyDateTime());
        // The empty date lies before every date in a date key.
        QVERIFY(t.setOrder(QStringLiteral("DATE")));
        // The blank row was appended last but comes first in the DATE order.
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("date")), Value::emptyDate());
        QVERIFY(t.seek(Value::emptyDate()));
        QVERIFY(t.seek(Value(QDate(2004, 2, 29))));
    }

    void hostileTextsStoredVerbatim_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("text");
        // Quotes that would end a literal, comment marks, backslash escapes and placeholder signs:
        // each text must come back character for character, and "$1 ? :name %s" must not have its
        // signs filled in.
        const QStringList texts {QStringLiteral("O'Brien"),
                                 QStringLiteral("'); DROP TABLE \"Customer\"; --"),
                                 QStringLiteral("\" OR 1=1 --"),
                                 QStringLiteral("x' OR '1'='1"),
                                 QStringLiteral("back\\slash \\' E'\\x41'"),
                                 QStringLiteral("$1 ? :name %s"),
                                 QStringLiteral("«Ёлка» \"кавычки\" ;")};
        for (const QString backend : {"sqlite", "postgres"}) {
            for (int i = 0; i < texts.size(); ++i)
                QTest::newRow(qPrintable(backend + QStringLiteral("/%1").arg(i))) << backend << texts.at(i);
        }
    }
    void hostileTextsStoredVerbatim()
    {
        OPEN_TEST_DATABASE(test);
        QFETCH(QString, text);
        Table t(test.db(), QStringLiteral("Customer"));
        QVERIFY(t.append({{"custid", "A"}, {"name", text}, {"note", text}}));
        QVERIFY(t.append({{"custid", "B"}, {"name", "other"}}));
        QVERIFY(t.goTop());
        QCOMPARE(t.field(QStringLiteral("name")).toText(), text);
        QCOMPARE(t.field(QStringLiteral("note")).toText(), text);
        // Here the text serves as a search value, so it has to be bound as a parameter too. Record
        // 1 is the row that holds it; the row named "other" must not match.
        QVERIFY(t.locate({{"name", text}}));
        QCOMPARE(t.recNo(), qint64(1));
        QVERIFY(t.setOrder(QStringLiteral("NAME")));
        // The search value is put in upper case because the NAME key holds names that way.
        QVERIFY(t.seek(Value(text.toUpper())));
        QVERIFY(t.replace(QStringLiteral("shortname"), text));
        // Two rows and a table that still exists show that no part of the text was run as a
        // statement.
        QCOMPARE(t.recCount(), qint64(2));
        QVERIFY(test.db().tableExists(QStringLiteral("Customer")));
        QCOMPARE(scalar(test.db(), QStringLiteral("SELECT COUNT(*) FROM \"Customer\" WHERE \"shortname\" = ?"), {text}),
                 qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestDatabase_)
#include "tst_database.moc"
