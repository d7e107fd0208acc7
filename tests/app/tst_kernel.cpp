// The kernel's dispatch: codes, document arguments by object, index and name, the chooser
// with no, one and several candidates, extra codes with argument lists, missing methods.
#include "app/events.h"
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "support_doctype.h"

#include <QSignalSpy>
#include <QtTest>

// Lets a list of numbers travel through QVariant, which the choices column of dispatch_data needs.
Q_DECLARE_METATYPE(QList<int>)

class TestKernel : public QObject {
    Q_OBJECT

private:
    // Tests queue the user's answers here before a call and afterwards read the messages and
    // choosers that were shown.
    std::unique_ptr<ScriptedInterface> m_ui;
    // Built anew before each test, so codes added to its events and changes to its types do not
    // carry over.
    std::unique_ptr<Kernel> m_kernel;

    // SETUP (no title), ORDER, SUPPLY (also FIND), INVOICE (no right to anything).
    void buildRegistry()
    {
        // The order of registration fixes the indexes, which start at 1: SETUP 1, ORDER 2, SUPPLY
        // 3, INVOICE 4. The tests below use these numbers, so a type put in between would shift
        // them.
        m_ui = std::make_unique<ScriptedInterface>();
        m_kernel = std::make_unique<Kernel>(m_ui.get());
        auto add = [this](DocType* type) {
            m_kernel->adopt(type->name, type);
            m_kernel->Reg(type);
            return type;
        };
        add(new DocType("SETUP", ""));
        add(new DocType("ORDER", "Приходные ордера"));
        add(new FindingType("SUPPLY", "Поставки"));
        // Without the right this type must stay out of the chooser, even though it has a title.
        add(new DocType("INVOICE", "Накладные"))->granted = false;
        // The log is shared by all types and outlives the kernel, so calls from an earlier test
        // must be removed.
        DocType::log().clear();
    }

private Q_SLOTS:
    void init()
    {
        resetGlobals();
        // Neither settings file exists, so the only extra codes are those a test adds itself.
        globals().tables = QStringLiteral("/nonexistent/");
        globals().localini = QStringLiteral("/nonexistent/Config.INI");
        buildRegistry();
    }

    // The choices column holds the lines picked in the chooser, counted from 1, with 0 for
    // cancelling. The called column is the expected log entry, and chooser lists the lines shown,
    // empty if none may appear.
    void dispatch_data()
    {
        QTest::addColumn<Value>("code");
        QTest::addColumn<Value>("document");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QString>("called");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("chooser");
        QTest::addColumn<Value>("result");
        const QStringList none;
        const QStringList listers {"1. Приходные ордера", "2. Поставки"};
        QTest::newRow("code not a number") << Value("11") << Value() << QList<int> {} << ""
                                           << "Недопустимый тип кода операции" << none << Value(false);
        QTest::newRow("document of another kind") << Value(11) << Value(QDate(2004, 3, 5)) << QList<int> {} << ""
                                                  << "Ошибочный тип документа" << none << Value(false);
        QTest::newRow("name in small letters") << Value(11) << Value("order") << QList<int> {} << "ORDER.Open()"
                                               << "" << none << Value(true);
        QTest::newRow("name must be whole") << Value(11) << Value("ORD") << QList<int> {2} << "SUPPLY.Open()"
                                            << "" << listers << Value(true);
        // The document is valid here and the code is not, so the message concerns the code.
        QTest::newRow("index") << Value(3) << Value(3) << QList<int> {} << ""
                               << "Недопустимый код операции" << none << Value(false);
        QTest::newRow("index of supply") << Value(10) << Value(3) << QList<int> {} << "SUPPLY.New()"
                                         << "" << none << Value(true);
        // The registry has four types, so 99 is treated as no document and leads to the chooser
        // instead of an error.
        QTest::newRow("index out of range asks") << Value(11) << Value(99) << QList<int> {1} << "ORDER.Open()"
                                                 << "" << listers << Value(true);
        QTest::newRow("zero counts as none") << Value(11) << Value(0) << QList<int> {2} << "SUPPLY.Open()"
                                             << "" << listers << Value(true);
        QTest::newRow("unknown code") << Value(77) << Value("ORDER") << QList<int> {} << ""
                                      << "Недопустимый код операции" << none << Value(false);
        QTest::newRow("list always asks") << Value(14) << Value("ORDER") << QList<int> {2} << "SUPPLY.List()"
                                          << "" << listers << Value(true);
        QTest::newRow("chooser cancelled") << Value(14) << Value() << QList<int> {0} << ""
                                           << "" << listers << Value(false);
        // Only SUPPLY can do this, so it is called without asking. Its value is returned, and the
        // log stays empty because its Find writes nothing there.
        QTest::newRow("one candidate, no chooser") << Value(34) << Value() << QList<int> {} << ""
                                                   << "" << none << Value("found");
        // No registered type offers this operation, so the message names the operation itself.
        QTest::newRow("no candidate") << Value(22) << Value() << QList<int> {} << ""
                                      << "Доступных документов по операции \"Печать формы\" нет." << none
                                      << Value(false);
        // With the document named outright the search for candidates is skipped, and the lack of
        // the method is reported for that type.
        QTest::newRow("type lacks the method") << Value(12) << Value("ORDER") << QList<int> {} << ""
                                               << "Документ не поддерживает эту операцию." << none << Value(false);
        // The method takes an argument and Shell got none, so a null is passed in its place.
        QTest::newRow("method with missing argument")
            << Value(20) << Value("order") << QList<int> {} << "ORDER.Print(.NULL.)"
            << "" << none << Value(true);
    }

    void dispatch()
    {
        QFETCH(Value, code);
        QFETCH(Value, document);
        QFETCH(QList<int>, choices);
        QFETCH(QString, called);
        QFETCH(QString, message);
        QFETCH(QStringList, chooser);
        QFETCH(Value, result);
        // Queued beforehand, because Shell asks and goes on within the same call.
        for (int choice : choices)
            m_ui->chooseLine(choice);
        QCOMPARE(m_kernel->Shell(code, document), result);
        QCOMPARE(DocType::log(), called.isEmpty() ? QStringList() : QStringList {called});
        QCOMPARE(m_ui->messages().isEmpty() ? QString() : m_ui->messages().first().text, message);
        if (!message.isEmpty())
            QCOMPARE(m_ui->messages().first().code, 48);
        QStringList shown;
        if (!m_ui->choices().isEmpty()) {
            // Only the first chooser is looked at; its lines are gathered as text for comparison.
            for (const auto& line : m_ui->choices().first().lines)
                shown << line.text;
        }
        QCOMPARE(shown, chooser);
        // The code is remembered even when the operation is refused, as with 77. A code that is
        // not a number is left out of this check.
        if (code.isNumeric())
            QCOMPARE(m_kernel->operation(), int(code.toInt()));
    }

    // The title tells what the message is about: the main window for an unknown code, the type for
    // a missing method, the operation when there are no candidates.
    void messageTitles()
    {
        m_ui->setMainCaption("Главное окно");
        m_kernel->Shell(Value(77));
        m_kernel->Shell(Value(12), Value("ORDER"));
        m_kernel->Shell(Value(22));
        QCOMPARE(m_ui->messages().at(0).title, QString("Главное окно"));
        QCOMPARE(m_ui->messages().at(1).title, QString("Приходные ордера"));
        QCOMPARE(m_ui->messages().at(2).title, QString("Печать формы"));
        QCOMPARE(m_ui->choices().size(), 0);
    }

    void chooserKeysAreRegistryIndexes()
    {
        m_ui->chooseLine(2);
        m_kernel->Shell(Value(14));
        QCOMPARE(m_ui->choices().first().description, QString("Показать список"));
        QCOMPARE(m_ui->choices().first().lines.at(0).key, 2);
        QCOMPARE(m_ui->choices().first().lines.at(1).key, 3);
        QCOMPARE(m_kernel->selectedid(), 3);
    }

    void extraCodes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("called");
        // The flag forces the chooser although ORDER is passed, and the line picked is SUPPLY.
        QTest::newRow("number argument, chooser") << "Print(1)" << true << "SUPPLY.Print(1)";
        // Square brackets enclose the arguments as round ones do, the quotes are removed from the
        // text, and the method is found in small letters.
        QTest::newRow("text argument in brackets") << "print['a b']" << true << "SUPPLY.Print(a b)";
        QTest::newRow("no argument list") << "Open" << false << "ORDER.Open()";
    }

    void extraCodes()
    {
        QFETCH(QString, method);
        QFETCH(bool, asks);
        QFETCH(QString, called);
        QVERIFY(m_kernel->events()->Add(Value(50), Value(method), Value("Печать"), Value(asks)));
        // Queued for every row; where the flag is false no chooser opens and the passed ORDER is
        // used.
        m_ui->chooseLine(2);
        QCOMPARE(m_kernel->Shell(Value(50), Value("ORDER")), Value(true));
        QCOMPARE(m_ui->choices().size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(m_ui->choices().first().description, QString("Печать"));
        QCOMPARE(DocType::log(), QStringList {called});
    }

    void kernelOwnCodes()
    {
        // These codes are handled by the kernel itself and need no document. The spy counts the
        // shutdown signal, so the program is not really ended.
        QSignalSpy shutdowns(m_kernel.get(), &Kernel::shutdownRequested);
        QCOMPARE(m_kernel->Shell(Value(25)), Value(true));
        QCOMPARE(m_ui->printSetups(), 1);
        // Answer 7 leaves the signal unsent and answer 6 sends it, but Shell returns true both
        // times: its result does not tell whether the program will close.
        m_ui->answer(7);
        QCOMPARE(m_kernel->Shell(Value(1)), Value(true));
        QCOMPARE(shutdowns.count(), 0);
        m_ui->answer(6);
        QCOMPARE(m_kernel->Shell(Value(1)), Value(true));
        QCOMPARE(shutdowns.count(), 1);
        QCOMPARE(m_ui->messages().at(1).text, QString("Завершить работу с программой ?"));
        QCOMPARE(m_ui->messages().at(1).code, 36);
    }

    void namedOperations()
    {
        QCOMPARE(m_kernel->New(Value("ORDER")), Value(true));
        QCOMPARE(m_kernel->Open(Value(2)), Value(true));
        // Without a document the only type able to do it is taken, as in dispatch. The log below
        // has no line for it.
        QCOMPARE(m_kernel->Find(), Value("found"));
        QCOMPARE(DocType::log(), (QStringList {"ORDER.New()", "ORDER.Open()"}));
    }

    void activeWindowGivesTheType()
    {
        QObject window;
        // With no document passed, the type is taken from this property of the active window,
        // which spares the user the chooser.
        window.setProperty("parentobject", QVariant::fromValue<QObject*>(m_kernel->document(3)));
        m_ui->setActiveWindow(&window);
        m_kernel->Shell(Value(11));
        QCOMPARE(DocType::log(), QStringList {"SUPPLY.Open()"});

        // Minimised: the frontmost window's owner is asked through MyWindow.
        DocType::log().clear();
        m_ui->setActiveWindow(&window, true);
        m_ui->setFrontmostWindowName("orderlist");
        // The window still points to SUPPLY through its property, so ORDER in the log shows that
        // the owner of the frontmost window goes first when the active one is minimised.
        static_cast<DocType*>(m_kernel->document(2))->ownWindow = "orderlist";
        m_kernel->Shell(Value(11));
        QCOMPARE(DocType::log(), QStringList {"ORDER.Open()"});

        // A window inside a type object belongs to that object.
        DocType::log().clear();
        // Made a child of the type object. As a local it is destroyed before the kernel and
        // detaches itself, so it is not deleted twice.
        QObject inner(m_kernel->document(3));
        m_ui->setActiveWindow(&inner);
        m_kernel->Shell(Value(10));
        QCOMPARE(DocType::log(), QStringList {"SUPPLY.New()"});
        QCOMPARE(m_ui->choices().size(), 0);
    }

    void lookups()
    {
        static_cast<DocType*>(m_kernel->document(3))->clsid = "{ABC-1}";
        // Here a beginning is enough and letter case is ignored, while Shell wants the whole name.
        // A class identifier is matched by its beginning too.
        QCOMPARE(m_kernel->RefDocumentName("sup"), m_kernel->document(3));
        QVERIFY(m_kernel->IsDocument("order"));
        QVERIFY(!m_kernel->IsDocument("CUSTOMER"));
        QCOMPARE(m_kernel->RefDocumentCLSID("{ABC"), m_kernel->document(3));
        QCOMPARE(m_kernel->RefDocumentCLSID("{XYZ"), nullptr);
        QCOMPARE(m_kernel->documentcount(), 4);
    }

    void clearReleasesTheTypes()
    {
        // A QPointer turns null when its object is deleted, which shows that Clear destroys the
        // types and does not merely forget them.
        QPointer<QObject> order = m_kernel->document(2);
        // Something that is not an object is passed over, and the count stays at four.
        m_kernel->Reg(Value(42));
        QCOMPARE(m_kernel->documentcount(), 4);
        m_kernel->Clear();
        QCOMPARE(m_kernel->documentcount(), 0);
        QVERIFY(order.isNull());
    }

    void vErrorMessages_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("result");
        QTest::newRow("file in use") << 108 << 4 << "Файл BASE.DBF заблокирован"
                                     << "Ошибка" << 4;
        // The answer is not always handed back: 3 is turned into 5, whereas 4 and 5 in the other
        // rows come back unchanged.
        QTest::newRow("access denied, abort resumes") << 1705 << 3 << "Файл BASE.DBF заблокирован"
                                                      << "Ошибка" << 5;
        QTest::newRow("row in use")
            << 109 << 5
            << "Текущая запись заблокирована. Попробуйте повторить запись или сгоните с записи того, кто ее блокирует."
            << "Ошибка" << 5;
        // A number without a text of its own shows the text of the error itself, and its number
        // goes into the title, filled up with blanks to five places: "12" and three spaces.
        QTest::newRow("other") << 12 << 5 << "Возникла ошибка при выполнении программы\n( Нет такой переменной )"
                               << "Ошибка # 12   " << 5;
    }

    void vErrorMessages()
    {
        QFETCH(int, number);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        // ERROR.LOG is written to the current folder, so that is moved to a temporary one which is
        // removed with everything in it.
        QDir::setCurrent(dir.path());
        m_ui->answer(answer);
        QCOMPARE(m_kernel->vError(number, "Save", 12, Value("BASE.DBF"), "Нет такой переменной"), result);
        QDir::setCurrent(previous);
        QCOMPARE(m_ui->messages().first().text, text);
        QCOMPARE(m_ui->messages().first().title, title);
        // Looked up by its full path, since the current folder has been put back by now.
        QVERIFY(QFile::exists(dir.filePath("ERROR.LOG")));
    }
};

QTEST_GUILESS_MAIN(TestKernel)
#include "tst_kernel.moc"
