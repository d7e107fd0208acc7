// Typed empty values and type tests: Blank keeps the type (and a text's length), Char
// tells texts, IsObject tells live objects from null and released ones.
#include "core/expressioncontext.h"
#include "core/typedvalues.h"

#include <QtTest>

namespace {

// Memory variables only, as the command window has them.
class Variables : public ExpressionContext {
public:
    // Keys must be in lower case, because variable() lowers the name before looking it up; a key
    // with capitals would never be found.
    QHash<QString, Value> values;
    std::optional<Value> field(const QString&, const QString&) const override { return std::nullopt; }
    std::optional<Value> variable(const QString& name) const override
    {
        auto it = values.constFind(name.toLower());
        // An absent optional means there is no such variable, which differs from a variable that
        // holds a null.
        return it == values.constEnd() ? std::nullopt : std::optional<Value>(*it);
    }
};

}   // namespace

// Checks Blank, Char and IsObject on ready values, then IsCObject on names that it resolves
// through a Variables context.
class TestTypedValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blanks_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<Value>("expected");
        QTest::newRow("text") << Value("abc") << Value("   ");
        QTest::newRow("empty text") << Value("") << Value("");
        // Unlike a plain text, a memo does not keep its length: its blank is an empty memo.
        QTest::newRow("memo") << Value::memo("long\r\ntext") << Value::memo("");
        QTest::newRow("integer") << Value(42) << Value(0);
        QTest::newRow("number") << Value::number("12.5") << Value(Decimal());
        QTest::newRow("currency") << Value(Currency::fromInt(7)) << Value(Currency());
        QTest::newRow("date") << Value(QDate(2004, 3, 5)) << Value::emptyDate();
        QTest::newRow("date-time") << Value(QDateTime(QDate(2004, 3, 5), QTime(1, 2), Qt::UTC))
                                   << Value::emptyDateTime();
        QTest::newRow("logical") << Value(true) << Value(false);
        QTest::newRow("null") << Value() << Value();
    }
    void blanks()
    {
        QFETCH(Value, value);
        QFETCH(Value, expected);
        QCOMPARE(Blank(value), expected);
        // The type is checked apart from equality, so a blank of another type could not pass by
        // comparing equal.
        QCOMPARE(Blank(value).type(), expected.type());
    }

    void typeTests()
    {
        QVERIFY(Char(Value("x")));
        QVERIFY(Char(Value("")));
        QVERIFY(Char(Value::memo("x")));
        QVERIFY(!Char(Value(1)));
        QVERIFY(!Char(Value()));

        auto* object = new QObject;
        const Value live = Value::object(object);
        QVERIFY(IsObject(live));
        // An object has no empty form of its own, so its blank is the null value.
        QCOMPARE(Blank(live), Value());
        QVERIFY(!IsObject(Value::object(nullptr)));
        QVERIFY(!IsObject(Value("object")));
        // The test owns the object and the Value only refers to it. The same Value, still in use
        // after the delete, must notice that its object is gone.
        delete object;
        QVERIFY(!IsObject(live));   // a released object is no object any more
    }

    void namedObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("object variable") << "okernel" << true;
        QTest::newRow("upper-case name") << "OKERNEL" << true;
        QTest::newRow("null object") << "onone" << false;
        // The variable holds the text 'okernel', which is also the name of a live object. The
        // result must stay false: the text is not looked up as a name again.
        QTest::newRow("text variable") << "cname" << false;
        QTest::newRow("unknown name") << "ogone" << false;
        // Text that does not parse, and the division by zero below, must give false and not let an
        // error escape.
        QTest::newRow("syntax error") << "okernel +* 1" << false;
        QTest::newRow("division by zero") << "1/0" << false;
        QTest::newRow("empty name") << "" << false;
    }
    void namedObjects()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // Declared before the context, so it is destroyed after it and outlives the Value that
        // refers to it.
        QObject kernel;
        Variables context;
        context.values.insert("okernel", Value::object(&kernel));
        context.values.insert("onone", Value::object(nullptr));
        context.values.insert("cname", Value("okernel"));
        QCOMPARE(IsCObject(name, &context), expected);
    }
};

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
