// Every catalogue and cash document type of the demo firm in its window: a new one made,
// saved by the window's "Записать", opened again in its window and changed, then deleted.
// (Supplies and invoices, whose lines come from the entry windows, have their own tests.)
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "trade/trademodule.h"
#include "ui/controls/mycmd.h"
#include "ui/documents/documentform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/shell/mainwindow.h"

#include "support_demofirm.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// One data row's running program: the demo database, scripted answers, the main window with its
// document windows, and the kernel holding the registered types. Members are destroyed in reverse
// order of declaration, so the document windows go before the main window whose MDI area they were
// given, and the database goes last.
struct Firm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    std::unique_ptr<Kernel> kernel;

    explicit Firm(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        // Both calls hand out pointers to members of this object, so the destructor has to clear
        // them before those members are gone.
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
    }
    ~Firm()
    {
        // The kernel goes first, while the interface it was built with is still current. The
        // database object outlives this whole body, since members are destroyed only after it.
        kernel.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    // The stored row of the type whose key is that, read apart from the document.
    std::optional<Record> stored(const Document& type, const Value& key)
    {
        // The row is looked up by key in the type's own work area. An area that is not open and a
        // key that is not found both give nullopt.
        Table* table = WorkAreas::instance().table(type.alias);
        if (!table || !table->locate({{type.keyfield, key}}))
            return std::nullopt;
        return table->record();
    }
};

QString firstGroup()
{
    // The first group in the table's present order; the text is empty if the area is missing or
    // goTop() fails.
    Table* groups = WorkAreas::instance().table(QStringLiteral("Part"));
    return groups && groups->goTop() ? groups->field(QStringLiteral("groupid")).toText() : QString();
}

}   // namespace

class TestEveryType : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;

    // Built once in initTestCase() and shared by every data row, so a row works on whatever the
    // rows before it left in the folder.
    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(DemoFirmSupport::build(demoFolder())); }

    void madeSavedChangedDeleted_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");   // the field typed, then changed
        // The test compares these type names exactly to decide which extra fields to fill, so a
        // name changed here must be changed there too.
        QTest::newRow("customer") << "CUSTOMER"
                                  << "name";
        QTest::newRow("group") << "PART"
                               << "name";
        QTest::newRow("item") << "ITEM"
                              << "name";
        QTest::newRow("receipt order") << "ORDER"
                                       << "text";
        QTest::newRow("payment") << "PAYMENT"
                                 << "text";
    }

    void madeSavedChangedDeleted()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        // A new Firm for each row also means a new message list, which lets the checks after
        // saving demand that it is empty.
        Firm firm(demoFolder());
        Document* document = DemoFirmSupport::type(*firm.kernel, type);
        QVERIFY(document && document->New());
        // A QPointer turns null when the window is deleted, so the later waits accept a window
        // that is either destroyed or merely hidden.
        QPointer<DocumentForm> form = qobject_cast<DocumentForm*>(document->form());
        QVERIFY2(form, "the type opens no window");

        // What the type needs before it saves, shown in the window.
        const QString first = QStringLiteral("Первая запись ") + type;
        document->setField(field, Value(first));
        if (type == QLatin1String("ITEM")) {
            document->setField(QStringLiteral("groupid"), Value(firstGroup()));
            document->setField(QStringLiteral("unit"), Value(QStringLiteral("шт")));
        }
        // For these two types the field under test is "text", so filling "name" does not overwrite
        // it. An item is tested by "name" and therefore gets only its group and unit above.
        if (type == QLatin1String("ORDER") || type == QLatin1String("PAYMENT")) {
            document->setField(QStringLiteral("name"), Value(QStringLiteral("ООО Ромашка")));
            document->setField(QStringLiteral("total"), Value(Currency::fromInt(500)));
        }
        // The values went into the document, not through the controls, so the window is brought up
        // to date before its button is clicked.
        form->refresh();
        form->cmdSave()->click();
        // Any message at all fails the save, and its text becomes the failure reason. value(0)
        // gives a default message when the list is empty, where at(0) would assert.
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        // Read only after saving; the same key then serves to find the row, reopen the document
        // and delete it.
        const Value key = document->field(document->keyfield);
        QVERIFY(!key.toText().trimmed().isEmpty());
        std::optional<Record> row = firm.stored(*document, key);
        QVERIFY(row);
        QCOMPARE(row->value(field).toText().trimmed(), first);
        form->cmdCancel()->click();
        QTRY_VERIFY(!form || !form->isVisible());

        // Opened again in its window, changed and saved.
        QVERIFY(document->Open(key));
        // Fetched again, because the pointer from the first pass may be null once that window has
        // closed.
        form = qobject_cast<DocumentForm*>(document->form());
        QVERIFY(form);
        QCOMPARE(document->field(field).toText().trimmed(), first);
        const QString second = QStringLiteral("Вторая запись ") + type;
        document->setField(field, Value(second));
        form->refresh();
        form->cmdSave()->click();
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        // Looking under the old key shows that the second save changed the same row.
        row = firm.stored(*document, key);
        QVERIFY(row);
        QCOMPARE(row->value(field).toText().trimmed(), second);
        form->cmdCancel()->click();
        QTRY_VERIFY(!form || !form->isVisible());

        // Deleted, after the question.
        firm.ui.answer(UserInterface::Yes);
        QVERIFY(document->Delete(key));
        QVERIFY(!firm.stored(*document, key));
    }
};

QTEST_MAIN(TestEveryType)
#include "tst_everytype.moc"
