// Translation of index keys and filters to SQL, checked by running the SQL on a real
// SQLite database and comparing with what the expression engine says for each row.
#include "core/expression.h"
#include "core/globals.h"
#include "core/mapcontext.h"
#include "core/sqltranslator.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

using Column = SqlTranslator::Column;

// One record feeds both sides of the comparison: it is inserted into the SQL table and also
// offered to the expression engine, so the two can differ only in how they evaluate.
struct Row {
    int id;
    QString name;
    QString city;
    // Kept as text because amounts like 9.9999 have no exact binary form.
    QString price; // money, as text of the exact amount
    int qty;
    // An invalid QDate is the empty date of the language; stored() turns it into NULL.
    QDate sdate;
    bool paid;
    bool deleted;
};

// The rows are picked for edge cases: names that differ in case or share a beginning, empty texts,
// quotes and a semicolon inside values, zero and negative amounts, empty dates and a leap day. Ids
// ascend, which the tests rely on when they compare with results ordered by id.
const QList<Row>& rows()
{
    static const QList<Row> list{
        {1, "Abc", "mos", "10.5", 3, QDate(2004, 3, 5), true, false},
        {2, "abd", "spb", "-2.5", 1, QDate(2003, 12, 31), false, false},
        {3, "xab", "mos", "0", 0, QDate(), false, true},
        {4, "AB", "kzn", "100", 7, QDate(2004, 1, 1), true, false},
        {5, "a", "", "9.9999", 2, QDate(2005, 6, 1), false, false},
        {6, "", "spb", "10", 3, QDate(), true, false},
        {7, "it's; x", "o'k", "1234.5678", 12, QDate(2004, 2, 29), false, false},
    };
    return list;
}

// Rows of the language: the values the engine sees for one row, DELETED() included.
class RowContext : public MapContext {
public:
    explicit RowContext(const Row& row) : m_deleted(row.deleted)
    {
        // Makes goods the current alias, so that filters can name its fields without a prefix.
        setCurrentAlias("goods");
        setField("goods", "name", Value(row.name));
        setField("goods", "city", Value(row.city));
        setField("goods", "price", Value(*Currency::parse(row.price)));
        setField("goods", "qty", Value(row.qty));
        setField("goods", "sdate", Value(row.sdate));
        setField("goods", "paid", Value(row.paid));
    }
    std::optional<Value> function(const QString& name, const ValueList& args) override
    {
        (void)args;
        if (name.compare(QLatin1String("DELETED"), Qt::CaseInsensitive) == 0)
            return Value(m_deleted);
        // No value means that this context doesn't answer the call; only DELETED() is handled
        // here.
        return std::nullopt;
    }

private:
    bool m_deleted;
};

// The storage's conventions: ten-thousandths, ISO dates, 0/1 logicals.
QVariant stored(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Currency:
    // A decimal number is scaled exactly like money, so 10.5 is bound as 105000, the form the
    // price column holds. Integers in the next case stay unscaled.
    case Value::Type::Number: return QVariant(v.toCurrency().raw());
    case Value::Type::Integer: return QVariant(v.toInt());
    // ISO text sorts in date order, so SQL can compare dates as strings. An empty date becomes
    // NULL and has no place in that order.
    case Value::Type::Date: return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case Value::Type::Logical: return QVariant(v.toBool() ? 1 : 0);
    default: return QVariant(v.toText());
    }
}

// Maps each field name of the language to its SQL column, type and collation. NOCASE lets SQLite
// order texts without regard to ASCII case. The _deleted column is not listed; filters reach it
// only through DELETED().
QHash<QString, Column> fields()
{
    return {{"name", {"name", Value::Type::Text, "NOCASE"}},
            {"city", {"city", Value::Type::Text, "NOCASE"}},
            {"price", {"price", Value::Type::Currency, {}}},
            {"qty", {"qty", Value::Type::Integer, {}}},
            {"sdate", {"sdate", Value::Type::Date, {}}},
            {"paid", {"paid", Value::Type::Logical, {}}}};
}

// Puts the translated fragment in place of %1 and runs the statement on the test connection. A
// failed prepare or exec is logged together with the SQL, and the query is returned in either
// case.
QSqlQuery run(const SqlTranslator::Fragment& fragment, const QString& sqlTemplate)
{
    QSqlQuery q(QSqlDatabase::database("translator"));
    if (!q.prepare(sqlTemplate.arg(fragment.sql)))
        qWarning() << q.lastError().text() << fragment.sql;
    // Values are bound by position, so the fragment must list its bindings in the order of its
    // question marks.
    for (const Value& v : fragment.bindings)
        q.addBindValue(stored(v));
    if (!q.exec())
        qWarning() << q.lastError().text() << fragment.sql;
    return q;
}

} // namespace

// The main tests hold no expected results of their own: the engine evaluates the same source text
// for each row, and its answer is what the SQL must reproduce. The remaining tests look at the SQL
// text, the bindings or the error message, and need no database.
class TestSqlTranslator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        resetGlobals();
        // The connection name is the one run() looks up. An in-memory database lasts only as long
        // as its connection, so it stays open for all the tests.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "translator");
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Column types follow stored(): price is an integer count of ten-thousandths, sdate is ISO
        // text, and the logicals are 0 or 1.
        QVERIFY(q.exec("CREATE TABLE goods (id INTEGER, name TEXT, city TEXT, price INTEGER, qty INTEGER, "
                       "sdate TEXT, paid INTEGER, _deleted INTEGER)"));
        for (const Row& r : rows()) {
            QVERIFY(q.prepare("INSERT INTO goods VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            // The order must match the columns of the table, as the values are bound by position.
            for (const QVariant& v : {QVariant(r.id), QVariant(r.name), QVariant(r.city),
                                      stored(Value(*Currency::parse(r.price))), QVariant(r.qty),
                                      stored(Value(r.sdate)), QVariant(r.paid ? 1 : 0), QVariant(r.deleted ? 1 : 0)})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    void filtersSelectWhatTheEngineSelects_data()
    {
        QTest::addColumn<QString>("filter");
        // Each filter is also the name of its row. Some mix scales: in price = qty + 7.5 the first
        // row has 3 + 7.5 = 10.5, which must match 105000 in the table although qty is stored as
        // plain 3.
        for (const char* f : {"name = 'ab'", "name = 'AB'", "name = ''", "name == 'abc'", "name == 'Abc'",
                              "name <> 'ab'", "name # 'a'", "'b' $ name", "name < 'b'", "name >= 'abd'",
                              "price > 10", "price >= 10.5", "price < 0", "qty = 3", "qty + 1 > 3",
                              "price - 1 < qty", "price = qty + 7.5", "-price > 2", "qty > $2.5",
                              "sdate > {^2004-01-01}", "sdate = {}", "sdate <> {}", "EMPTY(sdate)",
                              "!EMPTY(name)", "EMPTY(price)", "EMPTY(city)", "paid", ".NOT. paid .AND. qty > 1",
                              "paid = .T.", "paid OR qty = 0", "DELETED()", "NOT DELETED() AND paid",
                              "UPPER(name) == 'ABC'", "LOWER(name) = 'ab'", "LEFT(name, 2) == 'ab'",
                              "SUBSTR(name, 2, 2) == 'bc'", "SUBSTR(name, 2) = 'b'", "ALLTRIM(' ' + city) == 'mos'",
                              "IIF(paid, qty, 0) > 1", "IIF(paid, price, 0) > 10", "DTOS(sdate) = '2004'",
                              "DTOS(sdate) < '2004'", "STR(qty, 5) == '    3'", "STR(price, 6) == '    11'",
                              "name + city = 'abcmos'", "city == \"o'k\"", "name = \"it's; x\"",
                              "qty = LEN('abc')", "sdate > DATE(2004, 1, 1) - 1", "1 = 1", "paid AND 1 = 2"})
            QTest::newRow(f) << QString::fromUtf8(f);
    }
    void filtersSelectWhatTheEngineSelects()
    {
        QFETCH(QString, filter);
        const SqlTranslator translator(SqlTranslator::Dialect::SQLite, fields());
        const SqlTranslator::Fragment fragment = translator.translateFilter(filter);
        // Ordered by id, because the engine's list is built in the order of rows() and the lists
        // are compared element by element.
        QSqlQuery q = run(fragment, "SELECT id FROM goods WHERE %1 ORDER BY id");
        QList<int> bySql;
        while (q.next())
            bySql << q.value(0).toInt();
        QList<int> byEngine;
        const Expression e = Expression::parse(filter);
        for (const Row& r : rows()) {
            RowContext context(r);
            if (e.evaluate(&context).toBool())
                byEngine << r.id;
        }
        QCOMPARE(bySql, byEngine);
    }

    void keysGiveTheEnginesValues_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* k : {"UPPER(name)", "DTOS(sdate) + name", "STR(qty, 5) + name", "STR(price, 10)",
                              "IIF(paid, 'Y', 'N') + name", "city + STR(qty)", "LEFT(city, 1) + UPPER(name)"})
            QTest::newRow(k) << QString::fromUtf8(k);
    }
    // Keys are compared by value, row by row, where filters are compared by the ids they select.
    void keysGiveTheEnginesValues()
    {
        QFETCH(QString, key);
        const SqlTranslator translator(SqlTranslator::Dialect::SQLite, fields());
        QSqlQuery q = run(translator.translateKey(key), "SELECT %1 FROM goods ORDER BY id");
        const Expression e = Expression::parse(key);
        for (const Row& r : rows()) {
            // Fails at the first row the SQL doesn't deliver, before a value is read from it.
            QVERIFY(q.next());
            RowContext context(r);
            // Blanks count in the comparison, as STR() pads its result. Rows without a date matter
            // too: joining NULL to a text gives NULL in SQL, so DTOS(sdate) + name needs a
            // translation that still yields the engine's text.
            QCOMPARE(q.value(0).toString(), e.evaluate(&context).toText());
        }
    }

    // The dialect travels through the data table as an int and is cast back in the test.
    void literalsAreBoundNeverPasted_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("SQLite") << int(SqlTranslator::Dialect::SQLite);
        QTest::newRow("PostgreSQL") << int(SqlTranslator::Dialect::PostgreSQL);
    }
    void literalsAreBoundNeverPasted()
    {
        QFETCH(int, dialect);
        const SqlTranslator translator(SqlTranslator::Dialect(dialect), fields());
        // Pasted into the SQL, this text would close the string literal and start a second
        // statement. Bound, it stays an ordinary value.
        const QString hostile = "x'); DROP TABLE goods; --";
        const auto f = translator.translateFilter("name == \"" + hostile + "\" OR price > 123.45 OR sdate = {^2004-03-05}");
        QVERIFY(!f.sql.contains("DROP"));
        QVERIFY(!f.sql.contains("123"));
        QVERIFY(!f.sql.contains("2004"));
        QCOMPARE(f.bindings.size(), 3);
        QCOMPARE(f.bindings[0], Value(hostile));
        // The literal is bound as Currency because it is compared with a Currency column, so it
        // takes the same scale as the stored amounts.
        QCOMPARE(f.bindings[1], Value(*Currency::parse("123.45")));
        QCOMPARE(f.bindings[2], Value(QDate(2004, 3, 5)));
        // As many placeholders as bindings; otherwise the positional binding in run() would shift
        // or fail.
        QCOMPARE(f.sql.count('?'), 3);
    }

    void postgresqlSpellings()
    {
        // What PostgreSQL needs that SQLite does not: typed parameters, its collation
        // names quoted, and an index-safe DTOS.
        QHash<QString, Column> pg = fields();
        pg["name"].collation = "ru-x-icu";
        const SqlTranslator translator(SqlTranslator::Dialect::PostgreSQL, pg);
        // Ordering uses the collation of the column. The exact comparison two lines below uses "C"
        // instead, which compares bytes, so letters of different case stay different.
        QCOMPARE(translator.translateFilter("name < 'b'").sql, QString("(\"name\" < CAST(? AS text) COLLATE \"ru-x-icu\")"));
        // PostgreSQL doesn't mark to_char as immutable, and an index expression may call only
        // immutable functions.
        QVERIFY(!translator.translateKey("DTOS(sdate)").sql.contains("to_char"));
        QCOMPARE(translator.translateFilter("name == 'b'").sql, QString("(\"name\" = CAST(? AS text) COLLATE \"C\")"));
    }

    // Each source must be refused with its exact message. An unknown name, function or operator is
    // named in the text, while a type mismatch gives one general message.
    void untranslatable_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "nosuch = 1" << "Выражение не переводится в SQL: поле nosuch не найдено";
        QTest::newRow("memory variable") << "qty = m.limit" << "Выражение не переводится в SQL: переменная m.limit";
        QTest::newRow("function") << "SQRT(qty) > 1" << "Выражение не переводится в SQL: функция SQRT()";
        QTest::newRow("operator") << "qty * 2 > 1" << "Выражение не переводится в SQL: операция \"*\"";
        QTest::newRow("types") << "name = 1" << "Несовпадение типов операндов";
        // A filter has to be logical, so a text field standing alone is refused as a type
        // mismatch.
        QTest::newRow("not a condition") << "name" << "Несовпадение типов операндов";
        QTest::newRow("null") << "name = .NULL." << "Выражение не переводится в SQL: значение .NULL.";
        // Empty dates are stored as NULL, for which an order comparison is never true in SQL.
        // Equality with {} does translate and is tested above.
        QTest::newRow("order against empty date") << "sdate < {}" << "Выражение не переводится в SQL: сравнение \"<\" с пустой датой";
        // A collation name can't be bound like a value, so one that isn't a plain name is refused
        // instead of being written into the SQL.
        QTest::newRow("bad collation") << "city < 'x'" << "Выражение не переводится в SQL: правило сравнения RU; x";
    }
    void untranslatable()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        QHash<QString, Column> f = fields();
        // Only the last row uses city, so the odd collation doesn't affect the others.
        f["city"].collation = "RU; x";
        const SqlTranslator translator(SqlTranslator::Dialect::SQLite, f);
        try {
            translator.translateFilter(source);
            // Reached only if the translation didn't throw, which is itself a failure here.
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// Creates a QCoreApplication without a GUI, which Qt needs to load the SQLite driver plugin.
QTEST_GUILESS_MAIN(TestSqlTranslator)
#include "tst_sqltranslator.moc"
