// The invoice document: starting prices and price questions of the data entry, offered
// remainders, the remainder check of the line save, quantities given back on delete,
// reserves never offered, and the number check repeated under the save's locks.
#include "tst_supplyfixture.h"

#include "documents/errors.h"
#include "documents/traderules.h"
#include "engine/tempcursor.h"
#include "trade/datainvin.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Each test opens a fresh database with one item in two batches, fills an invoice through a
// scripted data entry window, saves or deletes it, and compares the batch's remainder, the texts
// shown and the stored rows. The steps depend on order: prepareFolder before this macro, an
// invoice created before the entry, and the entry before the save. The fixture and the invoice are
// members that every test shares and cleanup() drops. The macro expands in the test's own body, so
// a skip or a failed check leaves the test itself, and the do block keeps its backend variable
// local.
#define OPEN_BACKEND()                                                                                                 \
    do {                                                                                                               \
        QFETCH(QString, backend);                                                                                      \
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                          \
        QVERIFY(openBackend());                                                                                        \
        QVERIFY(invoice);                                                                                              \
    } while (false)

// An invoice whose lock first lets another workstation store the same number.
class RacedInvoice : public Invoice {
public:
    // Called at the start of every Lock() while it is set; an empty function leaves the plain
    // invoice behaviour.
    std::function<void()> beforeLock;
    QString owner;   // when set, the owner a new invoice gets, with that owner's next number
    // The owner goes into the record before the number is asked for, because the number is drawn
    // from that record. With no owner set, the base defaults stand.
    bool Default() override
    {
        if (!Invoice::Default())
            return false;
        if (!owner.isEmpty()) {
            setField(QStringLiteral("ownerid"), Value(owner));
            setField(QStringLiteral("number"),
                     Value(TradeRules::forWorkAreas()->GetNewDocumentNumber(QStringLiteral("Invoice"), record())));
        }
        return true;
    }
    bool Lock() override
    {
        // The rival row has to be stored before the base class locks, so that the number check
        // made under the lock already finds it.
        if (beforeLock)
            beforeLock();
        return Invoice::Lock();
    }
};

class TstInvoice : public QObject {
    Q_OBJECT

    std::unique_ptr<TradeFixture> fx;
    // Owned by this class and deleted in cleanup(), not by the fixture.
    RacedInvoice* invoice = nullptr;
    // Handed to the fixture's open(), so it has an effect only when set before OPEN_BACKEND().
    // cleanup() empties it, which keeps one test's folder set-up out of the next.
    std::function<void(const QString&)> prepareFolder;

    // Reads the backend from the current data row, so it can be called only from a test that has
    // such a column. On failure the reason is printed as a warning, because the caller sees only
    // false.
    bool openBackend()
    {
        QFETCH(QString, backend);
        fx = std::make_unique<TradeFixture>();
        if (const QString error = fx->open(backend, prepareFolder); !error.isEmpty()) {
            fx.reset();
            qWarning("%s", qPrintable(error));
            return false;
        }
        fx->addPart(QStringLiteral("G1"), QStringLiteral("Метизы"));
        // The prices are chosen around the batch's cost of 110 + 10 = 120: Price2 at 100 lies
        // below it, Price1 at 150 above it, and the minimum of 90 below both cost and purchase
        // price. One price of 80 therefore breaks all three limits.
        fx->addItem(QStringLiteral("G"), QStringLiteral("Гвозди"),
                    {{"Price1", Value(units(150))}, {"Price2", Value(units(100))}, {"Minprice", Value(units(90))}});
        // Batch 1: 5 left of 8, bought at 110 with 10 of delivery; batch 2 of a reserve.
        addSupply(QStringLiteral("_SUP1"), 2, 1, 8, 5);
        // This batch has a full remainder of 9, so only the type of its document can keep it out
        // of the offer.
        addSupply(QStringLiteral("_SUP2"), 4, 2, 9, 9);
        invoice = BaseClass::make<RacedInvoice>();
        return invoice != nullptr;
    }

    // Stores a header and one line tied by docid. The document type sits in the header alone,
    // while batch, remainder and prices sit in the line. Amounts and prices pass through units();
    // the batch number is stored as it is.
    void addSupply(const QString& docid, int doctype, qint64 batch, qint64 amount, qint64 remainder)
    {
        Table header(fx->db(), QStringLiteral("Supply"));
        QVERIFY(header.append(
            {{"docid", Value(docid)}, {"doctype", Value(doctype)}, {"date", Value(QDate::currentDate())}}));
        Table lines(fx->db(), QStringLiteral("SupData"));
        QVERIFY(lines.append({{"docid", Value(docid)},
                              {"itemid", Value(QStringLiteral("G"))},
                              {"batch", Value(batch)},
                              {"amount", Value(units(amount))},
                              {"remainder", Value(units(remainder))},
                              {"price", Value(units(110))},
                              {"ship", Value(units(10))}}));
    }

    // Leaves an unsaved invoice without lines. The owner OWN and the number 7 are fixed because
    // numberRepeatedUnderLock() stores a rival with the same pair.
    void createInvoice(int pricetype = 1)
    {
        QVERIFY(invoice->Create());
        invoice->setField("ownerid", Value(QStringLiteral("OWN")));
        invoice->setField("name", Value(QStringLiteral("Покупатель")));
        invoice->setField("number", Value(7));
        invoice->setField("pricetype", Value(pricetype));
    }

    // Runs the data entry with one edit of the batch's row.
    void enter(const std::function<void(DataInvIn&, qint64 row)>& edit, qint64 batch = 1)
    {
        // The function set here stands in for the user at the window and runs inside GetData(). It
        // refers to this call's edit and batch, so it must be taken out again before the method
        // returns. A batch that is not offered arrives as row 0.
        DataInvIn::setWindow([&](DataInvIn& entry) { edit(entry, entry.rowOfBatch(batch)); });
        invoice->GetData();
        DataInvIn::setWindow({});
        invoice->changes = true;
    }

    // Reads the stored value with its own query, past any cursor the document holds. A failed
    // query or a missing batch gives -1, which no test expects, so it can't pass for a batch that
    // is sold out at zero.
    Currency remainderOf(qint64 batch)
    {
        auto query = fx->db().run(QStringLiteral("SELECT remainder FROM \"SupData\" WHERE batch = %1").arg(batch));
        return query && query->next() ? Currency::fromRaw(query->value(0).toLongLong()) : Currency::fromInt(-1);
    }

private Q_SLOTS:
    // Qt Test runs this after every data row, also after a failed or skipped one, so the invoice
    // may still be null. The invoice goes before the fixture, whose database it works on.
    void cleanup()
    {
        delete invoice;
        invoice = nullptr;
        fx.reset();
        prepareFolder = {};
    }

    void newInvoiceDefaults_data() { TestServer::addBackendRows(); }
    // Calls Create() directly, since createInvoice() would overwrite the price type under test.
    void newInvoiceDefaults()
    {
        OPEN_BACKEND();
        QVERIFY(invoice->Create());
        QCOMPARE(invoice->field("doctype").toInt(), 1);
        QCOMPARE(invoice->field("cashtype").toInt(), 1);
        QCOMPARE(invoice->field("pricetype").toInt(), 1);
    }

    // Rows that cannot be read open no window: the user is told why, with the window's
    // caption, and the failure is written to ERROR.LOG.
    void failedPreparationIsTold_data() { TestServer::addBackendRows(); }
    void failedPreparationIsTold()
    {
        OPEN_BACKEND();
        createInvoice();
        // The table goes only after the invoice has been created, so the first thing to miss it is
        // the preparation of the entry's rows.
        QVERIFY(fx->db().run(QStringLiteral("DROP TABLE \"Part\"")));
        QTemporaryDir logFolder;
        const QString previous = QDir::currentPath();
        // The log is expected in the current folder, so the test moves to a temporary one to read
        // a log of its own.
        QVERIFY(QDir::setCurrent(logFolder.path()));
        bool opened = false;
        DataInvIn::setWindow([&](DataInvIn&) { opened = true; });
        invoice->GetData();
        DataInvIn::setWindow({});
        // The old folder is restored before the checks below: a failed check returns at once and
        // would leave later tests in a folder that is deleted with logFolder.
        QDir::setCurrent(previous);
        QVERIFY(!opened);
        QVERIFY(!fx->ui.messages().isEmpty());
        const ScriptedInterface::Message told = fx->ui.messages().last();
        QVERIFY2(told.text.startsWith(QStringLiteral("Данные для ввода не подготовлены: ")), qPrintable(told.text));
        QCOMPARE(told.code, MessageIcon::Stop);
        // The caption comes from a second entry object over the same invoice, so the test doesn't
        // repeat its wording.
        QCOMPARE(told.title, DataInvIn(*invoice).caption());
        QFile log(logFolder.filePath(QStringLiteral("ERROR.LOG")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("DataInvIn"));
    }

    void startingPriceAndOffer_data() { TestServer::addBackendRows(); }
    // With price type 2 the item's price is 100, but the batch cost 110 + 10 = 120, and the row is
    // expected to start at 120.
    void startingPriceAndOffer()
    {
        OPEN_BACKEND();
        createInvoice(2);
        enter([](DataInvIn& entry, qint64 row) {
            QVERIFY(row > 0);
            QCOMPARE(entry.rows()->count(), 1);   // the reserve's batch 2 is never offered
            QCOMPARE(entry.rowOfBatch(2), 0);
            // field() reads the row the cursor stands on, so the cursor must be moved to the
            // batch's row first.
            QVERIFY(entry.rows()->goTo(row));
            QCOMPARE(entry.rows()->field("price").toCurrency(), units(120));
            QCOMPARE(entry.rows()->field("remainder").toCurrency(), units(5));
        });
    }

    void priceQuestions_data()
    {
        // Each list holds the answers in the order the questions come, 1 for OK and 2 for cancel.
        // Only SQLite rows are added, so this test needs no server.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all OK") << "sqlite" << QList<int> {1, 1, 1} << true;
        QTest::newRow("cancel at minimum") << "sqlite" << QList<int> {2} << false;
        QTest::newRow("cancel at cost") << "sqlite" << QList<int> {1, 2} << false;
        QTest::newRow("cancel at purchase") << "sqlite" << QList<int> {1, 1, 2} << false;
    }
    void priceQuestions()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, accepted);
        OPEN_BACKEND();
        createInvoice(2);
        // The answers are queued before the entry runs, because setPrice() asks its questions
        // while it is working.
        for (int answer : answers)
            fx->ui.answer(answer);
        enter([&](DataInvIn& entry, qint64 row) {
            // A price of 80 is below the minimum 90, the cost 120 and the purchase price 110, and
            // is asked about in that order. One cancel refuses it, and the row keeps its starting
            // 120.
            QCOMPARE(entry.setPrice(row, units(80)), accepted);
            QVERIFY(entry.rows()->goTo(row));
            QCOMPARE(entry.rows()->field("price").toCurrency(), accepted ? units(80) : units(120));
        });
        const QStringList expected {QStringLiteral("Цена ниже минимальной цены 90,00"),
                                    QStringLiteral("Цена ниже себестоимости 120,00"),
                                    QStringLiteral("Цена ниже закупа 110,00")};
        // Equal counts prove that a cancel ends the questions: answers 1 and 2 must give two
        // messages, with none about the purchase price.
        QCOMPARE(fx->ui.messages().size(), answers.size());
        for (int i = 0; i < answers.size(); ++i) {
            QCOMPARE(fx->ui.messages().at(i).text, expected.at(i));
            QCOMPARE(fx->ui.messages().at(i).code, 64 + 1 + 256);
        }
    }

    void saveTakesFromBatchAndOffersHeldAgain_data() { TestServer::addBackendRows(); }
    // The batch goes from 5 to 2 when 3 are saved. Reopened, the entry must offer 2 + 3 = 5,
    // because the invoice's own 3 count as available to it, and so 6 is refused. The delete then
    // brings the stored remainder from 2 back to 5.
    void saveTakesFromBatchAndOffersHeldAgain()
    {
        OPEN_BACKEND();
        createInvoice();
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(3))); });
        QVERIFY(invoice->Save());
        QCOMPARE(remainderOf(1), units(2));
        enter([](DataInvIn& entry, qint64 row) {
            QVERIFY(entry.rows()->goTo(row));
            QCOMPARE(entry.rows()->field("remainder").toCurrency(), units(5));
            QVERIFY(!entry.setAmount(row, units(6)));
        });
        QCOMPARE(fx->ui.messages().last().text, QStringLiteral("Количество больше остатка 5"));
        // Deleting gives the quantity back.
        fx->ui.answer(UserInterface::Yes);
        QVERIFY(invoice->Delete());
        QCOMPARE(remainderOf(1), units(5));
    }

    void lineAboveRemainderRefused_data() { TestServer::addBackendRows(); }
    void lineAboveRemainderRefused()
    {
        OPEN_BACKEND();
        createInvoice();
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(5))); });
        // The window offered 5; the line is raised past it behind its back.
        TempCursor* working = invoice->data()->cursor();
        // setAmount() would refuse 6, so the line is changed in the invoice's working cursor. That
        // leaves the check at save as the only one that can catch it.
        working->goTop();
        QVERIFY(working->replace("amount", Value(units(6))));
        QVERIFY(!invoice->Save());
        QVERIFY(fx->windows.errorTexts.last().contains(
            QStringLiteral("Остаток товара \"Гвозди\" составляет 5 из необходимых 6")));
        // A refused save must leave no trace: the batch keeps its 5 and no invoice header is
        // stored.
        QCOMPARE(remainderOf(1), units(5));
        QCOMPARE(WorkAreas::instance().table("INVOICE")->count(), 0);
        // The cursor is placed again because the failed save may have moved it. Taking exactly the
        // remainder is allowed and leaves 5 - 5 = 0.
        working->goTop();
        QVERIFY(working->replace("amount", Value(units(5))));
        QVERIFY(invoice->Save());
        QCOMPARE(remainderOf(1), Currency());
    }

    // A full disk while the batch gives its quantity is said as a full disk, not as a
    // lock that might pass; nothing is taken, and once there is room the save goes through.
    void fullDiskWhileTakingFromBatch_data()
    {
        // SQLite only, since the test relies on its page limit and on a temporary trigger.
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void fullDiskWhileTakingFromBatch()
    {
        OPEN_BACKEND();
        createInvoice();
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(3))); });
        Database& db = fx->db();
        // The table must exist before the page count is read, or creating it would use up the
        // little room the limit leaves.
        QVERIFY(db.run("CREATE TABLE filler (x BLOB)"));
        // The batch's own update then needs new pages: SQLite's real SQLITE_FULL, raised by it.
        QVERIFY2(db.run("CREATE TEMP TRIGGER grow AFTER UPDATE OF remainder ON main.SupData "
                        "BEGIN INSERT INTO filler VALUES (zeroblob(200000)); END"),
                 qPrintable(db.lastErrorDetail()));
        const qint64 pages = db.scalar(Sql::format("PRAGMA page_count", {})).value_or(0);
        // Two spare pages leave room for small writes, but not for the trigger's 200000 bytes,
        // which need about 49 pages of 4096 bytes. The update of the remainder is therefore the
        // step that fails.
        QVERIFY(db.run(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2)));
        QVERIFY(!invoice->Save());
        const QString said = fx->windows.errorTexts.join('\n');
        QVERIFY2(said.contains(QStringLiteral("Нет места на диске")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Нет возможности заблокировать")), qPrintable(said));
        QCOMPARE(remainderOf(1), units(5));
        QCOMPARE(WorkAreas::instance().table("INVOICE")->count(), 0);

        // The trigger goes first, or each later change of a remainder would still add its large
        // row. The same invoice is then saved without a new entry, which shows that the failed
        // save kept its lines.
        QVERIFY(db.run("DROP TRIGGER temp.grow"));
        QVERIFY(db.run("PRAGMA max_page_count = 1073741823"));
        QVERIFY(invoice->Save());
        QCOMPARE(remainderOf(1), units(2));
    }

    // A lock file that cannot be opened refuses every lock: the save names the file
    // instead of asking to try later, and goes through once the file is put right.
    void saveWithABrokenLockFile_data() { fullDiskWhileTakingFromBatch_data(); }
    void saveWithABrokenLockFile()
    {
        QString lockFile;
        // The fixture calls this while opening, before any lock is taken. It also hands the path
        // back through lockFile, which the checks below need.
        prepareFolder = [&lockFile](const QString& folder) {
            lockFile = QDir(folder).filePath(QStringLiteral("BASE.lck"));
            QDir().mkdir(lockFile);   // a folder in its place refuses even root
        };
        OPEN_BACKEND();
        createInvoice();
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(3))); });
        QVERIFY(!invoice->Save());
        // This failure is read from the interface's messages, not from the error window that the
        // refused lines and numbers use.
        QVERIFY(!fx->ui.messages().isEmpty());
        const auto said = fx->ui.messages().last();
        QCOMPARE(said.code, 16);
        QVERIFY2(said.text.contains(QStringLiteral("Файл блокировок"))
                     && said.text.contains(QDir::toNativeSeparators(lockFile)),
                 qPrintable(said.text));
        QCOMPARE(remainderOf(1), units(5));
        // rmdir() works because the folder in the lock file's place is empty. With it gone, the
        // same invoice can be saved unchanged, taking 3 of 5.
        QVERIFY(QDir().rmdir(lockFile));
        QVERIFY(invoice->Save());
        QCOMPARE(remainderOf(1), units(2));
    }

    void numberRepeatedUnderLock_data() { TestServer::addBackendRows(); }
    void numberRepeatedUnderLock()
    {
        OPEN_BACKEND();
        createInvoice();
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(1))); });
        // The rival has the same owner, number and date as the invoice. It appears only once the
        // save has begun, so a check made before the lock would miss it.
        invoice->beforeLock = [this] {
            Table other(fx->db(), QStringLiteral("Invoice"));
            QVERIFY(other.append({{"docid", Value(QStringLiteral("_OTHER"))},
                                  {"ownerid", Value(QStringLiteral("OWN"))},
                                  {"number", Value(7)},
                                  {"date", Value(QDate::currentDate())}}));
        };
        // The 7 was set by createInvoice(), not proposed by the document, so the save must refuse
        // it and not swap in another number.
        QVERIFY(!invoice->Save());
        QVERIFY(fx->windows.errorTexts.last().contains(Invoice::repeatedNumberText()));
        QCOMPARE(remainderOf(1), units(5));
    }

    // Two clerks begin invoices at the same moment and are offered the same number: the
    // one who saves second gets the next number, drawn under the lock, not a refusal for a
    // number neither typed. A failed save gives the proposed number back.
    void proposedNumberDrawnAgainAtSave_data() { TestServer::addBackendRows(); }
    void proposedNumberDrawnAgainAtSave()
    {
        OPEN_BACKEND();
        // Must be set before Create(), where Default() reads it and draws the number. With no
        // invoices stored yet, that number is 1.
        invoice->owner = QStringLiteral("OWN");
        QVERIFY(invoice->Create());
        QCOMPARE(invoice->field("number").toInt(), 1);
        invoice->setField("name", Value(QStringLiteral("Покупатель")));
        enter([](DataInvIn& entry, qint64 row) { QVERIFY(entry.setAmount(row, units(1))); });
        // The rival takes the proposed number 1 during the save. The hook then empties itself, so
        // the row is added only once even if the lock is asked for again.
        invoice->beforeLock = [this] {
            Table other(fx->db(), QStringLiteral("Invoice"));
            QVERIFY(other.append({{"docid", Value(QStringLiteral("_OTHER"))},
                                  {"ownerid", Value(QStringLiteral("OWN"))},
                                  {"number", Value(1)},
                                  {"date", Value(QDate::currentDate())}}));
            invoice->beforeLock = {};
        };
        QVERIFY(invoice->Save());
        // With 1 taken, the number drawn again is 2, and the save goes on to take its one unit: 5
        // - 1 = 4.
        QCOMPARE(invoice->field("number").toInt(), 2);
        QCOMPARE(remainderOf(1), units(4));
    }
};

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstInvoice)
#include "tst_invoice.moc"
