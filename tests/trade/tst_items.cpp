// Goods and groups over real databases: the refusals of nameless items and groups, the
// deletion checks against supplies, invoices and items, the packing formula, the group
// and item pickers, and the titles that steer the kernel's chooser.
#include "tst_cashfixture.h"

#include "app/kernel.h"
#include "trade/item.h"
#include "trade/part.h"
#include "trade/pickers.h"
#include "trade/storage.h"
#include "trade/trademodule.h"

#include <QTest>

namespace {

// The text must be one that Currency::parse accepts, because the result is dereferenced at once.
Value money(const char* text) { return Value(*Currency::parse(QString::fromLatin1(text))); }

// Serves supplies and invoices alike, since the tests fill both header tables with the same four
// fields. The date is fixed, so no result depends on the day of the run.
Record header(const char* docid, bool archive = false)
{
    return {{"docid", Value(docid)},
            {"ownerid", Value("O1")},
            {"date", Value(QDate(2004, 3, 1))},
            {"archive", Value(archive)}};
}

// The docid ties the line to a header, but nothing here requires that header to exist; one
// deletion case relies on this and adds a line for V7 alone.
Record line(const char* docid, const char* itemid)
{
    return {{"docid", Value(docid)}, {"itemid", Value(itemid)}, {"amount", money("1")}};
}

Record item(const char* id, const char* group, const char* name)
{
    return {{"itemid", Value(id)}, {"groupid", Value(group)}, {"name", Value(name)}};
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the selection.
QStringList valuesOf(const QList<Record>& rows, const char* field)
{
    QStringList values;
    for (const Record& row : rows)
        values << row.value(QString::fromLatin1(field)).toText();
    return values;
}

}   // namespace

// Qt Test calls each _data slot before the slot of the same name and then runs that slot once per
// row. Every test but packing() opens its own catalogue for the row, so no records need to carry
// over from one test to the next.
class TestItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameRequired_data();
    void nameRequired();
    void deleteItem_data();
    void deleteItem();
    void deleteGroup_data();
    void deleteGroup();
    void packing_data();
    void packing();
    void pickers_data() { TestServer::addBackendRows(); }
    void pickers();
    void titlesFollowOperation_data() { TestServer::addBackendRows(); }
    void titlesFollowOperation();
};

// Gives four rows, each of the two document types on each of the two backends. The type column
// also decides which title the refusal must show and which table is read at the end.
void TestItems::nameRequired_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    for (const char* backend : {"sqlite", "postgres"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 item").arg(backend))) << backend << "ITEM"
                                                                          << "Наименование товара не указано";
        QTest::newRow(qPrintable(QStringLiteral("%1 group").arg(backend))) << backend << "PART"
                                                                           << "Наименование группы не указано";
    }
}

// Tries the same document twice, first with a blank name and then with a real one. This shows both
// that the refusal happens and that the document can still be saved after it.
void TestItems::nameRequired()
{
    QFETCH(QString, type);
    QFETCH(QString, message);
    OPEN_CATALOGUE(f);
    // The branches yield pointers to different classes, so one is cast to the common base and the
    // other then converts to it by itself.
    std::unique_ptr<Document> doc(type == QLatin1String("ITEM") ? static_cast<Document*>(BaseClass::make<Item>())
                                                                : BaseClass::make<Part>());
    QVERIFY(doc->Create());
    // Blanks instead of an empty string: a name counts as given only if something is left after
    // trimming.
    doc->setField("name", Value("   "));
    QVERIFY(!doc->Save());
    // Exactly one message is expected, so a second complaint about the same save would fail the
    // test too.
    QCOMPARE(f.ui.messages().size(), 1);
    QCOMPARE(f.ui.messages().first().text, message);
    QCOMPARE(f.ui.messages().first().code, 64);
    QCOMPARE(f.ui.messages().first().title,
             type == QLatin1String("ITEM") ? QStringLiteral("Товар") : QStringLiteral("Группа"));
    doc->setField("name", Value("Сахар"));
    QVERIFY(doc->Save());
    // A single value in the column shows that the refused save left no record behind and that the
    // second save added just one.
    QCOMPARE(f.column(type == QLatin1String("ITEM") ? "Item" : "Part", "name"), QStringList {"Сахар"});
}

// An item counts as used only while both the document line and its header exist and are not
// deleted. Being archived does not release the item: the archived invoice still refuses the
// deletion, while a deleted one does not.
void TestItems::deleteItem_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("refused");
    for (const char* backend : {"sqlite", "postgres"}) {
        // The lambda is built inside the loop because it takes the backend name from the current
        // pass, both for the row's tag and for its first column.
        const auto row = [&](const char* use, bool refused) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(backend, use))) << backend << use << refused;
        };
        row("unused", false);
        row("live supply", true);
        row("deleted supply", false);
        row("deleted supply line", false);
        row("archived invoice", true);
        row("deleted invoice", false);
        row("line without header", false);
    }
}

// Builds one kind of reference to I1, tries to delete I1 and then looks at the table and the
// messages. For "unused" none of the branches applies, so the only supply line in the database is
// the one for I2.
void TestItems::deleteItem()
{
    QFETCH(QString, use);
    QFETCH(bool, refused);
    OPEN_CATALOGUE(f);
    // The blanks around the name are deliberate: the refusal below must quote it trimmed, as
    // "Сахар".
    f.add("Item", item("I1", "G1", " Сахар "));
    f.add("Item", item("I2", "G1", "Соль"));
    f.add("Supply", header("S9"));
    f.add("SupData", line("S9", "I2"));   // another item's use does not count
    if (use == QLatin1String("live supply")) {
        f.add("Supply", header("S1"));
        f.add("SupData", line("S1", "I1"));
    } else if (use == QLatin1String("deleted supply")) {
        // The header is added as deleted while its line stays live, so a check that looked at the
        // lines alone would wrongly refuse here.
        f.add("Supply", header("S1"), true);
        f.add("SupData", line("S1", "I1"));
    } else if (use == QLatin1String("deleted supply line")) {
        // The reverse of the case above: the header is live and only the line is deleted.
        f.add("Supply", header("S1"));
        f.add("SupData", line("S1", "I1"), true);
    } else if (use == QLatin1String("archived invoice")) {
        f.add("Invoice", header("V1", true));
        f.add("InvData", line("V1", "I1"));
    } else if (use == QLatin1String("deleted invoice")) {
        f.add("Invoice", header("V1"), true);
        f.add("InvData", line("V1", "I1"));
    } else if (use == QLatin1String("line without header")) {
        // No invoice V7 is ever added, so this line has no header to make it count.
        f.add("InvData", line("V7", "I1"));
    }
    std::unique_ptr<Item> doc(BaseClass::make<Item>());
    // The answer has to be queued before Delete, which asks its question while it runs.
    f.ui.answer(UserInterface::Yes);   // "Удалить текущую запись ?"
    QCOMPARE(doc->Delete(Value("I1")), !refused);
    // I2 must stay in both outcomes. After a refusal I1 is still there as well, so the refusal
    // came before anything was removed.
    QCOMPARE(f.column("Item", "itemid"), refused ? (QStringList {"I1", "I2"}) : QStringList {"I2"});
    if (refused) {
        // Two messages are the question and then the refusal, so the user is asked first and the
        // references are checked after the answer. A deletion that goes through shows the question
        // alone.
        QCOMPARE(f.ui.messages().size(), 2);
        QCOMPARE(f.ui.messages().last().text,
                 QStringLiteral("Удалить товар \"Сахар\" нельзя, на него есть ссылки в документах."));
        QCOMPARE(f.ui.messages().last().code, 48);
        QCOMPARE(f.ui.messages().last().title, QStringLiteral("Товар"));
    } else {
        QCOMPARE(f.ui.messages().size(), 1);
    }
}

// Only live items make a group non-empty. A group whose one item has been deleted can be deleted
// like an empty one.
void TestItems::deleteGroup_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<bool>("refused");
    for (const char* backend : {"sqlite", "postgres"}) {
        const auto row = [&](const char* contents, bool refused) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(backend, contents))) << backend << contents << refused;
        };
        row("empty", false);
        row("with an item", true);
        row("only a deleted item", false);
    }
}

// Deletes G1 while G2 holds an item in every row, so a check that forgot to compare the group
// would refuse even the "empty" case.
void TestItems::deleteGroup()
{
    QFETCH(QString, contents);
    QFETCH(bool, refused);
    OPEN_CATALOGUE(f);
    // The trailing blank must not reach the refusal text, which quotes the name as "Бакалея".
    f.add("Part", {{"groupid", Value("G1")}, {"name", Value("Бакалея ")}});
    f.add("Part", {{"groupid", Value("G2")}, {"name", Value("Напитки")}});
    f.add("Item", item("I9", "G2", "Квас"));
    if (contents == QLatin1String("with an item"))
        f.add("Item", item("I1", "G1", "Сахар"));
    else if (contents == QLatin1String("only a deleted item"))
        f.add("Item", item("I1", "G1", "Сахар"), true);
    std::unique_ptr<Part> doc(BaseClass::make<Part>());
    f.ui.answer(UserInterface::Yes);
    QCOMPARE(doc->Delete(Value("G1")), !refused);
    // G2 survives in every row; G1 survives only where the deletion was refused.
    QCOMPARE(f.column("Part", "groupid"), refused ? (QStringList {"G1", "G2"}) : QStringList {"G2"});
    if (refused) {
        QCOMPARE(f.ui.messages().last().text,
                 QStringLiteral("Удалить группу \"Бакалея\" нельзя, так как она не пустая."));
        QCOMPARE(f.ui.messages().last().code, 48);
        QCOMPARE(f.ui.messages().last().title, QStringLiteral("Группа"));
    }
}

// The text starts with 1, then takes the pack and the box in that order, each behind an "x". A
// zero part is left out together with its "x", so 10 and 0 give "1x10", and two zeros give just
// "1".
void TestItems::packing_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("packing");
    QTest::newRow("pack and box") << "10"
                                  << "20"
                                  << "1x10x20";
    QTest::newRow("box only") << "0"
                              << "12"
                              << "1x12";
    QTest::newRow("pack only") << "10"
                               << "0"
                               << "1x10";
    QTest::newRow("neither") << "0"
                             << "0"
                             << "1";
    // The number is written with its thousands set apart, so 1000 becomes "1 000" inside the text.
    QTest::newRow("by the amount picture") << "1000"
                                           << "0"
                                           << "1x1 000";
}

// Needs no database: the item is a plain local object, filled by hand, and Packing() leaves its
// result in the "packing" field. Both inputs go through Currency, so they must be texts it can
// parse.
void TestItems::packing()
{
    QFETCH(QString, pack);
    QFETCH(QString, box);
    QFETCH(QString, packing);
    resetGlobals();
    Item doc;
    doc.setField("pack", Value(*Currency::parse(pack)));
    doc.setField("box", Value(*Currency::parse(box)));
    doc.Packing();
    QCOMPARE(doc.field("packing").toText(), packing);
}

// The fixture's picker records its caption, rows and starting row, then takes the row whose
// takeField equals takeValue. With no takeField set it acts like a cancelled window. The calls
// build on each other's settings, so their order matters.
void TestItems::pickers()
{
    OPEN_CATALOGUE(f);
    // The mixed case checks the sorting: compared by character code, "Напитки" would come before
    // "бакалея", but the list expected below has G2 first.
    f.add("Part", {{"groupid", Value("G1")}, {"name", Value("Напитки")}});
    f.add("Part", {{"groupid", Value("G2")}, {"name", Value("бакалея")}});
    f.add("Part", {{"groupid", Value("G3")}, {"name", Value("Удалённая")}}, true);
    f.add("Item", item("I1", "G1", "Сок"));
    f.add("Item", item("I2", "G2", "Сахар"));
    f.add("Item", item("I3", "G1", "квас"));
    f.add("Item", item("I4", "G1", "Вода"));
    f.add("Item", item("I5", "G1", "Морс"), true);
    f.add("Item", item("I6", "G10", "Лимонад"));   // a key that begins like G1

    // Groups by name; Esc gives back the given key.
    QCOMPARE(Pickers::getgroup(Value("G1")).toText(), QStringLiteral("G1"));
    QCOMPARE(f.pickers.caption, QStringLiteral("Выбор группы"));
    // G3 is absent because it was added as deleted.
    QCOMPARE(valuesOf(f.pickers.shownRows, "groupid"), (QStringList {"G2", "G1"}));
    QCOMPARE(f.pickers.startRow.value("groupid").toText(), QStringLiteral("G1"));
    f.pickers.takeField = "groupid";
    f.pickers.takeValue = Value("G2");
    // An empty key is a valid start; the group that was picked is returned in its place.
    QCOMPARE(Pickers::getgroup(Value()).toText(), QStringLiteral("G2"));

    // Items of the one group, by name, starting on the given item.
    f.pickers.takeField.clear();
    QCOMPARE(Pickers::getitem(Value("I3"), Value("G1")).toText(), QStringLiteral("I3"));
    QCOMPARE(f.pickers.caption, QStringLiteral("Выбор товара"));
    // Вода, квас, Сок, again sorted without regard to case. I5 is deleted, and I6 belongs to G10,
    // so the group must match as a whole and not by its beginning.
    QCOMPARE(valuesOf(f.pickers.shownRows, "itemid"), (QStringList {"I4", "I3", "I1"}));
    QCOMPARE(f.pickers.startRow.value("itemid").toText(), QStringLiteral("I3"));
    // An item of another group is no start: the list starts on the group's first item,
    // and cannot be taken.
    f.pickers.takeField = "itemid";
    f.pickers.takeValue = Value("I2");
    QCOMPARE(Pickers::getitem(Value("I2"), Value("G1")).toText(), QStringLiteral("I2"));
    QCOMPARE(f.pickers.startRow.value("itemid").toText(), QStringLiteral("I4"));
    // With the same foreign start, an item that is in the list can be taken, and it replaces the
    // given key.
    f.pickers.takeValue = Value("I1");
    QCOMPARE(Pickers::getitem(Value("I2"), Value("G1")).toText(), QStringLiteral("I1"));
    // Up to here neither cancelling nor a foreign start has raised a message.
    QVERIFY(f.ui.messages().isEmpty());

    // No group: a message, and the given key back.
    f.pickers.caption.clear();
    QCOMPARE(Pickers::getitem(Value("I1"), Value("  ")).toText(), QStringLiteral("I1"));
    QVERIFY(f.pickers.caption.isEmpty());
    QCOMPARE(f.ui.messages().size(), 1);
    QCOMPARE(f.ui.messages().first().text, QStringLiteral("Группа не выбрана"));
    QCOMPARE(f.ui.messages().first().code, 64);
    QCOMPARE(f.ui.messages().first().title, QStringLiteral("Выбор товара"));
}

// The chooser is opened twice on one kernel with different operation codes, so the titles must
// follow the current operation and not stay as they were the first time.
void TestItems::titlesFollowOperation()
{
    OPEN_CATALOGUE(f);
    Kernel kernel(&f.ui);
    TradeModule::registerTypes(kernel);
    QStringList names;
    // Documents are numbered from 1, so the loop includes documentcount() itself.
    for (int i = 1; i <= kernel.documentcount(); ++i)
        names << kernel.document(i)->property("name").toString();
    // Only the first six names are compared, in the order of registration; types registered after
    // them do not disturb the test.
    QCOMPARE(names.mid(0, 6), (QStringList {"STORAGE", "PART", "ITEM", "ORDER", "PAYMENT", "CUSTOMER"}));

    // Queues the chooser's answer, runs the operation and returns the lines of the latest chooser
    // as one text. Joining them lets a single contains() search all lines and lets a failure print
    // the whole list.
    const auto chooserTexts = [&](int code) {
        f.ui.chooseLine(0);
        kernel.Shell(Value(code));
        QStringList texts;
        for (const auto& line : f.ui.choices().last().lines)
            texts << line.text;
        return texts.join(QChar('|'));
    };
    const QString listing = chooserTexts(14);
    QVERIFY2(listing.contains(QStringLiteral("Склад")), qPrintable(listing));
    QVERIFY2(!listing.contains(QStringLiteral("Товар")) && !listing.contains(QStringLiteral("Группа")),
             qPrintable(listing));
    // Code 10 must offer the reverse of code 14: goods and groups appear, and the storage
    // disappears.
    const QString creating = chooserTexts(10);
    QVERIFY2(creating.contains(QStringLiteral("Товар")) && creating.contains(QStringLiteral("Группа")),
             qPrintable(creating));
    QVERIFY2(!creating.contains(QStringLiteral("Склад")), qPrintable(creating));
}

// Runs on a core application without a GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestItems)
#include "tst_items.moc"
