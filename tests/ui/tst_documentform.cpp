// The document window on the demo firm (a cash receipt order opened by the kernel's New),
// its unsaved-changes question and keys, the shared selection boxes and the error window.
#include "app/kernel.h"
#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "trade/pickerswindows.h"
#include "trade/trademodule.h"
#include "ui/controls/cbocashtype.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cbopricetype.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/custbox.h"
#include "ui/controls/invdoctype.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/controls/supdoctype.h"
#include "ui/controls/taxcalc.h"
#include "ui/controls/tmgroup.h"
#include "ui/dialogs/errmsgbox.h"
#include "ui/dialogs/noteform.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/documents/documentform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/orderform.h"
#include "ui/shell/mainwindow.h"

#include "support_demofirm.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drives real document windows, selection boxes and dialogs through clicks, keys and signals, then
// checks the window state, the record's fields and the number of stored orders. DemoFirm is a
// fixture created inside each test that needs data: it opens the database, makes its scripted
// interface and window factory the current ones, and builds a kernel that can open orders.
// Questions are answered from a script, so the answer has to be set before the action that asks.
// Modal dialogs are handled by a zero timer started beforehand. Tests that need no tables create
// their controls directly.
struct DemoFirm {
    std::unique_ptr<Database> db;
    ScriptedInterface ui;
    MainWindow window;
    DocumentWindowsUi windows {window.mdiArea()};
    std::unique_ptr<Kernel> kernel;

    explicit DemoFirm(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        // The interface and the window factory are made current before the kernel is created and
        // the document types are registered, so both are already in place when a test first calls
        // New().
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
    }
    // Teardown runs against the order of setup: the kernel goes first, while the interface it was
    // given still exists. The global pointers are then cleared, because ui and windows are members
    // that die right after this body and the next test builds its own.
    ~DemoFirm()
    {
        kernel.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        DemoFirmSupport::close();
    }

    Document* type(const QString& name) { return DemoFirmSupport::type(*kernel, name); }
    // Counts the rows of the Order table. Tests compare it with an earlier count, because the demo
    // folder is shared and orders saved by one test may still be there in the next.
    qint64 orders() { return WorkAreas::instance().table(QStringLiteral("Order"))->count(); }

    // A new receipt in its window, filled as a clerk fills it so that it can be saved.
    OrderForm* newFilledOrder()
    {
        // Returns null if the type is not found, New() refuses or the window is not an OrderForm,
        // so callers check the result with QVERIFY before using it.
        Document* order = type(QStringLiteral("ORDER"));
        if (!order || !order->New())
            return nullptr;
        auto* form = qobject_cast<OrderForm*>(order->form());
        if (!form)
            return nullptr;
        type(form->box(QStringLiteral("name")), QStringLiteral("ООО Ромашка"));
        type(form->box(QStringLiteral("total")), QStringLiteral("1050"));
        // The first owner is picked only when the list has entries and none is selected yet; a
        // default choice is left alone. The signal is emitted by hand so that the form hears of
        // the choice as it would from a clerk.
        if (!form->owner()->entries().isEmpty() && form->owner()->currentIndex() < 0) {
            form->owner()->setCurrentIndex(0);
            Q_EMIT form->owner()->valueChanged();
        }
        return form;
    }
    // Sets the text and then emits editingFinished, which stands for the clerk leaving the box.
    // Calling setText alone gives text that is typed but not yet left, which noteBoxEditsTheNote
    // relies on.
    static void type(MyText* box, const QString& text)
    {
        box->setText(text);
        Q_EMIT box->editingFinished();
    }
};

}   // namespace

class TestDocumentForm : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }

private Q_SLOTS:
    // Builds the demo firm once, before the first test. The tests then open this same folder one
    // after another.
    void initTestCase() { QVERIFY(DemoFirmSupport::build(demoFolder())); }

    // Each row gives the scripted answer, whether the window closes and how many orders are added.
    // Only Yes adds one; Cancel is the one answer that leaves the window open.
    void unsavedChangesQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("added");
        QTest::newRow("yes saves and closes") << int(UserInterface::Yes) << true << 1;
        QTest::newRow("no closes without saving") << int(UserInterface::No) << true << 0;
        QTest::newRow("cancel keeps the window") << int(UserInterface::Cancel) << false << 0;
    }

    void unsavedChangesQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, added);
        DemoFirm firm(demoFolder());
        const qint64 before = firm.orders();
        QPointer<OrderForm> form = firm.newFilledOrder();
        QVERIFY(form);
        form->show();
        // The answer is set first because the question is asked and answered inside click(),
        // before it returns.
        firm.ui.answer(answer);
        form->cmdCancel()->click();
        QVERIFY(!firm.ui.messages().isEmpty());
        QCOMPARE(firm.ui.messages().first().text, QStringLiteral("Данные были изменены. Записать изменения ?"));
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(firm.orders(), before + added);
        if (!closes)
            QCOMPARE(form->box(QStringLiteral("name"))->text(), QStringLiteral("ООО Ромашка"));
    }

    // Escape must raise the same question as the cancel button. The first press, answered Cancel,
    // asks exactly once and keeps the window; the second, answered No, closes it.
    void escapeIsLeave()
    {
        DemoFirm firm(demoFolder());
        QPointer<OrderForm> form = firm.newFilledOrder();
        QVERIFY(form);
        form->show();
        firm.ui.answer(UserInterface::Cancel);
        QTest::keyClick(form, Qt::Key_Escape);
        QCOMPARE(firm.ui.messages().size(), 1);
        QVERIFY(form->isVisible());
        firm.ui.answer(UserInterface::No);
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    // A new receipt takes the keys at once: its number box has the focus, and Tab moves
    // on through the boxes, not to the hidden page tab.
    void newWindowTakesTheKeys()
    {
        DemoFirm firm(demoFolder());
        Document* order = firm.type(QStringLiteral("ORDER"));
        QVERIFY(order && order->New());
        auto* form = qobject_cast<OrderForm*>(order->form());
        QVERIFY(form);
        // Asks the form for its own focus widget rather than the application's, so the check does
        // not depend on the window being active. The cast gives QCOMPARE two operands of the same
        // type.
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->box(QStringLiteral("number"))));
        QCOMPARE(form->pageFrame()->focusPolicy(), Qt::NoFocus);
        firm.ui.answer(UserInterface::No);
        form->close();
    }

    void noteBoxEditsTheNote_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    // The note box opens the note dialog; an accepted text goes into the record and ticks
    // the box, and a name typed but not yet left survives the window's refresh.
    void noteBoxEditsTheNote()
    {
        QFETCH(bool, accept);
        DemoFirm firm(demoFolder());
        QPointer<OrderForm> form = firm.newFilledOrder();
        QVERIFY(form);
        form->show();
        // Set without editingFinished, so the new name is still only in the box when the note
        // dialog opens. The last comparison of the name would fail if the refresh reloaded the box
        // from the record.
        form->box(QStringLiteral("name"))->setText(QStringLiteral("ООО Лютик"));
        auto* box = form->findChild<QCheckBox*>(QStringLiteral("note"));
        QVERIFY(box && box->isEnabled());
        // click() below does not return until the modal dialog closes, so the timer is started
        // first and fires inside the dialog's own event loop. The captured locals stay alive
        // because this method is still waiting in click().
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<NoteForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->edit()->setValue(QStringLiteral("Оплата по счёту 12"));
            if (accept)
                dialog->cmdOk()->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        box->click();
        const QString note = form->document()->field(QStringLiteral("note")).toText().trimmed();
        // QString treats null and empty as equal, so the cancelled row passes when the trimmed
        // note is blank.
        QCOMPARE(note, accept ? QStringLiteral("Оплата по счёту 12") : QString());
        QCOMPARE(box->isChecked(), accept);
        QCOMPARE(form->box(QStringLiteral("name"))->text(), QStringLiteral("ООО Лютик"));
        firm.ui.answer(UserInterface::No);
        form->close();
    }

    void savedWindowClosesWithoutQuestion()
    {
        DemoFirm firm(demoFolder());
        QPointer<OrderForm> form = firm.newFilledOrder();
        QVERIFY(form);
        form->show();
        // Counted after the order is filled, so the increase of one below comes from the save
        // alone and not from opening the window.
        const qint64 before = firm.orders();
        form->cmdSave()->click();
        // value(0) gives an empty entry when there are no messages, so building the failure text
        // does not read past the end of the list.
        QVERIFY2(firm.ui.messages().isEmpty(), qPrintable(firm.ui.messages().value(0).text));
        QCOMPARE(firm.orders(), before + 1);
        // "Записать" again on the unchanged document writes nothing and asks nothing.
        form->cmdSave()->click();
        QCOMPARE(firm.orders(), before + 1);
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(firm.ui.messages().isEmpty());
    }

    void taxesFollowTheTotal()
    {
        DemoFirm firm(demoFolder());
        OrderForm* form = firm.newFilledOrder();
        QVERIFY(form);
        DemoFirm::type(form->box(QStringLiteral("tax")), QStringLiteral("5"));
        DemoFirm::type(form->box(QStringLiteral("nds")), QStringLiteral("20"));
        form->calculate();
        Document* order = form->document();
        // The 1050 total includes both taxes, and they are taken out in turn. First the 5 percent
        // tax: 1050 * 5 / 105 = 50, leaving 1000. Then the 20 percent from that rest: 1000 * 20 /
        // 120 = 166.67. The remaining sum is 1000 - 166.67 = 833.33, so the three parts add up to
        // 1050 again.
        QCOMPARE(order->field(QStringLiteral("taxsum")), Value(*Currency::parse("50", QChar('.'))));
        QCOMPARE(order->field(QStringLiteral("ndssum")), Value(*Currency::parse("166.67", QChar('.'))));
        QCOMPARE(order->field(QStringLiteral("summa")), Value(*Currency::parse("833.33", QChar('.'))));
        QCOMPARE(form->cashType()->currentText(), QStringLiteral("Наличный расчет"));
        // The picture is only for looking at; the result of save() is not checked.
        form->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/orderform.png"));
        firm.ui.answer(UserInterface::No);
        form->close();
    }

    void pageKeysWrap()
    {
        DocumentForm form;
        for (const char* caption : {"1", "2", "3"})
            form.pageFrame()->addTab(new QWidget, QString::fromLatin1(caption));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Starting on page 0 of three, Ctrl+Shift+Tab wraps back to 2 and Ctrl+Tab wraps forward
        // to 0. Plain Tab returns false, meaning the key was not taken, and the page stays put.
        // The real key event afterwards moves to 1, which shows that the window passes its keys to
        // KeyPress.
        QVERIFY(form.KeyPress(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(form.pageFrame()->currentIndex(), 2);
        QVERIFY(form.KeyPress(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(form.pageFrame()->currentIndex(), 0);
        QVERIFY(!form.KeyPress(Qt::Key_Tab, Qt::NoModifier));
        QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form.pageFrame()->currentIndex(), 1);

        // With a single page, Ctrl+Tab wraps onto the same page and the index stays 0.
        DocumentForm single;
        single.pageFrame()->addTab(new QWidget, QStringLiteral("Документ"));
        single.KeyPress(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(single.pageFrame()->currentIndex(), 0);
    }

    void refusedWithoutDocument()
    {
        ScriptedInterface ui;
        UserInterface::setCurrent(&ui);
        DocumentForm form;
        QVERIFY(!form.Init(nullptr));
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the global pointer on a local that is gone.
        UserInterface::setCurrent(nullptr);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("Форма может быть вызвана только документом."));
        QCOMPARE(ui.messages().first().code, 16);
        QCOMPARE(ui.messages().first().title, QStringLiteral("Документ"));
    }

    // Codes are the stored values and texts what the box shows. The leading blank in the invoice
    // texts is part of the expected caption. The last row has a code beyond the list, so its text
    // is empty.
    void codedValues_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("supply stock") << "supdoctype" << 1 << "Остатки";
        QTest::newRow("supply reserve") << "supdoctype" << 4 << "Резерв";
        QTest::newRow("invoice sale keeps its blank") << "invdoctype" << 2 << " Реализация";
        QTest::newRow("invoice reserve") << "invdoctype" << 5 << " Резерв";
        QTest::newRow("cash by bank") << "cbocashtype" << 2 << "Через Банк";
        QTest::newRow("tax both on top") << "taxcalc" << 5 << "НДС сверху - НП сверху";
        QTest::newRow("out of range") << "cbocashtype" << 4 << "";
    }

    void codedValues()
    {
        QFETCH(QString, box);
        QFETCH(int, code);
        QFETCH(QString, text);
        // The last branch takes every other name, so a row for a new box needs its own branch here
        // or it will be tested against TaxCalc.
        std::unique_ptr<CodeCombo> combo;
        if (box == QLatin1String("supdoctype"))
            combo = std::make_unique<SupDocType>();
        else if (box == QLatin1String("invdoctype"))
            combo = std::make_unique<InvDocType>();
        else if (box == QLatin1String("cbocashtype"))
            combo = std::make_unique<CboCashType>();
        else
            combo = std::make_unique<TaxCalc>();
        combo->setValue(Value(qint64(code)));
        QCOMPARE(combo->currentText(), text);
        // A code outside the list is not kept: after setValue(4) on the cash box, value() gives 0
        // and the text is blank.
        QCOMPARE(combo->value().toInt(), text.isEmpty() ? 0 : code);
        QVERIFY(!combo->isEditable());
    }

    void lookupsOverTables()
    {
        DemoFirm firm(demoFolder());
        TmGroup producers;
        producers.Requery();
        // The producer list starts with an entry that has an empty key, standing for no choice.
        // The owner list below must have no such entry, so each of its keys is checked.
        QVERIFY(!producers.entries().isEmpty());
        QCOMPARE(producers.entries().first().text, QStringLiteral("(без указания)"));
        QVERIFY(producers.entries().first().key.isEmpty());

        CboPriceType prices;
        prices.Requery();
        QCOMPARE(prices.entries().size(), 5);
        prices.setValue(Value(qint64(3)));
        QCOMPARE(prices.value().toInt(), 3);
        QVERIFY(!prices.currentText().isEmpty());

        CboOwner owners;
        owners.Requery();
        for (const PickersEntry& entry : owners.entries())
            QVERIFY2(!entry.key.isEmpty(), qPrintable(entry.text));
        // An unknown key clears the selection instead of leaving an earlier or first owner chosen.
        owners.setValue(Value(QStringLiteral("no such owner")));
        QCOMPARE(owners.currentIndex(), -1);
    }

    void custBoxEntries()
    {
        CustBox box;
        QStringList ran;
        box.setList([&] { ran << "list"; });
        box.setFind([&] { ran << "find"; });
        box.setClear([&] { ran << "clear"; });
        box.run(CustBox::List);
        box.run(CustBox::Find);
        box.run(CustBox::Clear);
        // None runs no callback, so the list still holds three names. The parentheses around the
        // expected list keep its commas from being read as macro arguments.
        box.run(CustBox::None);
        QCOMPARE(ran, (QStringList {"list", "find", "clear"}));
        // After clearing, the look button shows the list picture again.
        QCOMPARE(box.cmdLook()->picture(), QStringLiteral("tools/lists"));
    }

    void errorWindowShowsTheTexts()
    {
        ErrMSGBox box(QStringLiteral("Не указана дата документа.\nНе указан плательщик."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(box.texts(), QStringLiteral("Не указана дата документа.\nНе указан плательщик."));
        // The window has no close button in its title bar, and Escape is the way out tested below.
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.grab().save(QStringLiteral(AMBAR_BINARY_DIR "/errmsgbox.png"));
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
    }

    void customerPickerChoosesTheRow()
    {
        DemoFirm firm(demoFolder());
        PickerDialogs pickers;
        PickersWindows::setCurrent(&pickers);
        // pickCustomer blocks while its dialog is open, so the choice is scheduled first. Row 1 is
        // the second row, which is why more than one row is required; Return then accepts it.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PickerDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->table()->rowCount() > 1);
            dialog->table()->selectRow(1);
            dialog->grab().save(QStringLiteral(AMBAR_BINARY_DIR "/picker.png"));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        Value custid;
        Value name;
        const bool chosen = firm.windows.pickCustomer(custid, name);
        // Cleared before the checks, so that a failure does not leave the global pointer on the
        // local pickers.
        PickersWindows::setCurrent(nullptr);
        QVERIFY(chosen);
        QVERIFY(!custid.isEmpty());
        QVERIFY(!name.toText().trimmed().isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDocumentForm)
#include "tst_documentform.moc"
