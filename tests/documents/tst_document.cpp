// The document framework against real databases: saves and their questions, keys,
// stamps and concurrent changes (with a second process), rollbacks, line slots,
// deletions, and a copy killed inside its transaction.
#include "support_documents.h"

#include "app/workareas.h"
#include "core/globals.h"
#include "documents/errors.h"
#include "documents/keygenerator.h"
#include "engine/table.h"
#include "engine/tempcursor.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <csignal>

namespace {

// A macro and not a function, because the checks inside must return from the test slot itself and
// the database must live as long as the slot. Documents declared after it are destroyed before it,
// while their database still exists.
#define OPEN_DOC_DATABASE(var)                                                                                         \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    DocDatabase var(backend);                                                                                          \
    QVERIFY2(var.isOpen(), qPrintable(var.error()));                                                                   \
    openWorkAreas(var.db())

const QStringList kBackends {QStringLiteral("sqlite"), QStringLiteral("postgres")};

// These two questions are compared letter by letter with what the framework asks, including the
// space before the question mark.
const QString kChangedElsewhere =
    QStringLiteral("Документ был изменен c другого места за время его редактирования. Записать изменения ?");
const QString kVanished = QStringLiteral("Загруженный документ не найден. Записать его как новый ?");

using Lines = QList<QPair<QString, int>>;

// A started second copy that answers line by line.
class Worker {
public:
    // start() does not wait, so a worker that cannot be started shows up later as an empty answer
    // from next().
    explicit Worker(const QStringList& args)
    {
        m_process.setProgram(QStringLiteral(AMBAR_DOCWORKER));
        m_process.setArguments(args);
        m_process.start();
    }
    // The worker never ends by itself: after its commands it sleeps until it is killed. The
    // destructor does that also when a failed check leaves the slot early.
    ~Worker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    // The next line of output; empty after a timeout.
    QString next()
    {
        // A loop, because waitForReadyRead() may return with only part of a line. It gives up when
        // 20 seconds pass without new output or when the worker has ended.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return QString();
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // SIGKILL cannot be caught, so the worker runs no destructor and no rollback, and only the
    // database can undo its open transaction. The wait makes sure that the process is gone before
    // the tables are read.
    void killHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

}   // namespace

// Each slot opens a new database for each of its data rows, and init() gives it a new scripted
// interface and new recording windows. Message and progress counts therefore start from nothing in
// every row.
class TestDocumentFramework : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptedInterface> m_ui;
    std::unique_ptr<RecordingWindows> m_windows;

    static void backendRows() { TestServer::addBackendRows(); }

    // Creates, fills and saves a document; answers its key.
    static QString storeDocument(TestDocument& doc, const QString& name, const Lines& lines)
    {
        // Any step that fails gives an empty key, so callers test the result with isEmpty().
        if (!doc.Create())
            return QString();
        doc.setField("name", Value(name));
        doc.setField("date", Value(QDate(2004, 3, 5)));
        doc.contents->setLines(lines);
        if (!doc.Save())
            return QString();
        return doc.field("docid").toText();
    }
    // Counts over all messages since init(). The tests expect 1, which fails both when the
    // question is left out and when it is asked twice.
    int questionsWith(const QString& text) const
    {
        int count = 0;
        for (const auto& message : m_ui->messages())
            count += message.text == text ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    // Runs before every data row. The user and machine names set here are the ones expected in the
    // record log, as in "DELETE;clerk;desk1;".
    void init()
    {
        m_ui = std::make_unique<ScriptedInterface>();
        UserInterface::setCurrent(m_ui.get());
        m_windows = std::make_unique<RecordingWindows>();
        DocumentWindows::setCurrent(m_windows.get());
        globals().userid = QStringLiteral("clerk");
        globals().usermachine = QStringLiteral("desk1");
    }
    // Clears the global pointers, also after a failed test. The objects behind them live until the
    // next init() replaces them, and nothing may still point at them then.
    void cleanup()
    {
        WorkAreas::instance().setDatabase(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }

    void refusedCreation_data() { backendRows(); }
    void refusedCreation()
    {
        OPEN_DOC_DATABASE(data);
        // With the work area closed the document cannot find its table, so make() answers null and
        // the message names the table by its title.
        WorkAreas::instance().close(QStringLiteral("TDoc"));
        QVERIFY(!BaseClass::make<TestDocument>(nullptr, false));
        QCOMPARE(m_ui->messages().last().text, QStringLiteral("Таблица \"Тестовые документы\" не подключена."));
        QCOMPARE(m_ui->messages().last().code, 48);

        QObject plain;
        // Contents need a document as container; with none, make() answers null as well.
        QVERIFY(!BaseClass::make<TestContents>(nullptr));
        QCOMPARE(m_ui->messages().last().text, QStringLiteral("Данные документа могут создаваться только документом."));
        QCOMPARE(m_ui->messages().last().title, QStringLiteral("Ошибка"));
    }

    // Saves a document that was loaded and not touched. The call must succeed without a question
    // and leave log and timestamp alone, which any real save would change.
    void unchangedSaveWritesNothing_data() { backendRows(); }
    void unchangedSaveWritesNothing()
    {
        OPEN_DOC_DATABASE(data);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Первый", {{"A", 1}});
        QVERIFY(!key.isEmpty());
        // Load() takes the current row of the document's table, which is the row just saved.
        QVERIFY(doc->Load());
        const QStringList before = rowsOf(data.db(), "TDoc", {"log", "timestamp", "name"});
        const qsizetype messages = m_ui->messages().size();
        QVERIFY(!doc->Changed());
        QVERIFY(doc->Save(Value(true)));
        QCOMPARE(rowsOf(data.db(), "TDoc", {"log", "timestamp", "name"}), before);
        QCOMPARE(m_ui->messages().size(), messages);
    }

    // `result` and `written` are separate because they differ for "no": Save() then answers true,
    // meaning that the caller may go on, although nothing was stored. Only "cancel" answers false.
    void saveQuestion_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("written");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s yes", qPrintable(backend)) << backend << 6 << true << true;
            QTest::addRow("%s no", qPrintable(backend)) << backend << 7 << true << false;
            QTest::addRow("%s cancel", qPrintable(backend)) << backend << 2 << false << false;
        }
    }
    void saveQuestion()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(bool, written);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        QVERIFY(!storeDocument(*doc, "Было", {}).isEmpty());
        QVERIFY(doc->Load());
        doc->setField("name", Value(QStringLiteral("Стало")));
        // Answers are queued before the call that asks, since the scripted interface has no one to
        // wait for.
        m_ui->answer(answer);
        QCOMPARE(doc->Save(Value(true)), result);
        QCOMPARE(m_ui->messages().last().text, QStringLiteral("Данные были изменены. Записать изменения ?"));
        QCOMPARE(m_ui->messages().last().code, 35);
        QCOMPARE(m_ui->messages().last().title, QStringLiteral("Тестовый документ"));
        // A table object of its own reads the stored row, not the copy the document holds in
        // memory.
        Table t(data.db(), "TDoc");
        QVERIFY(t.goTop());
        QCOMPARE(t.field("name").toText(), written ? QStringLiteral("Стало") : QStringLiteral("Было"));
        // The edit stays in memory either way.
        QCOMPARE(doc->field("name").toText(), QStringLiteral("Стало"));
    }

    // Follows the numbers through four stored or refused steps: 1 is given, a refused save gives
    // nothing, the retry gives 2, and after 2 is deleted the next is 3.
    void numberKeys_data() { backendRows(); }
    void numberKeys()
    {
        OPEN_DOC_DATABASE(data);
        std::unique_ptr<NumberDocument> doc(BaseClass::make<NumberDocument>());
        // Asking for a number does not reserve it: the save below still gets 1.
        QCOMPARE(KeyGenerator::gennid("NDoc", "id"), qint64(1));
        QVERIFY(doc->Create() && doc->Save());
        QCOMPARE(doc->field("id").toInt(), qint64(1));
        // A refused save hands out no number.
        doc->refuseMySave = true;
        QVERIFY(doc->Create());
        QVERIFY(!doc->Save());
        // The id stays 0 after the refusal, so the retry below is still a new record and takes 2,
        // the number the failed attempt did not use up.
        QVERIFY(doc->field("id").toInt() == 0);
        doc->refuseMySave = false;
        QVERIFY(doc->Save());
        QCOMPARE(doc->field("id").toInt(), qint64(2));
        // The largest number belongs to a deleted row now: it is not given again.
        m_ui->answer(UserInterface::Yes);
        QVERIFY(doc->Delete(Value(qint64(2))));
        QVERIFY(doc->Create() && doc->Save());
        QCOMPARE(doc->field("id").toInt(), qint64(3));
        // 0 means that no number could be made; real numbers start at 1.
        QCOMPARE(KeyGenerator::gennid("NoSuchAlias", "id"), qint64(0));
    }

    void textKeys_data() { backendRows(); }
    void textKeys()
    {
        OPEN_DOC_DATABASE(data);
        // An underscore and nine digits or capital letters make 10 characters, exactly the width
        // of docid.
        const QRegularExpression form(QStringLiteral("^_[0-9A-Z]{9}$"));
        QSet<QString> seen;
        // Nothing is stored between the calls, so the keys must differ by themselves and not
        // because the table already holds the earlier ones.
        for (int i = 0; i < 2000; ++i) {
            const QString key = KeyGenerator::gencid("TDoc", "docid");
            QVERIFY2(form.match(key).hasMatch(), qPrintable(key));
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Ключ", {});
        QVERIFY(form.match(key).hasMatch());
    }

    // Saves a document whose row was deleted meanwhile. "Yes" stores it as a new one, "no" leaves
    // everything as it was, and the third row agrees but lets MySave refuse, so that the half-made
    // new record has to be taken back.
    void vanishedRow_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("result");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s yes", qPrintable(backend)) << backend << 6 << false << true;
            QTest::addRow("%s no", qPrintable(backend)) << backend << 7 << false << false;
            QTest::addRow("%s yes, save fails", qPrintable(backend)) << backend << 6 << true << false;
        }
    }
    void vanishedRow()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(int, answer);
        QFETCH(bool, refuse);
        QFETCH(bool, result);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Исчезнет", {{"A", 1}});
        QVERIFY(doc->Load());
        // Marks the row deleted by plain SQL, so neither the document nor its work area takes part
        // in the change.
        QVERIFY(data.db().run(QStringLiteral("UPDATE \"TDoc\" SET \"_deleted\" = 1")));
        doc->setField("name", Value(QStringLiteral("Снова")));
        doc->refuseMySave = refuse;
        m_ui->answer(answer);
        // The record's stamp differs from the missing row's empty one: that is asked too.
        m_ui->answer(answer);
        QCOMPARE(doc->Save(), result);
        QCOMPARE(questionsWith(kVanished), 1);
        if (result) {
            // Stored again, the document has a new key, and the last entry of its log is a CREATE,
            // not a SAVE. The old row stays deleted, so only the new name is visible.
            QVERIFY(doc->field("docid").toText() != key);
            QVERIFY(doc->field("log").toText().section("\r\n", -1).startsWith("CREATE;"));
            QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}), QStringList {"name=C:\"Снова\""});
        } else {
            // After "no" or a failed save the document must still carry its old key, not one that
            // was never stored.
            QCOMPARE(doc->field("docid").toText(), key);
            QVERIFY(rowsOf(data.db(), "TDoc", {"name"}).isEmpty());
        }
    }

    // Unlike the save question, "no" makes Save() answer false here: the user's edit was not
    // stored and the other copy's version stays.
    void concurrentChange_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("answer");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s yes", qPrintable(backend)) << backend << 6;
            QTest::addRow("%s no", qPrintable(backend)) << backend << 7;
        }
    }
    void concurrentChange()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(int, answer);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Общий", {});
        QVERIFY(doc->Load());
        // Another copy saves the same document at once, within the same second.
        Worker worker(data.helperArguments() << "load" << key << "set"
                                             << "name"
                                             << "Чужой"
                                             << "save");
        // Each answer is awaited, so the worker's save is finished before this copy starts its
        // own. Otherwise there might be no conflict to find.
        QCOMPARE(worker.next(), QStringLiteral("LOADED"));
        QCOMPARE(worker.next(), QStringLiteral("SET"));
        QCOMPARE(worker.next(), QStringLiteral("SAVED"));
        doc->setField("name", Value(QStringLiteral("Мой")));
        m_ui->answer(answer);
        // One comparison covers both rows: with 6 the save must succeed, with 7 it must fail.
        QCOMPARE(doc->Save(), answer == UserInterface::Yes);
        QCOMPARE(questionsWith(kChangedElsewhere), 1);
        QCOMPARE(m_ui->messages().last().code, 48 + 4 + 256);
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}),
                 QStringList {answer == UserInterface::Yes ? "name=C:\"Мой\"" : "name=C:\"Чужой\""});
    }

    // Uses the same rows as the test above, since the outcome has to be the same wherever the
    // other change falls.
    void changeBetweenCheckAndLock_data() { concurrentChange_data(); }
    // Here the other change comes after the document was first compared with its row and just
    // before the locks are taken. It is noticed only if the stamp is compared again under the
    // lock.
    void changeBetweenCheckAndLock()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(int, answer);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Общий", {});
        QVERIFY(doc->Load());
        QString error;
        // A second connection in this process is enough, and unlike the worker it can be used from
        // inside the hook.
        std::unique_ptr<Database> other = data.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        // The hook acts only once. If the save takes its locks again after the question, a second
        // change would bring a second question, and the count of 1 below would fail.
        bool changedOnce = false;
        doc->beforeLock = [&] {
            if (changedOnce)
                return;
            changedOnce = true;
            Table t(*other, "TDoc");
            QVERIFY(t.locate({{"docid", Value(key)}}));
            // The new stamp is what gives the change away; a new name with the old stamp would go
            // unnoticed. nextStamp() gives a later value even within the same second.
            QVERIFY(t.replace({{"name", Value(QStringLiteral("Чужой"))},
                               {"timestamp", Value(KeyGenerator::nextStamp(t.field("timestamp").toDateTime()))}}));
        };
        doc->setField("name", Value(QStringLiteral("Мой")));
        m_ui->answer(answer);
        QCOMPARE(doc->Save(), answer == UserInterface::Yes);
        QCOMPARE(questionsWith(kChangedElsewhere), 1);
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}),
                 QStringList {answer == UserInterface::Yes ? "name=C:\"Мой\"" : "name=C:\"Чужой\""});
        // Whatever the answer was, the save must not leave the table locked.
        QVERIFY(data.db().lockTable("TDoc"));
        data.db().unlockTable("TDoc");
    }

    // Two places of failure: the document's own MySave, and the second line, when one line has
    // already gone through the handler.
    void failedSaveRollsBack_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("where");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s MySave", qPrintable(backend)) << backend << "MySave";
            QTest::addRow("%s second line", qPrintable(backend)) << backend << "line";
        }
    }
    void failedSaveRollsBack()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(QString, where);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        // Three lines are stored and four are tried, so the failing save would have both
        // overwritten old rows and added one. The rollback has to undo either kind.
        QVERIFY(!storeDocument(*doc, "Старое", {{"A", 1}, {"B", 2}, {"C", 3}}).isEmpty());
        QVERIFY(doc->Load());
        const QStringList headerBefore = rowsOf(data.db(), "TDoc", {"docid", "name", "log", "timestamp"});
        const QStringList linesBefore = rowsOf(data.db(), "TLines", {"docid", "itemid", "amount"});
        // The stamp in memory has to go back as well. If it kept the value of the failed save, the
        // next save would compare a stamp that was never stored and report a change made
        // elsewhere.
        const Value stampBefore = doc->field("timestamp");
        doc->setField("name", Value(QStringLiteral("Новое")));
        doc->contents->setLines({{"X", 1}, {"Y", 2}, {"Z", 3}, {"W", 4}});
        if (where == QLatin1String("MySave")) {
            doc->refuseMySave = true;
            doc->mySaveText = QStringLiteral("Нельзя");
        } else {
            // Storing the document above has already counted three lines. Without the reset the
            // next line would be number 4, and a limit of 2 would never be met.
            doc->contents->handler->saves = 0;
            doc->contents->handler->refuseSaveAt = 2;
        }
        QVERIFY(!doc->Save());
        QCOMPARE(rowsOf(data.db(), "TDoc", {"docid", "name", "log", "timestamp"}), headerBefore);
        QCOMPARE(rowsOf(data.db(), "TLines", {"docid", "itemid", "amount"}), linesBefore);
        QCOMPARE(doc->field("timestamp"), stampBefore);
        // One window with all texts, each ended by a newline, and not one window per error.
        QCOMPARE(m_windows->errorTexts.size(), 1);
        QCOMPARE(m_windows->errorTexts.last(),
                 where == QLatin1String("MySave") ? QStringLiteral("Нельзя\n")
                                                  : QStringLiteral("Строка 2 отвергнута\n"));
        // Every progress window that was shown must be hidden again, also on the way out of a
        // failure.
        QCOMPARE(m_windows->progressHidden, m_windows->progressShown);
        QCOMPARE(data.db().transactionLevel(), 0);
        QVERIFY(data.db().lockTable("TLines"));
        data.db().unlockTable("TLines");
    }

    // Checks which table rows a document's lines take when it is saved again with fewer or more of
    // them. `rows` lists the table in record order as owner:item.
    void lineSlots_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("firstLines");   // of document A, then B with one line
        QTest::addColumn<int>("resavedA");
        QTest::addColumn<int>("resavedB");       // 0: B is not saved again
        QTest::addColumn<QStringList>("rows");   // table order after the saves
        for (const QString& backend : kBackends) {
            // The table starts as A1, A2, A3, B1. Two new lines take A's first two rows, and the
            // third is emptied but stays, which reads as ":".
            QTest::addRow("%s three to two", qPrintable(backend))
                << backend << 3 << 2 << 0 << QStringList {"A:X1", "A:X2", ":", "B:B1"};
            // The table starts as A1, A2, B1. X1 and X2 take A's two rows, X3 and X4 are added
            // behind B's row.
            QTest::addRow("%s two to four", qPrintable(backend))
                << backend << 2 << 4 << 0 << QStringList {"A:X1", "A:X2", "B:B1", "A:X3", "A:X4"};
            // Saving A with one line empties rows 2 and 3. B then has three lines: X1 and X2 go
            // into the emptied rows, and X3 into row 4, which B had before.
            QTest::addRow("%s older slots first", qPrintable(backend))
                << backend << 3 << 1 << 3 << QStringList {"A:X1", "B:X1", "B:X2", "B:X3"};
        }
    }
    void lineSlots()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(int, firstLines);
        QFETCH(int, resavedA);
        QFETCH(int, resavedB);
        QFETCH(QStringList, rows);
        // lines("X", 3) gives X1, X2 and X3 with the amounts 1, 2 and 3.
        const auto lines = [](const QString& prefix, int count) {
            Lines result;
            for (int i = 1; i <= count; ++i)
                result.append({prefix + QString::number(i), i});
            return result;
        };
        std::unique_ptr<TestDocument> a(BaseClass::make<TestDocument>());
        std::unique_ptr<TestDocument> b(BaseClass::make<TestDocument>());
        const QString keyA = storeDocument(*a, "A", lines("A", firstLines));
        const QString keyB = storeDocument(*b, "B", lines("B", 1));
        QVERIFY(!keyA.isEmpty() && !keyB.isEmpty());
        a->contents->setLines(lines("X", resavedA));
        // setLines() does not mark the document as changed, so it is done by hand.
        a->changes = true;
        a->setField("name", Value(QStringLiteral("A2")));
        QVERIFY(a->Save());
        if (resavedB > 0) {
            b->contents->setLines(lines("X", resavedB));
            b->setField("name", Value(QStringLiteral("B2")));
            QVERIFY(b->Save());
        }
        // Line rows carry their document's key: translate the keys to A and B.
        QStringList actual;
        Table t(data.db(), "TLines");
        t.scan([&](const Table& row) {
            const QString docid = row.field("docid").toText();
            // A key of neither document gives an empty owner, so an emptied row, with no key and
            // no item, becomes ":".
            const QString owner = docid == keyA ? "A" : docid == keyB ? "B" : "";
            actual << owner + ':' + row.field("itemid").toText();
            return true;
        });
        QCOMPARE(actual, rows);
    }

    void loadLines_data() { backendRows(); }
    void loadLines()
    {
        OPEN_DOC_DATABASE(data);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Со строками", {{"A", 1}, {"B", 2}});
        std::unique_ptr<TestDocument> empty(BaseClass::make<TestDocument>());
        const QString emptyKey = storeDocument(*empty, "Пустой", {});
        QVERIFY(!emptyKey.isEmpty());

        m_windows->status = QStringLiteral("Готово");
        // Storing the two documents may have recorded steps of its own; only those of the load are
        // to be counted.
        m_windows->progressSteps.clear();
        // The document stored last is the empty one, so the table must be put on the right row
        // before Load() reads it.
        QVERIFY(doc->table()->locate({{"docid", Value(key)}}));
        QVERIFY(doc->Load());
        TempCursor* working = doc->contents->cursor();
        QCOMPARE(working->count(), qint64(2));
        QVERIFY(working->goTop());
        QCOMPARE(working->field("itemid").toText(), QStringLiteral("A"));
        // TLines has no such column: the handler works it out for each line while loading.
        QCOMPARE(working->field("shown").toText(), QStringLiteral("товар A"));
        QCOMPARE(working->field("docid").toText(), key);
        // One step per line, counted from 1, and afterwards the status text is what it was before
        // the load.
        QCOMPARE(m_windows->progressSteps, (QList<qint64> {1, 2}));
        QCOMPARE(m_windows->status, QStringLiteral("Готово"));

        const int hidden = m_windows->progressHidden;
        QVERIFY(empty->table()->locate({{"docid", Value(emptyKey)}}));
        QVERIFY(empty->Load());
        QCOMPARE(empty->contents->cursor()->count(), qint64(0));
        // A document without lines must also close its progress window, exactly once.
        QCOMPARE(m_windows->progressHidden, hidden + 1);
    }

    void deleteDocument_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("refuse");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s agreed", qPrintable(backend)) << backend << false;
            QTest::addRow("%s refused", qPrintable(backend)) << backend << true;
        }
    }
    void deleteDocument()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(bool, refuse);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Удаляемый", {{"A", 1}, {"B", 2}, {"C", 3}});
        // Refusing the second line means that the first has already been agreed to, so the count
        // of 3 below shows that the whole deletion was undone. A limit of 0 lets every line go.
        doc->contents->handler->refuseDeleteAt = refuse ? 2 : 0;
        m_ui->answer(UserInterface::Yes);
        QCOMPARE(doc->Delete(Value(key)), !refuse);
        QCOMPARE(m_ui->messages().last().text, QStringLiteral("Удалить текущую запись ?"));
        QCOMPARE(m_ui->messages().last().code, 48 + 4 + 256);
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}).size(), refuse ? 1 : 0);
        QCOMPARE(rowsOf(data.db(), "TLines", {"itemid"}).size(), refuse ? 3 : 0);
        if (refuse) {
            QCOMPARE(m_windows->errorTexts.last(), QStringLiteral("Удаление строки отвергнуто\n"));
        } else {
            // Deleting only marks the row: with deleted rows visible it is still there, and its
            // log ends with a DELETE entry.
            const QStringList all = rowsOf(data.db(), "TDoc", {"log"}, true);
            QCOMPARE(all.size(), 1);
            QVERIFY(all.first().contains("\\r\\nDELETE;clerk;desk1;") || all.first().contains("DELETE;clerk;desk1;"));
            QVERIFY(all.first().endsWith("deleted"));
        }
    }

    // After a deletion the table stands on the row that followed the deleted one, or at the end
    // when there was none: deleting the second of three gives the third, and deleting that gives
    // eof().
    void deleteMovesCurrentRow_data() { backendRows(); }
    void deleteMovesCurrentRow()
    {
        OPEN_DOC_DATABASE(data);
        // Made without lines, as only the position in the header table matters here.
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>(nullptr, false));
        QStringList keys;
        for (const char* name : {"Один", "Два", "Три"}) {
            QVERIFY(doc->Create());
            doc->setField("name", Value(QString::fromUtf8(name)));
            QVERIFY(doc->Save());
            keys << doc->field("docid").toText();
        }
        // A key that is not there deletes nothing, least of all the current row.
        QVERIFY(doc->table()->locate({{"docid", Value(keys.at(0))}}));
        // No answer is queued, because an unknown key has to be turned down before the question is
        // asked.
        QVERIFY(!doc->Delete(Value(QStringLiteral("_NOSUCHKEY"))));
        QCOMPARE(m_ui->messages().last().text, QStringLiteral("Документ не найден: ничего не удалено."));
        QCOMPARE(doc->table()->field("docid").toText(), keys.at(0));
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}).size(), 3);
        m_ui->answer(UserInterface::Yes);
        QVERIFY(doc->Delete(Value(keys.at(1))));
        QCOMPARE(doc->table()->field("docid").toText(), keys.at(2));
        m_ui->answer(UserInterface::Yes);
        QVERIFY(doc->Delete(Value(keys.at(2))));
        QVERIFY(doc->table()->eof());
    }

    void deleteRefusedWhileWindowOpenOrLocked_data() { backendRows(); }
    void deleteRefusedWhileWindowOpenOrLocked()
    {
        OPEN_DOC_DATABASE(data);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>(nullptr, false));
        QVERIFY(doc->Create());
        QVERIFY(doc->Save());
        QString error;
        std::unique_ptr<Database> other = data.openAnother(&error);
        QVERIFY2(other, qPrintable(error));
        // The lock is held by another connection, as if a second copy of the program were at work
        // on the table.
        QVERIFY(other->lockTable("TDoc"));
        // The question is answered with yes, so the lock is the only thing left to stop the
        // deletion.
        m_ui->answer(UserInterface::Yes);
        QVERIFY(!doc->Delete(doc->field("docid")));
        QCOMPARE(m_ui->messages().last().text,
                 QStringLiteral("Нет возможности заблокировать таблицу \"Тестовые документы\". "
                                "Попробуйте выполнить эту операцию позже."));
        QCOMPARE(m_ui->messages().last().code, 16);
        doc->setField("name", Value(QStringLiteral("Под замком")));
        QVERIFY(!doc->Save());
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}).size(), 1);
        other->unlockTable("TDoc");
        // The same document saves once the lock is gone, so the two refusals have not spoilt it or
        // lost its edit.
        QVERIFY(doc->Save());
    }

    void recordLog_data() { backendRows(); }
    void recordLog()
    {
        OPEN_DOC_DATABASE(data);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>(nullptr, false));
        QVERIFY(doc->Create());
        QVERIFY(doc->Save());
        doc->setField("name", Value(QStringLiteral("Второй раз")));
        // Read before the second save, which replaces the stamp in the document.
        const QDateTime firstStamp = doc->field("timestamp").toDateTime();
        QVERIFY(doc->Save());
        const QStringList lines = doc->field("log").toText().split("\r\n");
        QCOMPARE(lines.size(), 2);
        // An entry holds operation, user, machine and time, separated by semicolons. Entries are
        // separated by a carriage return and a line feed, so two saves give two parts.
        const QRegularExpression form(
            QStringLiteral("^(CREATE|SAVE);clerk;desk1;\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(form.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY(lines.at(0).startsWith("CREATE;"));
        QVERIFY(lines.at(1).startsWith("SAVE;"));
        // Two saves within one second still get different stamps.
        QVERIFY(doc->field("timestamp").toDateTime() > firstStamp);
        // Stamp and log in memory must match the stored row, or the next save would take the
        // document's own change for a foreign one.
        Table t(data.db(), "TDoc");
        QVERIFY(t.goTop());
        QCOMPARE(t.field("timestamp").toDateTime(), doc->field("timestamp").toDateTime());
        QCOMPARE(t.field("log").toText(), doc->field("log").toText());
    }

    // Each row names the worker command that stops inside the transaction, on the second line of
    // the document.
    void killedInsideTransaction_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("operation");
        for (const QString& backend : kBackends) {
            QTest::addRow("%s save", qPrintable(backend)) << backend << "hang-save";
            QTest::addRow("%s delete", qPrintable(backend)) << backend << "hang-delete";
        }
    }
    void killedInsideTransaction()
    {
        OPEN_DOC_DATABASE(data);
        QFETCH(QString, operation);
        std::unique_ptr<TestDocument> doc(BaseClass::make<TestDocument>());
        const QString key = storeDocument(*doc, "Целый", {{"A", 1}, {"B", 2}, {"C", 3}});
        // Deleted rows are included in both snapshots, so a row that the killed copy had only
        // marked as deleted would show as a difference.
        const QStringList headerBefore = rowsOf(data.db(), "TDoc", {"docid", "name", "log", "timestamp"}, true);
        const QStringList linesBefore = rowsOf(data.db(), "TLines", {"docid", "itemid", "amount"}, true);
        {
            // The worker runs these in order. A save needs the document loaded, renamed and given
            // new lines first, while a deletion takes its key directly.
            QStringList args = data.helperArguments();
            if (operation == QLatin1String("hang-save"))
                args << "load" << key << "set"
                     << "name"
                     << "Оборван"
                     << "lines"
                     << "hang-save";
            else
                args << "hang-delete" << key;
            Worker worker(args);
            QString line;
            // Skips the answers to the earlier commands, such as LOADED and SET. INSIDE means that
            // the transaction is open; an empty line, after a timeout or the worker's end, also
            // stops the loop, and the check below then fails.
            do {
                line = worker.next();
            } while (!line.isEmpty() && line != QLatin1String("INSIDE"));
            QCOMPARE(line, QStringLiteral("INSIDE"));
            // Killed while the transaction is open, so the comparisons after this block see what
            // the database itself made of it.
            worker.killHard();
        }
        QCOMPARE(rowsOf(data.db(), "TDoc", {"docid", "name", "log", "timestamp"}, true), headerBefore);
        QCOMPARE(rowsOf(data.db(), "TLines", {"docid", "itemid", "amount"}, true), linesBefore);
        // No lock of the killed copy is left: this copy saves at once.
        QVERIFY(doc->Load());
        doc->setField("name", Value(QStringLiteral("После")));
        QVERIFY(doc->Save());
        QCOMPARE(rowsOf(data.db(), "TDoc", {"name"}), QStringList {"name=C:\"После\""});
    }
};

QTEST_GUILESS_MAIN(TestDocumentFramework)
#include "tst_document.moc"
