// The table of extra operation codes: reading INI values, the [Events] section of either
// settings file, and Add / Remove / GetEvent with their blank row.
#include "app/events.h"
#include "core/globals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Load is fed settings files written into a temporary folder, while the table calls work on an
// Events object filled by Add. The folder belongs to the test object and is kept from one test to
// the next, so a test that reads a file writes it anew first. Data rows carry the value and what
// is expected of it, and the function of the same name without _data runs once for each row.
class TestEvents : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The bytes are written as given, so text in a section has the encoding of this source. The
    // QFile is local and closes on return, which puts the contents on disk before Load reads them.
    void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private Q_SLOTS:
    void init()
    {
        resetGlobals();
        // The folder is stored with its final slash, while localini is the full name of one file.
        globals().tables = m_dir.path() + QLatin1Char('/');
        globals().localini = m_dir.filePath("Config.INI");
    }

    void parseEntry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("asks");
        QTest::newRow("three fields") << "Print(1);Печать;YES" << true << "Print(1)"
                                      << "Печать" << true;
        // A run of separators counts as one: "Print;;;Печать;;on" still gives three fields, with
        // "on" as the flag.
        QTest::newRow("runs of separators") << "Print;;;Печать;;on" << true << "Print"
                                            << "Печать" << true;
        QTest::newRow("flag true in small letters") << "List;Список;true" << true << "List"
                                                    << "Список" << true;
        QTest::newRow("flag no") << "List;Список;NO" << true << "List"
                                 << "Список" << false;
        // The start of the flag is enough: "Yesterday" begins with "yes" and therefore reads as
        // true.
        QTest::newRow("flag prefix") << "List;Список;Yesterday" << true << "List"
                                     << "Список" << true;
        QTest::newRow("method only") << "Open" << true << "Open"
                                     << "" << false;
        QTest::newRow("empty") << "" << false << ""
                               << "" << false;
        // A method of spaces alone rejects the whole value, although a description follows it.
        QTest::newRow("blank method") << "  ;Описание" << false << ""
                                      << "" << false;
    }

    void parseEntry()
    {
        QFETCH(QString, value);
        QFETCH(bool, read);
        QFETCH(QString, method);
        QFETCH(QString, description);
        QFETCH(bool, asks);
        const std::optional<Events::Row> row = Events::parseEntry(40, value);
        QCOMPARE(row.has_value(), read);
        // For a rejected value there is no row to look into; the other columns of that data row
        // are only fillers.
        if (!row)
            return;
        QCOMPARE(row->method, method);
        QCOMPARE(row->description, description);
        QCOMPARE(row->alwaysAsks, asks);
    }

    void loadFromEitherFile_data()
    {
        QTest::addColumn<bool>("local");
        QTest::newRow("global BASE.INF") << false;
        QTest::newRow("local Config.INI") << true;
    }

    void loadFromEitherFile()
    {
        QFETCH(bool, local);
        // Of the five entries two become rows. "name" is not a number, 0 is not accepted as a code
        // and 41 has no value, so 40 and 42 remain, in file order.
        const QByteArray section = "[Events]\r\n40=Print(1);Печать;YES\r\nname=Open;Открыть\r\n0=Open\r\n"
                                   "41=\r\n42=List;Список\r\n";
        writeFile(local ? "Config.INI" : "BASE.INF", section);
        // The file that is not chosen gets a valid entry of its own; were it read too, code 99
        // would show up in the table.
        writeFile(local ? "BASE.INF" : "Config.INI", "[Events]\r\n99=Other\r\n");
        Events events;
        events.localevents = local;
        events.Load();
        QCOMPARE(events.rows().size(), 2);
        QCOMPARE(events.rows().at(0), (Events::Row {40, "Print(1)", "Печать", true}));
        // Entry 42 has two fields, and the missing flag reads as false.
        QCOMPARE(events.rows().at(1), (Events::Row {42, "List", "Список", false}));
        // Loading again replaces the whole table.
        events.Add(Value(43), Value("Find"));
        events.Load();
        QCOMPARE(events.rows().size(), 2);
    }

    void withoutDataFolderTheTableIsBlank()
    {
        globals().tables = QStringLiteral("/nonexistent/");
        Events events;
        events.Load();
        // A table with nothing loaded holds one default row instead of being empty, so code that
        // takes the first row still finds one.
        QCOMPARE(events.rows(), QList<Events::Row> {Events::Row {}});
    }

    void addRemoveGet()
    {
        Events events;
        // Three refusals: code 0, a code given as text even though it reads as 40, and an empty
        // method.
        QVERIFY(!events.Add(Value(0), Value("Open")));
        QVERIFY(!events.Add(Value("40"), Value("Open")));
        QVERIFY(!events.Add(Value(40), Value("")));
        // A description that is not text is dropped, not converted: 5 is stored as an empty
        // string.
        QVERIFY(events.Add(Value(40), Value("Open"), Value(5), Value(true)));
        QCOMPARE(events.rows().size(), 1);
        QCOMPARE(events.rows().first(), (Events::Row {40, "Open", "", true}));
        // A code can be used once; the second Add is refused and the first row keeps its method.
        QVERIFY(!events.Add(Value(40), Value("Other")));
        QCOMPARE(events.rows().first().method, QString("Open"));
        QVERIFY(events.Add(Value(41), Value("Print"), Value("Печать")));

        QString method = "untouched", description = "untouched";
        bool asks = false;
        // A failed lookup leaves the caller's variables as they were, so the result has to be
        // checked before they are used.
        QVERIFY(!events.GetEvent(Value(99), method, description, asks));
        QCOMPARE(method, QString("untouched"));
        QVERIFY(events.GetEvent(Value(41), method, description, asks));
        QCOMPARE(method, QString("Print"));
        QCOMPARE(description, QString("Печать"));

        // A text removes the first row whose method the text begins with.
        events.Remove(Value("PRINT(2)"));
        QCOMPARE(events.rows().size(), 1);
        events.Remove(Value(40));
        // Removing the last row by its code brings the blank row back.
        QCOMPARE(events.rows(), QList<Events::Row> {Events::Row {}});
        QVERIFY(!events.GetEvent(Value(40), method, description, asks));
    }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
