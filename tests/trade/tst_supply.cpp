// The supply document: batches drawn on save, re-saves after sales, deletions and
// re-saves refused while goods of a batch are sold, the save checks and the data entry.
#include "tst_supplyfixture.h"

#include "documents/errors.h"
#include "engine/tempcursor.h"
#include "trade/datasupin.h"
#include "trade/supply.h"
#include "trade/supplydata.h"

#include <QDate>

// Has to be a macro: QVERIFY and a skip return from the function they stand in, and here that must
// be the test itself. The do-while keeps the fetched backend in its own scope, so it cannot clash
// with names in the test.
#define OPEN_BACKEND()                                                                                                 \
    do {                                                                                                               \
        QFETCH(QString, backend);                                                                                      \
        SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                          \
        QVERIFY(openBackend());                                                                                        \
        QVERIFY(supply);                                                                                               \
    } while (false)

// Each row gets a fresh fixture and supply. A typical test saves a supply, sells from a batch,
// loads the supply again, changes its lines and then compares the batches. Nothing is shared
// between rows except the static entry window, which each test that sets it must clear again.
class TstSupply : public QObject {
    Q_OBJECT

    struct Line {
        QString itemid;
        // Amount and price are whole numbers here; units() turns them into Currency when the lines
        // are written.
        qint64 amount;
        qint64 price;
        // Zero means that the line has no batch yet and draws a number on save. A re-saved line
        // names its batch to keep it.
        qint64 batch = 0;
    };

    // Owns the database, while the supply below is a raw pointer made after it; cleanup()
    // therefore deletes the supply first.
    std::unique_ptr<TradeFixture> fx;
    Supply* supply = nullptr;

    // Opens the backend of the current row and stocks one group with four goods. "Анкеры" is added
    // last but sorts first by name, which the test of a new item sorting first depends on. On
    // failure the fixture is dropped and the supply stays null.
    bool openBackend()
    {
        QFETCH(QString, backend);
        fx = std::make_unique<TradeFixture>();
        if (const QString error = fx->open(backend); !error.isEmpty()) {
            fx.reset();
            // The caller sees only false, so the reason is written to the test log here.
            qWarning("%s", qPrintable(error));
            return false;
        }
        fx->addPart(QStringLiteral("G1"), QStringLiteral("Метизы"));
        fx->addItem(QStringLiteral("B"), QStringLiteral("Болты"));
        fx->addItem(QStringLiteral("G"), QStringLiteral("Гвозди"));
        fx->addItem(QStringLiteral("S"), QStringLiteral("Шурупы"));
        fx->addItem(QStringLiteral("A"), QStringLiteral("Анкеры"));
        supply = BaseClass::make<Supply>();
        return supply != nullptr;
    }

    // Replaces all lines of the working cursor and brings the header total in line with them. A
    // QVERIFY that fails in here returns from this helper only; the calling test goes on but is
    // already marked as failed.
    void setLines(const QList<Line>& lines)
    {
        TempCursor* working = supply->data()->cursor();
        QVERIFY(working->zap());
        Currency total;
        for (const Line& line : lines) {
            // For example, 10 pieces at a price of 2 give a summa of 20, which is then added to
            // the total.
            const Currency summa = units(line.amount) * units(line.price);
            QVERIFY(working->append({{"itemid", Value(line.itemid)},
                                     {"amount", Value(units(line.amount))},
                                     {"price", Value(units(line.price))},
                                     {"summa", Value(summa)},
                                     {"batch", Value(line.batch)}}));
            total += summa;
        }
        supply->setField(QStringLiteral("total"), Value(total));
        // The lines were written straight into the cursor, so the supply is marked as changed by
        // hand.
        supply->changes = true;
    }

    // Fills what the save checks ask for: a supplier name and, through the lines, a total. The
    // owner is the same "OWN" that sell() writes on its invoices. The outcome of Save() is handed
    // back for the test to judge.
    bool saveNew(const QList<Line>& lines)
    {
        supply->Create();
        supply->setField(QStringLiteral("ownerid"), Value(QStringLiteral("OWN")));
        supply->setField(QStringLiteral("name"), Value(QStringLiteral("Поставщик")));
        setLines(lines);
        return supply->Save();
    }

    // Loads the record the SUPPLY work area stands on. The first one is the right one because the
    // tests using this save a single supply.
    void loadFirst()
    {
        Table* t = WorkAreas::instance().table(QStringLiteral("SUPPLY"));
        t->goTop();
        QVERIFY(supply->Load());
    }

    // An invoice of the owner that took `amount` of the batch.
    void sell(qint64 batch, const QString& itemid, qint64 amount, bool archived = false)
    {
        Table header(fx->db(), QStringLiteral("Invoice"));
        // The number is made from batch and amount, so 4 pieces of batch 1 become _INV104. Two
        // sales of the same batch need different amounts, or their invoices would share a docid.
        const QString docid = QStringLiteral("_INV%1").arg(batch * 100 + amount);
        QVERIFY(header.append({{"docid", Value(docid)},
                               {"ownerid", Value(QStringLiteral("OWN"))},
                               {"date", Value(QDate::currentDate())},
                               {"archive", Value(archived)}}));
        Table lines(fx->db(), QStringLiteral("InvData"));
        QVERIFY(lines.append({{"docid", Value(docid)},
                              {"itemid", Value(itemid)},
                              {"batch", Value(batch)},
                              {"amount", Value(units(amount))}}));
        // The statement subtracts from the number as stored, so the amount is passed as raw(). An
        // archived invoice leaves the remainder alone.
        if (!archived)   // as the invoice's save does
            QVERIFY(fx->db().run(QStringLiteral("UPDATE \"SupData\" SET remainder = remainder - %1 WHERE batch = %2")
                                     .arg(units(amount).raw())
                                     .arg(batch)));
    }

private Q_SLOTS:
    // Qt Test calls this after every row, also after a failed or skipped one, so both pointers may
    // be null here.
    void cleanup()
    {
        delete supply;
        supply = nullptr;
        fx.reset();
    }

    void newSupplyGetsConsecutiveBatches_data() { TestServer::addBackendRows(); }
    void newSupplyGetsConsecutiveBatches()
    {
        OPEN_BACKEND();
        // Before Create() the type is still 0; a created supply has type 2, as the refusal test
        // shows.
        QCOMPARE(supply->field("doctype").toInt(), 0);
        QVERIFY(saveNew({{"B", 3, 10}, {"G", 5, 2}, {"S", 7, 1}}));
        // batchesOf() lists "batch=remainder". Nothing has been sold yet, so each remainder equals
        // the amount, and the numbers follow the order of the lines.
        QCOMPARE(fx->batchesOf("B"), QStringList {"1=3"});
        QCOMPARE(fx->batchesOf("G"), QStringList {"2=5"});
        QCOMPARE(fx->batchesOf("S"), QStringList {"3=7"});
    }

    void resaveAfterSaleKeepsBatchAndRemainder_data() { TestServer::addBackendRows(); }
    // Changes only the price of a partly sold line. The batch must stay 1 and the remainder must
    // be 10 - 4 = 6; counting the archived invoice as well would give 3.
    void resaveAfterSaleKeepsBatchAndRemainder()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"G", 10, 2}}));
        sell(1, "G", 4);
        sell(1, "G", 3, true);   // archived: counts in no sale
        loadFirst();
        setLines({{"G", 10, 3, 1}});
        QVERIFY(supply->Save());
        QCOMPARE(fx->batchesOf("G"), QStringList {"1=6"});
    }

    void newItemSortingFirstGetsHighestBatch_data() { TestServer::addBackendRows(); }
    // Enters a new item that sorts before the existing ones. Numbers follow the order of being
    // added and not the order by name, so Анкеры gets 3 while the old lines keep 1 and 2.
    void newItemSortingFirstGetsHighestBatch()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"B", 1, 1}, {"G", 1, 1}}));
        loadFirst();
        // The function stands in for the user at the entry window and runs during GetData(). A row
        // number of 0 would mean that the item is not offered.
        DataSupIn::setWindow([](DataSupIn& entry) {
            const qint64 row = entry.rowOf(QStringLiteral("A"));
            QVERIFY(row > 0);
            QVERIFY(entry.setPrice(row, units(5)));
            QVERIFY(entry.setAmount(row, units(2)));
        });
        supply->GetData();
        // The window function is static and would otherwise stay in force for later tests.
        DataSupIn::setWindow({});
        supply->changes = true;
        QVERIFY(supply->Save());
        QCOMPARE(fx->batchesOf("A"), QStringList {"3=2"});
        QCOMPARE(fx->batchesOf("B"), QStringList {"1=1"});
        QCOMPARE(fx->batchesOf("G"), QStringList {"2=1"});
    }

    // Record number of each batch's live supply line, "batch@recno" in batch order.
    QStringList batchRows()
    {
        QStringList rows;
        auto query =
            fx->db().run("SELECT batch, _recno FROM \"SupData\" WHERE _deleted = 0 AND batch <> 0 ORDER BY batch");
        // A failed query yields an empty list, which the comparisons in the test then reject.
        while (query && query->next())
            rows << QStringLiteral("%1@%2").arg(query->value(0).toLongLong()).arg(query->value(1).toLongLong());
        return rows;
    }

    // A re-save in another order (the entry window sorts lines by name), lowering one
    // line and dropping another, keeps every remaining batch in its row: a sale that noted
    // a batch's row before it locked can never land on another batch.
    void batchesKeepTheirRows_data() { TestServer::addBackendRows(); }
    // B, G, S and A start as batches 1 to 4. The re-save drops B, lists the others in reverse and
    // lowers G from 6 to 3, which is allowed because only 2 were sold.
    void batchesKeepTheirRows()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"B", 5, 1}, {"G", 6, 1}, {"S", 7, 1}, {"A", 8, 1}}));
        const QStringList before = batchRows();
        QCOMPARE(before.size(), 4);
        sell(2, "G", 2);
        loadFirst();
        setLines({{"A", 8, 1, 4}, {"S", 7, 1, 3}, {"G", 3, 1, 2}});
        QVERIFY(supply->Save());
        // The list is in batch order, so mid(1) removes just the dropped batch 1; the other three
        // must show the same record numbers as before.
        QCOMPARE(batchRows(), before.mid(1));
        // 3 supplied less 2 sold leaves 1.
        QCOMPARE(fx->batchesOf("G"), QStringList {"2=1"});
        QCOMPARE(fx->batchesOf("B"), QStringList {});
    }

    // The line of the highest batch dropped: the next new line still gets a number never
    // given, so old sales of the dropped batch are never counted against it. A line that
    // carries a batch this supply does not hold (or one another line keeps) gets a new one.
    void batchNumbersAreNeverGivenTwice_data() { TestServer::addBackendRows(); }
    // The first re-save drops batch 2 and adds S, which must become 3 although 2 is no longer
    // held. The second one carries two doubtful numbers: A claims the dropped batch 2, and two S
    // lines both claim batch 3.
    void batchNumbersAreNeverGivenTwice()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"B", 5, 1}, {"G", 6, 1}}));
        loadFirst();
        setLines({{"B", 5, 1, 1}, {"S", 7, 1}});
        QVERIFY(supply->Save());
        QCOMPARE(fx->batchesOf("S"), QStringList {"3=7"});
        loadFirst();
        setLines({{"B", 5, 1, 1}, {"S", 7, 1, 3}, {"A", 2, 1, 2}, {"S", 4, 1, 3}});
        QVERIFY(supply->Save());
        QCOMPARE(fx->batchesOf("B"), QStringList {"1=5"});
        QCOMPARE(fx->batchesOf("A"), QStringList {"5=2"});
        // Of the two lines claiming batch 3, the later one with 4 pieces keeps it. The line with 7
        // pieces draws 4, and A, which comes after it, draws 5.
        QCOMPARE(fx->batchesOf("S"), (QStringList {"3=4", "4=7"}));
    }

    void deletionRefusedWhileSold_data() { TestServer::addBackendRows(); }
    // The user agrees to the deletion, but 4 pieces of batch 1 are sold. The refusal names the
    // item and the sold amount, and both the header and the line must survive with the remainder
    // still at 6.
    void deletionRefusedWhileSold()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"G", 10, 2}}));
        sell(1, "G", 4);
        loadFirst();
        fx->ui.answer(UserInterface::Yes);
        QVERIFY(!supply->Delete());
        QCOMPARE(fx->windows.errorTexts.size(), 1);
        QVERIFY(fx->windows.errorTexts.last().contains(
            QStringLiteral("Часть товара \"Гвозди\" 4 была продана с этой партии поставки")));
        QCOMPARE(fx->batchesOf("G"), QStringList {"1=6"});
        QCOMPARE(WorkAreas::instance().table(QStringLiteral("SUPPLY"))->count(), 1);
    }

    void deletionOfUntouchedSupply_data() { TestServer::addBackendRows(); }
    // The only sale is on an archived invoice, which does not count as sold, so the deletion goes
    // through and takes the batch with it.
    void deletionOfUntouchedSupply()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"G", 10, 2}}));
        sell(1, "G", 4, true);
        loadFirst();
        fx->ui.answer(UserInterface::Yes);
        QVERIFY(supply->Delete());
        QCOMPARE(fx->batchesOf("G"), QStringList {});
    }

    void resaveRefusedWhenSoldLineShrinks_data() { TestServer::addBackendRows(); }
    // Two ways to take away sold goods, tried one after the other on the same loaded supply:
    // leaving the line out, and lowering it to 3 when 4 are sold. The second attempt needs no new
    // load because setLines() replaces the lines completely.
    void resaveRefusedWhenSoldLineShrinks()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"G", 10, 2}, {"B", 5, 1}}));
        sell(1, "G", 4);
        const QString refusal = QStringLiteral("Часть товара \"Гвозди\" 4 была продана с этой партии поставки");
        // The sold line dropped.
        loadFirst();
        setLines({{"B", 5, 1}});
        QVERIFY(!supply->Save());
        QVERIFY(fx->windows.errorTexts.last().contains(refusal));
        // The sold line lowered below what was sold.
        setLines({{"G", 3, 2, 1}, {"B", 5, 1, 2}});
        QVERIFY(!supply->Save());
        QCOMPARE(fx->windows.errorTexts.size(), 2);
        // Both refused saves must leave the stored lines as they were, including B, whose own line
        // was no obstacle.
        QCOMPARE(fx->batchesOf("G"), QStringList {"1=6"});
        QCOMPARE(fx->batchesOf("B"), QStringList {"2=5"});
    }

    // Each row spoils one field of an otherwise complete supply, so the message can be traced to
    // that field. There is no backend column, because the test opens sqlite directly.
    void testedRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << "date" << Value::emptyDate() << "Не указана дата оприходования.";
        QTest::newRow("supplier") << "name" << Value(QString()) << "Не указан поставщик.";
        QTest::newRow("total") << "total" << Value(Currency()) << "Документ не заполнен";
    }
    void testedRefusals()
    {
        QFETCH(QString, field);
        QFETCH(Value, value);
        QFETCH(QString, message);
        fx = std::make_unique<TradeFixture>();
        QVERIFY(fx->open(QStringLiteral("sqlite")).isEmpty());
        supply = BaseClass::make<Supply>();
        supply->Create();
        // The defaults set by Create() are checked before the test writes any field itself.
        QCOMPARE(supply->field("doctype").toInt(), 2);
        QCOMPARE(supply->field("cashtype").toInt(), 2);
        QCOMPARE(supply->field("date").toDate(), QDate::currentDate());
        supply->setField("name", Value(QStringLiteral("Поставщик")));
        supply->setField("total", Value(units(5)));
        // Must come after the valid values, because it overwrites one of them.
        supply->setField(field, value);
        QVERIFY(!supply->Save());
        QCOMPARE(fx->ui.messages().last().text, message);
        QCOMPARE(fx->ui.messages().last().title, QStringLiteral("Поставка"));
        QCOMPARE(fx->ui.messages().last().code, 64);
    }

    void reserveRefusedWhenSold_data() { TestServer::addBackendRows(); }
    // Turns a stored supply into a reserve, type 4, without touching its lines. One piece sold out
    // of ten is enough to refuse, and the refusal arrives as an ordinary message, not through the
    // error window.
    void reserveRefusedWhenSold()
    {
        OPEN_BACKEND();
        QVERIFY(saveNew({{"G", 10, 2}}));
        sell(1, "G", 1);
        loadFirst();
        supply->setField("doctype", Value(4));
        QVERIFY(!supply->Save());
        QCOMPARE(fx->ui.messages().last().text,
                 QStringLiteral("Невозможно перевести поставку в резерв, так как часть товара поставки продана"));
    }

    void entryRecalculatesAndChecksSold_data() { TestServer::addBackendRows(); }
    // Works through the entry window on a supply with 10 of G at 2 and 2 of B at 3, with 4 of G
    // already sold. The checks inside the window depend on each other, since each change starts
    // from the values the previous one left.
    void entryRecalculatesAndChecksSold()
    {
        OPEN_BACKEND();
        fx->addItem(QStringLiteral("X"), QStringLiteral("Исключенный"), {{"excluded", Value(true)}});
        fx->addItem(QStringLiteral("U"), QStringLiteral("Услуга"), {{"unlimited", Value(true)}});
        QVERIFY(saveNew({{"G", 10, 2}, {"B", 2, 3}}));
        sell(1, "G", 4);
        loadFirst();
        DataSupIn::setWindow([this](DataSupIn& entry) {
            // The four goods from openBackend() are listed although only two of them are in the
            // supply.
            QCOMPARE(entry.rows()->count(), 4);   // neither excluded nor unlimited goods
            QCOMPARE(entry.rowOf("X"), 0);
            // 10 x 2 + 2 x 3 = 26.
            QCOMPARE(entry.total(), units(26));
            const qint64 g = entry.rowOf("G");
            QVERIFY(!entry.setAmount(g, units(3)));
            QCOMPARE(fx->ui.messages().last().text,
                     QStringLiteral("Количество не может быть меньше уже проданного количества"));
            QCOMPARE(fx->ui.messages().last().title, DataSupIn::caption());
            QVERIFY(entry.setAmount(g, units(12)));
            // Fields are read from the current row, so the cursor is placed on G again after each
            // change.
            QVERIFY(entry.rows()->goTo(g));
            // The remainder follows the new amount: 12 less the 4 sold gives 8.
            QCOMPARE(entry.rows()->field("remainder").toCurrency(), units(8));
            // Entering the sum works backwards to the price: 120 for 12 pieces makes 10 each, and
            // ndssum becomes 20.
            QVERIFY(entry.setSumma(g, units(120)));
            QVERIFY(entry.rows()->goTo(g));
            QCOMPARE(entry.rows()->field("ndssum").toCurrency(), units(20));
            QCOMPARE(entry.rows()->field("price").toCurrency(), units(10));
            QVERIFY(entry.setPrice(entry.rowOf("B"), Currency()));   // drops the line
            QCOMPARE(entry.total(), units(120));
        });
        supply->GetData();
        DataSupIn::setWindow({});
        // Only G comes back to the supply: B lost its price, and the other two goods were listed
        // but never filled in. The header takes its totals from that one line.
        QCOMPARE(supply->data()->cursor()->count(), 1);
        QCOMPARE(supply->field("total").toCurrency(), units(120));
        QCOMPARE(supply->field("ndssum").toCurrency(), units(20));
    }

    // The archived row has the reserve's type 4 but expects 192, so the archive flag wins over the
    // type. An ordinary supply keeps the colour passed in, here 7.
    void listColours_data()
    {
        QTest::addColumn<int>("doctype");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<int>("green");
        QTest::newRow("opening stock") << 1 << false << 192;
        QTest::newRow("archived") << 4 << true << 192;
        QTest::newRow("reserve") << 4 << false << 128;
        QTest::newRow("supply") << 2 << false << 7;
    }
    void listColours()
    {
        QFETCH(int, doctype);
        QFETCH(bool, archive);
        QFETCH(int, green);
        // PaintSupply is static, so this test opens no database, and only the green part of the
        // colour is compared.
        QCOMPARE(Supply::PaintSupply({7, 7, 7}, Value(doctype), Value(archive)).green, green);
    }
};

QTEST_GUILESS_MAIN(TstSupply)
#include "tst_supply.moc"
