// Records made by name: the fixed shapes with their fields in order and empty values,
// the empty row of an open table with its memo fields, flags for a list of names, and
// nothing for anything else.
#include "support/testdatabase.h"

#include "app/typedef.h"
#include "app/workareas.h"
#include "engine/table.h"

#include <QTest>

namespace {

// "field:letter" per field, in order.
QString describe(const TypedRecord& record)
{
    QStringList parts;
    for (const QString& name : record.names())
        parts << name + ':' + Value::letterOf(record.value(name).type());
    return parts.join(' ');
}

QList<Value> texts(const QStringList& names)
{
    QList<Value> values;
    for (const QString& name : names)
        values << Value(name);
    return values;
}

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("f%1").arg(i);
    return names;
}

}   // namespace

class TestTypeDef : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("named");   // the name field's value; empty: it has none
        QTest::newRow("report parameters, lower case") << "reportparmobj"
                                                       << "datemin:D datemax:D ownerid:I accountid:I name:C"
                                                       << "REPORTPARMOBJ";
        QTest::newRow("export parameters, mixed case") << "ReportExpObj"
                                                       << "ownerid:I accountid:I date:C"
                                                       << "";
        QTest::newRow("range") << "MINMAX"
                               << "min:C max:C"
                               << "";
        QTest::newRow("print parameters")
            << "PrintParmObj"
            << "name:C title:C reportname:C copies:I orientation:I forexpr:C preview:L edit:L showdialog:L "
               "printprompt:L"
            << "PRINTPARMOBJ";
        QTest::newRow("user") << "userinfo"
                              << "user_id:I name:C group_id:I group:C time_balance:N money_balance:Y"
                              << "USERINFO";
    }
    // Each field starts empty (text one blank, numbers 0, dates empty, logicals false),
    // but the name field, which holds the shape's name.
    void shapes()
    {
        QFETCH(QString, name);
        QFETCH(QString, fields);
        QFETCH(QString, named);
        const std::optional<TypedRecord> record = TypeDef::make(name);
        QVERIFY(record);
        QCOMPARE(describe(*record), fields);
        for (const QString& field : record->names()) {
            const Value value = record->value(field);
            if (field == QLatin1String("name")) {
                QCOMPARE(value.toText(), named);
                continue;
            }
            QVERIFY2(value.isEmpty(), qPrintable(field));
            if (value.isText())
                QCOMPARE(value.toText(), QString(" "));
        }
        QCOMPARE(record->contains("name"), !named.isEmpty());
    }

    void calls_data()
    {
        QTest::addColumn<QList<Value>>("arguments");
        QTest::addColumn<QString>("fields");   // "null": nothing made
        QTest::newRow("no argument") << QList<Value>() << "null";
        QTest::newRow("blank name") << texts({""}) << "null";
        QTest::newRow("unknown name") << texts({"NOSUCHSHAPE"}) << "null";
        QTest::newRow("a table not open") << texts({"Supply"}) << "null";
        QTest::newRow("a number") << QList<Value> {Value(qint64(3))} << "null";
        QTest::newRow("two names") << texts({"Alpha", "beta"}) << "Alpha:L beta:L";
        QTest::newRow("a shape's name among names") << texts({"MINMAX", "x"}) << "MINMAX:L x:L";
        QTest::newRow("fifty names") << texts(numbered(50)) << numbered(50).join(":L ") + ":L";
        QTest::newRow("fifty-one names") << texts(numbered(51)) << "null";
        QTest::newRow("a number among names") << QList<Value> {Value("a"), Value(qint64(1))} << "null";
        QTest::newRow("a blank among names") << texts({"a", " "}) << "null";
    }
    void calls()
    {
        QFETCH(QList<Value>, arguments);
        QFETCH(QString, fields);
        const std::optional<TypedRecord> record = TypeDef::make(arguments);
        QCOMPARE(record ? describe(*record) : QString("null"), fields);
        if (record) {
            for (const QString& name : record->names())
                QCOMPARE(record->value(name).toBool(), false);
        }
    }

    // An array of names gives a flag per name, one name included.
    void arrayOfNames()
    {
        QCOMPARE(describe(*TypeDef::flags({"only"})), QString("only:L"));
        QCOMPARE(describe(*TypeDef::flags(numbered(60))).count(":L"), 60);
        QVERIFY(!TypeDef::flags({}));
    }

    void openTable_data() { TestServer::addBackendRows(); }
    // The alias of an open table gives its empty row, every field in the table's order,
    // memo fields included; a shape's name still wins over a table of that name.
    void openTable()
    {
        OPEN_TEST_DATABASE(test);
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(&test.db());
        QVERIFY(areas.open(QStringLiteral("Customer"), QStringLiteral("Buyers")));
        Table* customers = areas.table(QStringLiteral("Buyers"));
        QVERIFY(customers);
        QVERIFY(customers->append({{"custid", Value("C1")}, {"name", Value("Альфа")}, {"note", Value::memo("x")}}));
        const std::optional<TypedRecord> record = TypeDef::make(QList<Value> {Value("buyers")});
        QVERIFY(record);
        QStringList expected;
        for (const FieldSchema& field : customers->schema().fields())
            expected << field.name();
        QCOMPARE(record->names(), expected);
        QCOMPARE(record->value("note").type(), Value::Type::Memo);
        QCOMPARE(record->value("address").type(), Value::Type::Memo);
        for (const QString& name : record->names())
            QVERIFY2(record->value(name).isEmpty(), qPrintable(name));
        QVERIFY(!TypeDef::make(QStringLiteral("Customer")));   // open only as Buyers
        areas.setDatabase(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestTypeDef)
#include "tst_typedef.moc"
