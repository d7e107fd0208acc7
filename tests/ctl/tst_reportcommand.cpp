// `ambarctl report` on the demo firm of both backends: the three reports' rows with the
// header first and the total last, the balances the trade rules give, the start date of
// the stock balances without effect, and the arguments it refuses.
#include "support/testserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// lines() drops empty parts, so the newline that ends the output adds no line and last() is the
// total row.
struct Result {
    int code = -1;
    QString out;
    QString err;
    QStringList lines() const { return out.split(QChar('\n'), Qt::SkipEmptyParts); }
};

// A start failure, a timeout or a crash returns the untouched result with `code` -1 and empty
// texts.
Result ambarctl(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"), arguments);
    Result result;
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = tool.exitCode();
    result.out = QString::fromUtf8(tool.readAllStandardOutput());
    result.err = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

// A number as eval prints it (decimal comma) or as the report prints it (point).
double number(const QString& text) { return QString(text).replace(QChar(','), QChar('.')).trimmed().toDouble(); }

// Holds the name of one server schema and drops that schema when the object goes out of scope. A
// failing check returns from the slot early, and the destructor still runs then.
class ServerSchema {
public:
    ServerSchema() : m_schema(TestServer::uniqueSchema(QStringLiteral("rep"))) {}
    ~ServerSchema() { TestServer::dropSchema(m_schema); }
    QStringList arguments() const { return TestServer::initArguments(m_schema); }

private:
    QString m_schema;
};

}   // namespace

class TestReportCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Gives only the trimmed standard output, without the exit code. A process that crashed or
    // timed out gives an empty string.
    static QString eval(const QString& folder, const QStringList& more)
    {
        const Result r = ambarctl(QStringList {"eval", "--data", folder} + more);
        return r.out.trimmed();
    }

private Q_SLOTS:
    void theDemoFirmsReports_data() { TestServer::addBackendRows(); }
    void theDemoFirmsReports()
    {
        QFETCH(QString, backend);
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);
        // Filled only for PostgreSQL. It is declared at slot level because every later command
        // still reads from the schema; only init is given the server arguments, the others name
        // just the folder.
        std::optional<ServerSchema> schema;
        if (backend == QLatin1String("postgres"))
            schema.emplace();
        const QString folder = m_dir.filePath(backend);
        const Result made =
            ambarctl(QStringList {"init", "--demo", folder} + (schema ? schema->arguments() : QStringList()));
        QVERIFY2(made.code == 0, qPrintable(made.err));
        // Taken from Invoice and InvData, not from the lists of customers and goods, so that the
        // chosen customer and item have at least one document behind them.
        const QString customer = eval(folder, {"--alias", "Invoice", "ALLTRIM(custid)"});
        const QString item = eval(folder, {"--alias", "InvData", "ALLTRIM(itemid)"});
        QVERIFY(!customer.isEmpty() && !item.isEmpty());

        Result card = ambarctl({"report", folder, "CustCard", "--customer", customer});
        QVERIFY2(card.code == 0, qPrintable(card.err));
        QStringList lines = card.lines();
        // The exact header also fixes the positions used below: docname is column 2 and saldo is
        // column 7, counted from 0.
        QCOMPARE(lines.first(),
                 QStringLiteral("date\tnumber\tdocname\ttypeofdoc\ttypeofcash\tincome\toutgo\tsaldo\tnote"));
        // More than 3 means at least four lines: header, opening balance, one document and total.
        // Index 2 below is then a document row.
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.at(1).split(QChar('\t')).at(2), QStringLiteral("Начальное сальдо"));
        QStringList total = lines.last().split(QChar('\t'));
        QCOMPARE(total.at(2), QStringLiteral("ВСЕГО"));
        // Works out the same balance by another way, through the expression function, with a date
        // late enough to take in every document.
        const QString balance =
            eval(folder, {QStringLiteral("GetCustomerBalance(\"%1\", DATE(9999,12,31))").arg(customer)});
        QCOMPARE(number(total.at(7)), number(balance));
        // A document row: ISO date, a number, a point in amounts.
        const QStringList first = lines.at(2).split(QChar('\t'));
        QVERIFY2(QDate::fromString(first.at(0), Qt::ISODate).isValid(), qPrintable(lines.at(2)));
        QVERIFY2(first.at(1).toInt() > 0, qPrintable(lines.at(2)));
        // Tabs separate the columns here, so a comma between two digits could only be a decimal
        // comma.
        QVERIFY2(!card.out.contains(QRegularExpression("\\d,\\d")), qPrintable(card.out));

        Result items = ambarctl({"report", folder, "ItemCard", "--item", item, "--csv"});
        QVERIFY2(items.code == 0, qPrintable(items.err));
        lines = items.lines();
        QCOMPARE(lines.first(),
                 QStringLiteral("date,number,docname,typeofdoc,name,price,income,incomesum,outgo,outgosum,saldo"));
        // With --csv a comma separates the columns, and a plain split is enough as long as no text
        // in the total row holds one. The balance is the last column.
        total = lines.last().split(QChar(','));
        QCOMPARE(total.at(2), QStringLiteral("ВСЕГО"));
        QCOMPARE(number(total.last()),
                 number(eval(folder, {QStringLiteral("GetItemBalance(\"%1\", DATE(9999,12,31))").arg(item)})));

        const Result lefts = ambarctl({"report", folder, "Lefts"});
        QVERIFY2(lefts.code == 0, qPrintable(lefts.err));
        lines = lefts.lines();
        QCOMPARE(lines.first(),
                 QStringLiteral("groupname\tname\tunit\tpacking\tbatchprice\tremainder\tsumma\tsupplydate"));
        double sum = 0;
        // Starts after the header and stops before the total: with 5 lines, i runs from 1 to 3.
        // Column 6 is summa, column 5 is remainder.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            sum += number(lines.at(i).split(QChar('\t')).at(6));
            // The demo firm sells no more than a batch brought.
            QVERIFY2(number(lines.at(i).split(QChar('\t')).at(5)) >= 0, qPrintable(lines.at(i)));
        }
        total = lines.last().split(QChar('\t'));
        QCOMPARE(total.at(1), QStringLiteral("ВСЕГО"));
        // Half of a hundredth absorbs the rounding of adding doubles, while a difference of 0.01
        // still fails.
        QVERIFY2(qAbs(number(total.at(6)) - sum) < 0.005, qPrintable(lines.last()));
        // What is in stock does not depend on where the period starts.
        const Result started = ambarctl({"report", folder, "Lefts", "--from", "2024-06-01"});
        QCOMPARE(started.out, lefts.out);
    }

    // Exit code 2 stands for a command line that is refused, 1 for a correct one whose folder
    // cannot be used.
    void whatItRefuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown report") << QStringList {"report", "/tmp", "Sales"} << 2 << "Sales";
        QTest::newRow("bad date") << QStringList {"report", "/tmp", "Lefts", "--to", "31.12.2024"} << 2 << "31.12.2024";
        QTest::newRow("unknown option") << QStringList {"report", "/tmp", "Lefts", "--colour", "red"} << 2
                                        << "--colour";
        QTest::newRow("no folder") << QStringList {"report", "/nonexistent", "Lefts"} << 1 << "/nonexistent";
    }
    void whatItRefuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, error);
        const Result r = ambarctl(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
    }

    void aCardWithoutItsChoiceSaysSo()
    {
        // A folder of its own, since the other test names its folders after the backends.
        const QString folder = m_dir.filePath(QStringLiteral("plain"));
        QCOMPARE(ambarctl({"init", "--demo", folder}).code, 0);
        const Result r = ambarctl({"report", folder, "CustCard"});
        QCOMPARE(r.code, 1);
        // The two streams are joined because the test does not settle which of them carries the
        // message.
        QVERIFY2((r.out + r.err).contains(QStringLiteral("Клиент не выбран")), qPrintable(r.out + r.err));
    }
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
