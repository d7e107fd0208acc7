// Keys and filters of tags translated to SQL on SQLite and PostgreSQL: a filter built into
// a real index selects the rows the expression engine selects, and whatever cannot be
// indexed, or does not fit what is stored, is refused with its reason.
#include "core/expression.h"
#include "engine/keyexpression.h"
#include "engine/table.h"
#include "support/mapcontext.h"
#include "support/testdatabase.h"

#include <QTest>

namespace {

// Runs three checks on how index keys and filters become SQL. For the first, fill() stores rows()
// in Supply and RowContext shows the same rows to the expression engine, so the engine's answer is
// the expected result and none is written out by hand; addRows() repeats each filter on both
// backends. The second gives KeyExpression a key and, if that is accepted, a filter, and looks for
// the reason in the error text. The third compares the SQL of keys text for text. The last two use
// SQLite alone and need only the table's schema, not its rows.
struct Row {
    // Identifies the row when the two results are compared, so it must be unique in the list.
    const char* docid;
    const char* name;
    const char* owner;
    const char* summa;   // money, as text of the exact amount
    int number;
    // A null QDate is the empty date, which EMPTY(date) and date = {} look for.
    QDate date;
    bool archive;
    // Not one of the fields: fill() turns it into a deletion mark and RowContext into the answer
    // of DELETED().
    bool deleted;
};

// The values sit on the edges that the filters test: 9.9999 and 10 around "summa > 10", "AB" and
// "AB C" for text that begins alike, Cyrillic names and owners in both cases, a quote and a
// semicolon in row 7, one backslash in row 10, empty dates in rows 3 and 6. A new row joins every
// filter's comparison with no expected result to update.
const QList<Row>& rows()
{
    static const QList<Row> list {
        {"1", "Abc", "mos", "10.5", 3, QDate(2004, 3, 5), true, false},
        {"2", "abd", "spb", "-2.5", 1, QDate(2003, 12, 31), false, false},
        {"3", "xab", "mos", "0", 0, QDate(), false, true},
        {"4", "AB", "kzn", "100", 7, QDate(2004, 1, 1), true, false},
        {"5", "a", "", "9.9999", 2, QDate(2005, 6, 1), false, false},
        {"6", "", "spb", "10", 3, QDate(), true, false},
        {"7", "it's; x", "o'k", "1234.5678", 12, QDate(2004, 2, 29), false, false},
        {"8", "Арбуз", "Омск", "5", 4, QDate(2004, 5, 5), false, false},
        {"9", "арка А", "омск", "6", 5, QDate(2004, 5, 6), false, false},
        {"10", "back\\slash", "", "1", 1, QDate(2004, 7, 1), false, false},
        {"11", "AB C", "kzn", "2", 2, QDate(2004, 7, 2), false, false},
    };
    return list;
}

// One row as the expression engine sees it, DELETED() included.
class RowContext : public MapContext {
public:
    // Field names and values must match what fill() stores. A difference between the two would
    // show up as a disagreement between SQL and the engine, though the translation were right.
    explicit RowContext(const Row& row) : m_deleted(row.deleted)
    {
        // The filters write plain names such as name or summa, which are to be found under this
        // alias.
        setCurrentAlias("Supply");
        setField("Supply", "docid", Value(row.docid));
        setField("Supply", "name", Value(QString::fromUtf8(row.name)));
        setField("Supply", "ownerid", Value(QString::fromUtf8(row.owner)));
        setField("Supply", "summa", Value(*Currency::parse(row.summa)));
        setField("Supply", "number", Value(row.number));
        setField("Supply", "date", Value(row.date));
        setField("Supply", "archive", Value(row.archive));
    }
    // Answers DELETED() alone, in any letter case. For the other functions the empty result leaves
    // the engine to use its own UPPER, EMPTY and so on, which is what the SQL is measured against.
    std::optional<Value> function(const QString& name, const ValueList& args) override
    {
        (void)args;
        if (name.compare(QLatin1String("DELETED"), Qt::CaseInsensitive) == 0)
            return Value(m_deleted);
        return std::nullopt;
    }

private:
    bool m_deleted;
};

// Appends the rows in list order.
void fill(Table& t)
{
    for (const Row& r : rows()) {
        QVERIFY(t.append({{"docid", r.docid},
                          {"name", QString::fromUtf8(r.name)},
                          {"ownerid", QString::fromUtf8(r.owner)},
                          {"summa", *Currency::parse(r.summa)},
                          {"number", r.number},
                          {"date", r.date},
                          {"archive", r.archive}}));
        // The mark goes on the row just appended, so this has to come before the next append.
        if (r.deleted)
            QVERIFY(t.markDeleted());
    }
}

// Makes one test row for each pair of backend and source, named after both so that a failure tells
// which filter broke on which database.
void addRows(const QStringList& sources)
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("source");
    for (const char* backend : {"sqlite", "postgres"}) {
        for (const QString& source : sources)
            QTest::addRow("%s: %s", backend, qPrintable(source)) << backend << source;
    }
}

}   // namespace

class TestKeyExpression : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersSelectWhatTheEngineSelects_data()
    {
        // Worked examples: "summa > 10" picks rows 1, 4 and 7 and leaves out row 6 with exactly
        // 10; "summa = number + 7.5" picks row 1 alone, as 3 + 7.5 is 10.5; "-summa > 2" picks row
        // 2 alone, whose -2.5 turns into 2.5. The spellings of one comparison with trailing
        // spaces, other letter cases, = and == are separate entries because each may select
        // differently. The literals with quotes, semicolons and backslashes must reach the SQL as
        // plain text. The last two entries are constant conditions, true for all rows and for
        // none.
        addRows({"name = 'ab'",
                 "name = 'AB'",
                 "name = ''",
                 "name = ' '",
                 "name = 'Abc  '",
                 "name = 'ab '",
                 "name = 'а'",
                 "name = 'АР'",
                 "name=\"А\"",
                 "name == 'abc'",
                 "name == 'Abc'",
                 "name == 'Abc  '",
                 "name <> 'ab'",
                 "name # 'a'",
                 "name != 'AB '",
                 "'b' $ name",
                 "name < 'b'",
                 "name >= 'abd'",
                 "name = ownerid",
                 "summa > 10",
                 "summa >= 10.5",
                 "summa < 0",
                 "number = 3",
                 "number + 1 > 3",
                 "summa - 1 < number",
                 "summa = number + 7.5",
                 "-summa > 2",
                 "number > $2.5",
                 "number > 2.5",
                 "date > {^2004-01-01}",
                 "date < {^2004-01-01}",
                 "date = {}",
                 "date <> {}",
                 "EMPTY(date)",
                 "!EMPTY(name)",
                 "EMPTY(summa)",
                 "EMPTY(ownerid)",
                 "archive",
                 ".NOT. archive .AND. number > 1",
                 "archive = .T.",
                 "archive OR number = 0",
                 "DELETED()",
                 "!DELETED()",
                 "!DELETED() AND archive",
                 "(number > 2) = .T.",
                 "UPPER(name) == 'ABC'",
                 "LOWER(name) = 'ab'",
                 "UPPER(name) = 'арк'",
                 "LEFT(name, 2) == 'ab'",
                 "SUBSTR(name, 2, 2) == 'bc'",
                 "SUBSTR(name, 2) = 'b'",
                 "ALLTRIM(' ' + ownerid) == 'mos'",
                 "DTOS(date) = '2004'",
                 "DTOS(date) < '2004'",
                 "YEAR(date) = 2004",
                 "name + ownerid = 'abcmos'",
                 "ownerid == \"o'k\"",
                 "name = \"it's; x\"",
                 "name = 'back\\'",
                 "name == \"x'); DROP TABLE Supply; --\"",
                 "1 = 1",
                 "archive AND 1 = 2"});
    }
    // Built into a real index and read through the tag's order.
    void filtersSelectWhatTheEngineSelects()
    {
        // The body fetches only the source; the backend column serves this macro.
        OPEN_TEST_DATABASE(test);
        QFETCH(QString, source);
        Database& db = test.db();
        {
            // The rows are stored before the index exists, so the rebuild has to apply the filter
            // to rows already there.
            Table t(db, QStringLiteral("Supply"));
            fill(t);
        }
        QList<Database::RefusedTag> refused;
        // One tag F with the key docid and the tested source as its filter. A refused tag is
        // reported through the list, so the list is checked as well as the result; value(0) gives
        // a default entry when it is empty, as it is on success.
        QVERIFY2(db.rebuildIndexes(QStringLiteral("Supply"), {{"F", "docid", source}}, &refused),
                 qPrintable(db.lastError()));
        QVERIFY2(refused.isEmpty(), qPrintable(refused.value(0).reason));
        Table t(db, QStringLiteral("Supply"));
        // Without this the "DELETED()" filter could not be compared: the engine selects row 3,
        // which is marked deleted, so the scan has to show it too.
        t.setDeletedVisible(true);
        QVERIFY2(t.setOrder(QStringLiteral("F")), qPrintable(t.lastError()));
        QStringList bySql;
        t.scan([&bySql](const Table& row) {
            bySql << row.field(QStringLiteral("docid")).toText();
            return true;
        });
        // A scan that failed at once would look like a filter that selects nothing, which is the
        // right answer for "archive AND 1 = 2".
        QVERIFY2(t.lastError().isEmpty(), qPrintable(t.lastError()));
        const Expression e = Expression::parse(source);
        QStringList byEngine;
        for (const Row& r : rows()) {
            // Each row gets a context of its own, while the expression is parsed once.
            RowContext context(r);
            if (e.evaluate(&context).toBool())
                byEngine << QString::fromLatin1(r.docid);
        }
        // The scan comes in key order and the engine's rows in list order. Sorting both as text,
        // "10" before "2", leaves only the selection to compare.
        bySql.sort();
        byEngine.sort();
        QCOMPARE(bySql, byEngine);
    }

    void refusedWithTheirReason_data()
    {
        // Filter entries carry the plain key "name", which must be accepted for the filter to be
        // reached; key entries leave the filter empty. The reason may be just a part of the
        // message.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("reason");
        const QString range = QStringLiteral("Число 99999999999999999999999999 вне допустимого диапазона");
        QTest::newRow("huge number against money") << "name"
                                                   << "saldo > 99999999999999999999999999" << range;
        QTest::newRow("huge number against an integer") << "name"
                                                        << "bits > 99999999999999999999999999" << range;
        // Times 10000 this is 2 to the power of 63, one more than a signed 64-bit integer holds,
        // so it is the first amount past the limit.
        QTest::newRow("money past its storage") << "name"
                                                << "saldo > 922337203685477.5808"
                                                << "вне допустимого диапазона";
        // Refused with an overflow message, not the out-of-range one of the entries above.
        QTest::newRow("number past the engine") << "name"
                                                << "bits > 1e40"
                                                << "Числовое переполнение";
        // The minus belongs to the number in the message, and the constant is checked on the left
        // side of a comparison too.
        QTest::newRow("negated huge number") << "name"
                                             << "-99999999999999999999999999 < bits"
                                             << "Число -99999999999999999999999999 вне допустимого диапазона";
        QTest::newRow("unknown field") << "name"
                                       << "nosuch = 1"
                                       << "Неизвестное поле в условии индекса: nosuch";
        QTest::newRow("memory variable") << "name"
                                         << "bits = m.limit"
                                         << "Переменная m.limit";
        QTest::newRow("function") << "name"
                                  << "SQRT(bits) > 1"
                                  << "Функция SQRT() не переводится в SQL";
        QTest::newRow("operator") << "name"
                                  << "bits * 2 > 1"
                                  << "Операция \"*\" не переводится в SQL";
        QTest::newRow("types") << "name"
                               << "name = 1"
                               << "Несовпадение типов";
        // A text field alone is no condition, whereas the logical field archive alone is accepted
        // as a filter above.
        QTest::newRow("not a condition") << "name"
                                         << "name"
                                         << "должно быть логическим";
        QTest::newRow("null") << "name"
                              << "name = .NULL."
                              << "Значение .NULL.";
        QTest::newRow("syntax") << "name"
                                << "bits = = 1"
                                << "Синтаксическая ошибка";
        QTest::newRow("long text") << "name"
                                   << "name = '" + QString(300, 'x') + "'"
                                   << "Слишком длинная строка";
        QTest::newRow("DTOS of a text") << "name"
                                        << "DTOS(name) = '1'"
                                        << "только к полю даты";
        QTest::newRow("SUBSTR at a field") << "name"
                                           << "SUBSTR(name, bits) = 'x'"
                                           << "должен быть целым числом";
        QTest::newRow("argument count") << "name"
                                        << "EMPTY(name, bits)"
                                        << "Неверное число аргументов функции EMPTY";
        // Keys are held to a narrower set than filters: SUBSTR(name, 2) is translated inside a
        // filter but refused as a key.
        QTest::newRow("key function") << "SUBSTR(name, 2)"
                                      << ""
                                      << "Ключ индекса не переводится в SQL: SUBSTR(name, 2)";
        // The message names only the term at fault, bits*2, not the whole key.
        QTest::newRow("key term") << "custid+bits*2"
                                  << ""
                                  << "Ключ индекса не переводится в SQL: bits*2";
        QTest::newRow("key field") << "custid+nosuch"
                                   << ""
                                   << "Неизвестное поле в ключе индекса: nosuch";
        QTest::newRow("key UPPER of a number") << "UPPER(bits)"
                                               << ""
                                               << "Функция UPPER применима только к тексту";
        QTest::newRow("key YEAR of a text") << "STR(YEAR(name), 4)"
                                            << ""
                                            << "Функция YEAR применима только к дате";
        QTest::newRow("key syntax") << "custid +"
                                    << ""
                                    << "Синтаксическая ошибка";
        // The prefix m. marks a variable and is refused, while a table's own name as prefix, as in
        // Invoice.custid below, is accepted.
        QTest::newRow("key variable") << "m.custid"
                                      << ""
                                      << "Переменная m.custid не может входить в ключ индекса";
    }
    void refusedWithTheirReason()
    {
        QFETCH(QString, key);
        QFETCH(QString, filter);
        QFETCH(QString, reason);
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        const TableSchema& customer = *test.db().schema(QStringLiteral("Customer"));
        QString error;
        const bool keyOk = !KeyExpression::translateKey(key, customer, test.db().backend(), &error).isEmpty();
        // Both calls write to the same error text, so the filter is tried only after an accepted
        // key; otherwise it could replace the key's reason. A key accepted by mistake still fails
        // below, because its text lacks the reason.
        if (keyOk && !filter.isEmpty())
            QVERIFY(KeyExpression::translateFilter(filter, customer, test.db().backend(), &error).isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // The keys of the standard tags keep the SQL that the trade rules' queries repeat.
    void standardKeys_data()
    {
        // SQLite uses an index on an expression only where a query repeats that expression, hence
        // the comparison of exact text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql");
        QTest::newRow("field") << "custid"
                               << "(\"custid\") COLLATE RU";
        QTest::newRow("upper") << "UPPER(name)"
                               << "(upper(\"name\")) COLLATE RU";
        // Each term joined by + becomes an index part of its own, shown here with | between them.
        // Text parts carry the RU collation; the date part does not, and an empty date becomes ''.
        QTest::newRow("date") << "ownerid+DTOS(date)"
                              << "(\"ownerid\") COLLATE RU|(COALESCE(\"date\", ''))";
        // STR() around a number disappears: the padded text, where 9 comes before 10, sorts as the
        // number itself does. A missing year counts as 0.
        QTest::newRow("year")
            << "ownerid+STR(YEAR(date),4)+STR(number,10)"
            << "(\"ownerid\") COLLATE RU|(COALESCE(CAST(substr(\"date\", 1, 4) AS INTEGER), 0))|(\"number\")";
        QTest::newRow("qualified") << "Invoice.custid"
                                   << "(\"custid\") COLLATE RU";
    }
    void standardKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, sql);
        TestDatabase test(QStringLiteral("sqlite"));
        QVERIFY2(test.isOpen(), qPrintable(test.error()));
        QString error;
        QStringList parts;
        for (const KeyExpression::Part& part : KeyExpression::translateKey(
                 key, *test.db().schema(QStringLiteral("Invoice")), test.db().backend(), &error))
            parts << part.sql;
        // Checked before the parts, so that a refused key reports its reason and not just an empty
        // result.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(parts.join(QChar('|')), sql);
    }
};

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestKeyExpression)
#include "tst_keyexpression.moc"
