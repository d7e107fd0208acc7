// The per-user preference store on a real database (SQLite, and PostgreSQL when a test
// server is given): typed variables, users kept apart, window, list and tool-bar layouts.
#include "support/testdatabase.h"

#include "app/preferences.h"
#include "app/preferencetable.h"
#include "app/windowpreferences.h"
#include "app/workareas.h"
#include "core/datetimes.h"
#include "core/globals.h"
#include "engine/table.h"

#include <QTest>

namespace {

// The setters write into the same members that the getters return, so a test reads the outcome of
// ReadWindowPref straight from t, l, h, w and st. The defaults matter: the first save in
// windowLayout stores exactly 10, 20, 300 and 400.
struct TestWindow : WindowDescription {
    QString id, note;
    int t = 10, l = 20, h = 300, w = 400, st = Normal;
    // Empty by default, so a window that does not set it gives no answer, which differs from
    // answering false.
    std::optional<bool> force;
    bool sizable = true;

    QString clsid() const override { return id; }
    QString comment() const override { return note; }
    int top() const override { return t; }
    int left() const override { return l; }
    int height() const override { return h; }
    int width() const override { return w; }
    int state() const override { return st; }
    std::optional<bool> forceNormalView() const override { return force; }
    bool isSizable() const override { return sizable; }
    void setPosition(int top, int left) override
    {
        t = top;
        l = left;
    }
    void setSize(int height, int width) override
    {
        h = height;
        w = width;
    }
    void setState(int state) override { st = state; }
};

// A grid whose columns live in a list the test fills and compares afterwards. With id left empty
// the grid is stored under its container's clsid, and alias names the work area whose current
// record is kept with the layout.
struct TestGrid : GridDescription {
    QString id, container, note, alias;
    QList<Column> columns;

    QString clsid() const override { return id; }
    QString comment() const override { return note; }
    QString containerClsid() const override { return container; }
    int columnCount() const override { return int(columns.size()); }
    // Column numbers start at 1 and list indexes at 0, so column 1 is columns[0]. Nothing is
    // checked here: a number outside 1 to columnCount() is outside the list.
    Column column(int number) const override { return columns.at(number - 1); }
    void setColumn(int number, const Column& column) override { columns[number - 1] = column; }
    QString tableAlias() const override { return alias; }
};

// The list-view counterpart of TestGrid, with the same numbering from 1. It has no table alias, so
// only its headers can be stored: two headers give two rows.
struct TestList : ListViewDescription {
    QString id, container, note;
    QList<Header> headers;

    QString clsid() const override { return id; }
    QString comment() const override { return note; }
    QString containerClsid() const override { return container; }
    int headerCount() const override { return int(headers.size()); }
    Header header(int number) const override { return headers.at(number - 1); }
    void setHeader(int number, const Header& header) override { headers[number - 1] = header; }
};

// The comment is always empty, so the clsid is the only thing a tool bar can be stored under;
// without an id there is no key at all.
struct TestToolBar : ToolBarDescription {
    QString id;
    int t = 0, l = 0, dock = 0;
    bool docked = true, visible = true;

    QString clsid() const override { return id; }
    QString comment() const override { return QString(); }
    int top() const override { return t; }
    int left() const override { return l; }
    int dockPosition() const override { return dock; }
    bool isDocked() const override { return docked; }
    bool isVisible() const override { return visible; }
    void setPosition(int top, int left) override
    {
        t = top;
        l = left;
    }
    void setDockState(bool d) override { docked = d; }
    void setDockPosition(int position) override { dock = position; }
    void setShown(bool shown) override { visible = shown; }
};

// The work areas of the process over a fresh database, CONFIG and Customer open.
class Areas {
public:
    // Keeps a pointer to the test's database inside the process-wide work areas, so the object
    // must be declared after the database and go out of scope before it. The user name is set
    // after resetGlobals(), which would otherwise undo it; "ivan" is the user behind every call
    // that names none.
    explicit Areas(TestDatabase& test)
    {
        WorkAreas::instance().setDatabase(&test.db());
        WorkAreas::instance().open(QStringLiteral("CONFIG"));
        WorkAreas::instance().open(QStringLiteral("Customer"));
        resetGlobals();
        globals().userid = QStringLiteral("ivan");
    }
    // Runs before the test database is destroyed, as locals go in reverse order of declaration, so
    // the work areas never hold a pointer to a dead database when the next test row starts.
    ~Areas()
    {
        WorkAreas::instance().setDatabase(nullptr);
        resetGlobals();
    }
};

// Counts with SQL rather than through the work areas, so it also works when CONFIG is closed or
// read-only there. A failed query gives -1, which cannot be mistaken for the expected count of an
// empty table.
qint64 configRows(TestDatabase& test)
{
    auto query = test.db().run(QStringLiteral("SELECT COUNT(*) FROM \"CONFIG\""));
    return query && query->next() ? query->value(0).toLongLong() : -1;
}

// The stored fields of the only row of a variable.
Record rowOf(TestDatabase& test, const QString& user, const QString& name)
{
    // Opens a Table of its own, so the search does not move the record pointer of the CONFIG work
    // area under test. When nothing is found the record is empty and the caller's comparison of
    // its fields fails.
    Table table(test.db(), QStringLiteral("CONFIG"));
    return table.locate({{QStringLiteral("userid"), user}, {QStringLiteral("clsid"), name}}) ? table.record()
                                                                                             : Record();
}

// Adds the rows of a data function once for each backend, the backend in front.
template <typename AddRows> void perBackend(AddRows addRows)
{
    // Calls addRows twice, handing it the backend and a function that puts the backend before a
    // row name, as in "sqlite/whole" and "postgres/whole". The prefix keeps the row names
    // distinct. Names go through QLatin1String, so they must stay Latin.
    for (const QString& backend : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
        addRows(backend, [&backend](const char* name) { return backend + QLatin1Char('/') + QLatin1String(name); });
}

// Fills the column in the order order, width, visible, searchStyle, resizable. Resizable is always
// true here, so a column that reads back as not resizable got that from the reading code and not
// from the test.
GridDescription::Column col(int order, int width, bool visible = true, int search = 0)
{
    return {order, width, visible, search, true};
}

// Makes the connection refuse writes, as a database opened read-only would.
bool makeReadOnly(TestDatabase& test)
{
    if (test.db().kind() == SqlBackend::Kind::SQLite)
        return bool(test.db().run(QStringLiteral("PRAGMA query_only = ON")));
    // Sets the default for the transactions that this session begins later; a transaction already
    // open would keep its own mode.
    return bool(test.db().run(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")));
}

}   // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a value, an optional forced type, the letter expected in the type field and
    // the value expected back. The last two differ from the input where the store converts, so a
    // new type needs both columns thought through.
    void variableTypes_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<Value>("value");
        QTest::addColumn<Value>("force");
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<Value>("expected");
        const QDate day(2004, 3, 5);
        const QDateTime moment = DateTimes::make(day, QTime(14, 5, 30));
        perBackend([&](const QString& b, auto row) {
            // A plain int comes back as a 64-bit integer, which is why the expected value is
            // spelled qint64(5).
            QTest::newRow(qPrintable(row("whole"))) << b << Value(5) << Value() << "I" << Value(qint64(5));
            // The value decides the type, not the way it was written: 7.000 has no fraction, so it
            // is stored as "I" and read back as the integer 7, while 2.5 in the next row stays
            // "N".
            QTest::newRow(qPrintable(row("whole number")))
                << b << Value::number("7.000") << Value() << "I" << Value(qint64(7));
            QTest::newRow(qPrintable(row("fraction")))
                << b << Value::number("2.5") << Value() << "N" << Value::number("2.5");
            QTest::newRow(qPrintable(row("negative fraction")))
                << b << Value::number("-0.0001") << Value() << "N" << Value::number("-0.0001");
            QTest::newRow(qPrintable(row("currency")))
                << b << Value(Currency::fromRaw(123456)) << Value() << "Y" << Value(Currency::fromRaw(123456));
            // Blanks are lost at both ends, so text whose leading blanks matter does not survive
            // the store.
            QTest::newRow(qPrintable(row("text trimmed")))
                << b << Value("  Петров  ") << Value() << "C" << Value("Петров");
            QTest::newRow(qPrintable(row("memo is text")))
                << b << Value::memo("длинный текст") << Value() << "C" << Value("длинный текст");
            QTest::newRow(qPrintable(row("logical"))) << b << Value(true) << Value() << "L" << Value(true);
            QTest::newRow(qPrintable(row("date"))) << b << Value(day) << Value() << "D" << Value(day);
            QTest::newRow(qPrintable(row("date-time"))) << b << Value(moment) << Value() << "T" << Value(moment);
            QTest::newRow(qPrintable(row("forced text"))) << b << Value(5) << Value("C") << "C" << Value("5");
            // The forced letter may be in lower case; it is stored in upper case, and the value is
            // converted to match, here from the integer 5 to the currency amount 5.
            QTest::newRow(qPrintable(row("forced currency")))
                << b << Value(5) << Value("y") << "Y" << Value(Currency::fromInt(5));
            // Forcing "I" does not cut off a fraction: 2.5 is stored as "N" and comes back whole,
            // not as 2 or 3.
            QTest::newRow(qPrintable(row("forced whole")))
                << b << Value::number("2.5") << Value("I") << "N" << Value::number("2.5");
            // An unknown letter is still written and LocalSet still succeeds, but the reader
            // cannot interpret it and returns the caller's default instead of 5.
            QTest::newRow(qPrintable(row("unknown type: default")))
                << b << Value(5) << Value("X") << "X" << Value("default");
            // A force value of blanks counts as no force, so the type follows from the value.
            QTest::newRow(qPrintable(row("blank force: own type")))
                << b << Value(true) << Value("  ") << "L" << Value(true);
        });
    }
    // Writes one value, checks the stored row and then the value read back, so an error in writing
    // can be told from an error in reading.
    void variableTypes()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        QFETCH(Value, value);
        QFETCH(Value, force);
        QFETCH(QString, storedType);
        QFETCH(Value, expected);

        QVERIFY(Preferences::LocalSet(QStringLiteral("X"), value, force));
        const Record row = rowOf(test, QStringLiteral("ivan"), QStringLiteral("X"));
        QCOMPARE(row.value(QStringLiteral("type")).toText(), storedType);
        QVERIFY(row.value(QStringLiteral("timestamp")).toDateTime().isValid());
        // The default is a text that no row uses as its value, so it can appear only when the
        // stored value was not used. The one row that expects it is the unknown type.
        QCOMPARE(Preferences::LocalGet(QStringLiteral("X"), Value("default")), expected);

        // A second write of another type replaces the first in the same row.
        QVERIFY(Preferences::LocalSet(QStringLiteral("X"), Value("другое")));
        // No type is forced this time, so the text sets the type anew, even over the unknown "X".
        // The empty default would show up if the row were not found.
        QCOMPARE(Preferences::LocalGet(QStringLiteral("X"), Value()), Value("другое"));
        QCOMPARE(configRows(test), qint64(1));
    }

    void nothingWithoutWritableTable_data() { TestServer::addBackendRows(); }
    // Covers two ways of being unable to store: a connection that refuses writes and a CONFIG
    // table that is not open. In both cases the setters report false, and the getters still return
    // something usable.
    void nothingWithoutWritableTable()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        // Has to be written before the connection becomes read-only, as the later reads need a row
        // that exists.
        QVERIFY(Preferences::LocalSet(QStringLiteral("kept"), Value(1)));

        QVERIFY(makeReadOnly(test));
        QVERIFY(!Preferences::LocalSet(QStringLiteral("new"), Value(2)));
        QVERIFY(!Preferences::GlobalSet(QStringLiteral("new"), Value(2)));
        TestWindow window;
        window.id = QStringLiteral("w");
        QVERIFY(!WindowPreferences::SaveWindowPref(window));
        // Still the one row from before: none of the three refused calls left anything behind.
        QCOMPARE(configRows(test), qint64(1));
        // Reading still works on a read-only table.
        QCOMPARE(Preferences::LocalGet(QStringLiteral("kept"), Value(0)), Value(qint64(1)));

        // The row is still in the database, but the preferences go through the open work area.
        // Without it the getter gives the default 0 and not the stored 1, and the setter refuses.
        WorkAreas::instance().close(QStringLiteral("CONFIG"));
        QCOMPARE(Preferences::LocalGet(QStringLiteral("kept"), Value(0)), Value(0));
        QVERIFY(!Preferences::LocalSet(QStringLiteral("kept"), Value(3)));
        // Writable again, so that the test database can be dropped.
        QVERIFY(test.db().run(test.db().kind() == SqlBackend::Kind::SQLite
                                  ? QStringLiteral("PRAGMA query_only = OFF")
                                  : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE")));
    }

    void usersAreKeptApart_data() { TestServer::addBackendRows(); }
    void usersAreKeptApart()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        // Makes another area than CONFIG the selected one, so that the last check can show that
        // reading and writing preferences leave the selection alone.
        WorkAreas::instance().select(QStringLiteral("Customer"));

        QVERIFY(Preferences::GlobalSet(QStringLiteral("Print.Prompt"), Value(true)));
        QVERIFY(Preferences::LocalSet(QStringLiteral("Print.Prompt"), Value(false)));
        QVERIFY(Preferences::LocalSet(QStringLiteral("Print.Prompt"), Value(1), Value(), Value("ivanov")));
        // Names differ by letter case, so "Ivan" gets a row of its own beside "ivan". Together
        // with the global value and "ivanov" that makes four rows for one variable name.
        QVERIFY(Preferences::LocalSet(QStringLiteral("Print.Prompt"), Value(2), Value(), Value("Ivan")));
        QCOMPARE(configRows(test), qint64(4));

        QCOMPARE(Preferences::GlobalGet(QStringLiteral("Print.Prompt")), Value(true));
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print.Prompt")), Value(false));
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print.Prompt"), Value(), Value("ivanov")), Value(qint64(1)));
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print.Prompt"), Value(), Value("Ivan")), Value(qint64(2)));
        // Trailing blanks of a name do not count; a prefix of a name is another name.
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print.Prompt"), Value(), Value("ivan   ")), Value(false));
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print.Prompt"), Value(9), Value("iva")), Value(9));
        // Variable names are matched in full as well: "Print" does not find "Print.Prompt" and
        // gives the default 9.
        QCOMPARE(Preferences::LocalGet(QStringLiteral("Print"), Value(9)), Value(9));
        QCOMPARE(WorkAreas::instance().selected(), QStringLiteral("Customer"));
    }

    void datedVariables_data() { TestServer::addBackendRows(); }
    // The date is part of the key, beside the user and the name, so one name can hold a different
    // value for each date.
    void datedVariables()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        const Value first(QDate(2004, 1, 31));
        const Value second(QDate(2004, 2, 29));
        const QString name = QStringLiteral("Курс");

        QVERIFY(Preferences::DateLocalSet(first, name, Value(Currency::parse(QStringLiteral("28.5")).value())));
        QVERIFY(Preferences::DateLocalSet(second, name, Value(Currency::parse(QStringLiteral("29.1")).value())));
        QVERIFY(Preferences::DateGlobalSet(first, name, Value(7)));
        // Two dates for the user and one date for everybody: three keys, three rows.
        QCOMPARE(configRows(test), qint64(3));
        QCOMPARE(Preferences::DateLocalGet(first, name), Value(Currency::parse(QStringLiteral("28.5")).value()));
        QCOMPARE(Preferences::DateLocalGet(second, name), Value(Currency::parse(QStringLiteral("29.1")).value()));
        QCOMPARE(Preferences::DateGlobalGet(first, name), Value(qint64(7)));
        // A global value exists for the first date and a local one for the second, yet neither is
        // used: there is no search for an earlier date and no step from global to local, so the
        // default comes back.
        QCOMPARE(Preferences::DateGlobalGet(second, name, Value(0)), Value(0));

        // The date key overwrites a date-time value, as the key shares its field.
        const QDateTime moment = DateTimes::make(QDate(2004, 5, 1), QTime(10, 0));
        // Replaces the 28.5 stored under the first date. The value goes in as 1 May 2004, 10:00
        // and comes out as 31 January 2004 at midnight.
        QVERIFY(Preferences::DateLocalSet(first, name, Value(moment)));
        QCOMPARE(Preferences::DateLocalGet(first, name), Value(first.toDateTime()));

        // Without a date a dated variable would take the key of a plain one.
        QVERIFY(!Preferences::DateLocalSet(Value::emptyDate(), name, Value(1)));
        // A missing date is treated like an empty one on reading: no lookup under the plain name,
        // just the default.
        QCOMPARE(Preferences::DateLocalGet(Value(), name, Value(5)), Value(5));
    }

    void queryParameters_data() { TestServer::addBackendRows(); }
    void queryParameters()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        // The order is datemin, datemax, ownerid, custid, groupid, itemid. The group is left empty
        // on purpose, to see that an empty parameter is stored as such.
        const QueryParameters saved {
            QDate(2004, 1, 1), QDate(2004, 3, 31),          QStringLiteral("_OWNER0001"), QStringLiteral("_CUST00001"),
            QString(),         QStringLiteral("_ITEM00001")};
        QVERIFY(Preferences::SaveQueryPref(QStringLiteral("Остатки"), saved));
        // Saving under the same name again updates the row; the count that follows would be 2 if
        // it added one.
        QVERIFY(Preferences::SaveQueryPref(QStringLiteral("Остатки"), saved));
        QCOMPARE(configRows(test), qint64(1));

        QueryParameters read;
        // Filled beforehand so that the empty group must overwrite it. If reading skipped empty
        // fields, this text would survive into the next query.
        read.groupid = QStringLiteral("left over");
        QVERIFY(Preferences::ReadQueryPref(QStringLiteral("Остатки"), read));
        QCOMPARE(read.datemin, saved.datemin);
        QCOMPARE(read.datemax, saved.datemax);
        QCOMPARE(read.ownerid, saved.ownerid);
        QCOMPARE(read.custid, saved.custid);
        QCOMPARE(read.groupid, QString());
        QCOMPARE(read.itemid, saved.itemid);

        QueryParameters untouched;
        // A name that was never saved gives false, so the caller can tell it from a saved set of
        // empty parameters.
        QVERIFY(!Preferences::ReadQueryPref(QStringLiteral("Другой"), untouched));
        // An empty name is refused when saving and a name of blanks when reading, as neither can
        // serve as a key.
        QVERIFY(!Preferences::SaveQueryPref(QString(), saved));
        QVERIFY(!Preferences::ReadQueryPref(QStringLiteral("  "), untouched));
    }

    // Two layouts are saved in turn, first with split 77 and then moved with split 120. Each
    // expected rectangle therefore tells which of the two saves the placement came from, and the
    // split tells it separately.
    void windowLayout_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("closedState");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("sizable");
        QTest::addColumn<QRect>("expected");   // left, top, width, height after reopening
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<int>("expectedSplit");
        // QRect takes left before top and width before height, the reverse of setPosition and
        // setSize, so 20, 10, 400, 300 is the default TestWindow with top 10 and left 20.
        const QRect first(20, 10, 400, 300);
        const QRect moved(25, 15, 500, 350);
        perBackend([&](const QString& b, auto row) {
            QTest::newRow(qPrintable(row("normal"))) << b << 0 << false << true << moved << 0 << 120;
            QTest::newRow(qPrintable(row("maximised"))) << b << 2 << false << true << moved << 2 << 120;
            // Closing minimised stores the state only. The place and even the split stay those of
            // the first save, so 77 comes back and not 120.
            QTest::newRow(qPrintable(row("minimised keeps place"))) << b << 1 << false << true << first << 1 << 77;
            // With the normal view forced, the place of a maximised window is not stored and the
            // first one stays, but the split is: the result mixes the first rectangle with split
            // 120. The state comes back as 0.
            QTest::newRow(qPrintable(row("force normal, maximised"))) << b << 2 << true << true << first << 0 << 120;
            QTest::newRow(qPrintable(row("force normal, normal"))) << b << 0 << true << true << moved << 0 << 120;
            // The border is fixed only on reopening. The position is applied, but the size stays
            // at the 1 by 1 the window was given, and the stored state 2 is not applied.
            QTest::newRow(qPrintable(row("fixed border")))
                << b << 2 << false << false << QRect(25, 15, 1, 1) << 0 << 120;
        });
    }
    void windowLayout()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        QFETCH(int, closedState);
        QFETCH(bool, force);
        QFETCH(bool, sizable);
        QFETCH(QRect, expected);
        QFETCH(int, expectedState);
        QFETCH(int, expectedSplit);

        TestWindow window;
        window.id = QStringLiteral("SUPPLY.View.1");
        window.force = force;
        // Stores the default placement, the state to fall back on when the second save leaves the
        // placement out.
        QVERIFY(WindowPreferences::SaveWindowPref(window, 77));
        window.t = 15, window.l = 25, window.h = 350, window.w = 500, window.st = closedState;
        QVERIFY(WindowPreferences::SaveWindowPref(window, 120));
        // Both saves share one row, which is what lets parts of the first survive the second.
        QCOMPARE(configRows(test), qint64(1));

        TestWindow reopened;
        reopened.id = window.id;
        reopened.force = force;
        reopened.sizable = sizable;
        // A size that neither save used, so a restored size can be told from one that was left
        // alone.
        reopened.h = reopened.w = 1;
        int split = -1;
        QVERIFY(WindowPreferences::ReadWindowPref(reopened, &split));
        // Rebuilt in QRect's order of left, top, width, height to match the expected column.
        QCOMPARE(QRect(reopened.l, reopened.t, reopened.w, reopened.h), expected);
        QCOMPARE(reopened.st, expectedState);
        QCOMPARE(split, expectedSplit);
    }

    // Needs no backend column, as the identifiers are worked out from the strings alone. A window
    // tries its clsid and then its comment; a list tries its container's clsid in between.
    void identifiers_data()
    {
        QTest::addColumn<QString>("clsid");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::newRow("own clsid") << "grid"
                                   << "form"
                                   << "note"
                                   << "grid"
                                   << "grid";
        // A clsid of one blank counts as missing. The window passes over the container and takes
        // "note", while the list takes "form".
        QTest::newRow("container's clsid") << " "
                                           << "form"
                                           << "note"
                                           << "note"
                                           << "form";
        QTest::newRow("comment") << ""
                                 << ""
                                 << "note"
                                 << "note"
                                 << "note";
        // With nothing to go by the identifier is empty, and that is what makes the save and read
        // functions refuse.
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << ""
                              << "";
    }
    void identifiers()
    {
        QFETCH(QString, clsid);
        QFETCH(QString, container);
        QFETCH(QString, comment);
        QFETCH(QString, window);
        QFETCH(QString, list);
        QCOMPARE(WindowPreferences::identifier(clsid, comment), window);
        QCOMPARE(WindowPreferences::listIdentifier(clsid, container, comment), list);
    }

    void emptyIdentifierKeepsNothing_data() { TestServer::addBackendRows(); }
    // Without a key, all unnamed windows and variables would share one row, so every call here has
    // to refuse and leave the table empty.
    void emptyIdentifierKeepsNothing()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        TestWindow window;
        QVERIFY(!WindowPreferences::SaveWindowPref(window));
        QVERIFY(!WindowPreferences::ReadWindowPref(window));
        TestGrid grid;
        // Gives the grid a column worth saving, so the refusal can come only from the missing
        // identifier.
        grid.columns = {col(1, 50)};
        QVERIFY(!WindowPreferences::SaveListPref(grid));
        TestToolBar bar;
        QVERIFY(!WindowPreferences::SaveToolBarPref(bar));
        // Variables too: every setter refuses a name of blanks, every getter gives its default.
        const Value date(QDate(2004, 1, 31));
        for (const QString& name : {QString(), QStringLiteral("   ")}) {
            QVERIFY(!Preferences::LocalSet(name, Value(3)));
            QVERIFY(!Preferences::GlobalSet(name, Value(3)));
            QVERIFY(!Preferences::DateLocalSet(date, name, Value(3)));
            QVERIFY(!Preferences::DateGlobalSet(date, name, Value(3)));
            QCOMPARE(Preferences::LocalGet(name, Value(9)), Value(9));
            QCOMPARE(Preferences::GlobalGet(name, Value(9)), Value(9));
            QCOMPARE(Preferences::DateLocalGet(date, name, Value(9)), Value(9));
        }
        QCOMPARE(configRows(test), qint64(0));
        // The refused read did not touch the window, which still has its default top.
        QCOMPARE(window.t, 10);
    }

    void gridColumnsAndRow_data() { TestServer::addBackendRows(); }
    // Follows widths through two scale factors: they are divided by the factor on saving and
    // multiplied by the current one on reading. The current record of the grid's table is saved
    // and restored along with them.
    void gridColumnsAndRow()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        // The table object of the work area itself, so a move made by ReadListPref is visible
        // through this pointer.
        Table* customers = WorkAreas::instance().table(QStringLiteral("Customer"));
        for (const char* name : {"Альфа", "Бета", "Гамма"})
            QVERIFY(customers->append({{QStringLiteral("name"), Value(name)}}));
        QVERIFY(customers->goTo(2));
        // The factor is a text with a decimal comma and counts as 1.5, so 150 is stored as 100 and
        // 31 as 21.
        globals().aspect = QStringLiteral("1,5");

        TestGrid grid;
        // The id stays empty, so the rows are kept under the container's clsid, as the check of
        // the clsid field below confirms.
        grid.container = QStringLiteral("CUSTOMER.View.1");
        grid.alias = QStringLiteral("Customer");
        grid.columns = {col(2, 150, true, 1), col(1, 75, false, 0), col(3, 31)};
        QVERIFY(WindowPreferences::SaveListPref(grid));
        QCOMPARE(configRows(test), qint64(4));   // three columns and the row

        Table config(test.db(), QStringLiteral("CONFIG"));
        // Object kind 2 with index 1 is the row of the first column; the index follows the
        // column's number in the grid, not its display order, which is 2 here.
        QVERIFY(config.locate({{QStringLiteral("objtype"), Value(2)}, {QStringLiteral("index"), Value(1)}}));
        QCOMPARE(config.field(QStringLiteral("width")), Value(qint64(100)));   // stored unscaled
        QCOMPARE(config.field(QStringLiteral("clsid")), Value("CUSTOMER.View.1"));

        // Another scale factor gives the widths back in its own scale.
        globals().aspect = QStringLiteral("2");
        // Moves away from the saved record 2, otherwise the last check would pass without anything
        // being restored.
        QVERIFY(customers->goTo(3));
        TestGrid reopened = grid;
        // Starts from orders and widths other than the saved ones, so each value compared below
        // must have come from the table.
        reopened.columns = {col(1, 10), col(2, 10, true), col(9, 10)};
        QVERIFY(WindowPreferences::ReadListPref(reopened));
        QCOMPARE(reopened.columns[0].order, 2);
        // The stored 100 times the new factor 2, not the 150 that was on screen when it was saved.
        QCOMPARE(reopened.columns[0].width, 200);
        QCOMPARE(reopened.columns[0].searchStyle, 1);
        QVERIFY(reopened.columns[0].resizable);
        QCOMPARE(reopened.columns[1].visible, false);
        QCOMPARE(reopened.columns[1].width, 0);   // hidden: no width and no resizing
        QVERIFY(!reopened.columns[1].resizable);
        QCOMPARE(reopened.columns[2].width, 42);   // 31 / 1.5 = 20.67 → 21, × 2
        QCOMPARE(customers->recNo(), qint64(2));
    }

    void gridRowBeyondTableIgnored_data() { TestServer::addBackendRows(); }
    void gridRowBeyondTableIgnored()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        Table* customers = WorkAreas::instance().table(QStringLiteral("Customer"));
        for (const char* name : {"Альфа", "Бета", "Гамма"})
            QVERIFY(customers->append({{QStringLiteral("name"), Value(name)}}));
        TestGrid grid;
        // No columns are set, so only the record number is at stake.
        grid.id = QStringLiteral("grid");
        grid.alias = QStringLiteral("Customer");
        QVERIFY(customers->goTo(3));
        QVERIFY(WindowPreferences::SaveListPref(grid));

        // Rows are never removed; a smaller table (another data folder) has fewer.
        QVERIFY(test.db().run(QStringLiteral("DELETE FROM \"Customer\" WHERE \"_recno\" = 3")));
        // A record that still exists and is not the saved one. The saved number 3 is now past the
        // end, so the read succeeds but leaves the table here.
        QVERIFY(customers->goTo(1));
        QVERIFY(WindowPreferences::ReadListPref(grid));
        QCOMPARE(customers->recNo(), qint64(1));
    }

    void listViewAndToolBar_data() { TestServer::addBackendRows(); }
    void listViewAndToolBar()
    {
        OPEN_TEST_DATABASE(test);
        Areas areas(test);
        TestList list;
        // Neither id nor container is set, so the list is kept under its comment.
        list.note = QStringLiteral("items");
        list.headers = {{2, 120}, {1, 60}};
        QVERIFY(WindowPreferences::SaveListPref(list));
        TestList back = list;
        // One header more than was saved. The first two start at zero and must be filled; the
        // third has values of its own to lose.
        back.headers = {{0, 0}, {0, 0}, {7, 7}};
        QVERIFY(WindowPreferences::ReadListPref(back));
        QCOMPARE(back.headers[0].position, 2);
        QCOMPARE(back.headers[0].width, 120);
        QCOMPARE(back.headers[1].position, 1);
        QCOMPARE(back.headers[2].position, 7);   // no row: left as it is

        TestToolBar bar;
        bar.id = QStringLiteral("MainBar");
        bar.t = 3, bar.l = 4, bar.dock = 1, bar.docked = false, bar.visible = false;
        QVERIFY(WindowPreferences::SaveToolBarPref(bar));
        // Begins docked, visible and at 0, 0, the opposite of what was saved in every field, so no
        // check can pass on a default.
        TestToolBar restored;
        restored.id = bar.id;
        QVERIFY(WindowPreferences::ReadToolBarPref(restored));
        QCOMPARE(restored.t, 3);
        QCOMPARE(restored.l, 4);
        QCOMPARE(restored.dock, 1);
        QCOMPARE(restored.docked, false);
        QCOMPARE(restored.visible, false);
        // The list's rows (kind 3) and the tool bar's (kind 6) do not meet.
        QCOMPARE(configRows(test), qint64(3));
    }
};

// Supplies main() with a QCoreApplication only, so the tests run without a display. The moc file
// is included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
