// The document window as a clerk meets it on the demo firm, in the program's own windows:
// owned by the main window, reached by the main menu's and toolbar's commands and keys,
// Russian buttons, blank zero sums, Enter moving on, the calendar and recent grounds.
#include "app/kernel.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/table.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "trade/trademodule.h"
#include "ui/controls/calendar.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/mru.h"
#include "ui/controls/mrulist.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"
#include "ui/dialogs/messagebox.h"
#include "ui/dialogs/noteform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/documents/orderform.h"
#include "ui/shell/ambarapplication.h"
#include "ui/shell/face.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/mytoolbar.h"
#include "ui/shell/toolbarbutton.h"
#include "ui/shell/widgetinterface.h"
#include "ui/shell/workingwindow.h"

#include "support_demofirm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The program on the demo firm as main() wires it, with the message boxes scripted.
// The printer and the preview, noted with the form they were given; the report's first
// page is drawn to a PDF whose text is kept.
class Devices : public ReportDevices {
public:
    QStringList asked;
    QString printed;
    QTemporaryDir dir;
    bool print(ReportRun& run, const PrinterOptions&) override { return note(QStringLiteral("print"), run); }
    bool preview(ReportRun& run) override { return note(QStringLiteral("preview"), run); }
    bool design(const ReportRun::Request& request) override
    {
        asked << QStringLiteral("design ") + QFileInfo(request.formfile).fileName();
        return true;
    }

private:
    bool note(const QString& what, ReportRun& run)
    {
        asked << what + ' ' + QFileInfo(run.request().formfile).fileName();
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        QString error;
        if (!run.writePdf(pdf, &error))
            return false;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        return true;
    }
};

struct Program {
    struct Said {
        QString text;
        QString title;
    };

    std::unique_ptr<Database> db;
    MainWindow window;
    WidgetInterface ui {&window};
    DocumentWindowsUi windows {window.mdiArea()};
    std::unique_ptr<Kernel> kernel;
    InterFace* face = nullptr;
    QList<Said> said;
    QList<int> answers;

    explicit Program(const QString& folder)
    {
        QString error;
        db = DemoFirmSupport::open(folder, &error);
        QVERIFY2(db, qPrintable(error));
        MessageBox::setScript([this](const QString& text, int, const QString& title) {
            said.append({text, title});
            return answers.isEmpty() ? int(UserInterface::Ok) : answers.takeFirst();
        });
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        kernel = std::make_unique<Kernel>(&ui);
        TradeModule::registerTypes(*kernel);
        face = new InterFace(&window);
        InterfaceItems::add(*face);
        face->Show();
        face->follow();
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~Program()
    {
        delete face;
        kernel.reset();
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        MessageBox::setScript({});
        DemoFirmSupport::close();
    }

    qint64 orders() { return WorkAreas::instance().table(QStringLiteral("Order"))->count(); }

    // A new receipt in its window, active, with a payer and an owner.
    OrderForm* newOrder()
    {
        auto* order = DemoFirmSupport::type(*kernel, QStringLiteral("ORDER"));
        if (!order || !order->New())
            return nullptr;
        auto* form = qobject_cast<OrderForm*>(order->form());
        if (!form)
            return nullptr;
        form->box(QStringLiteral("name"))->setText(QStringLiteral("ООО Ромашка"));
        Q_EMIT form->box(QStringLiteral("name"))->editingFinished();
        if (!form->owner()->entries().isEmpty() && form->owner()->currentIndex() < 0) {
            form->owner()->setCurrentIndex(0);
            Q_EMIT form->owner()->valueChanged();
        }
        activate(form);
        return form;
    }
    static void activate(QWidget* window)
    {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }
    QStringList texts() const
    {
        QStringList list;
        for (const Said& s : said)
            list << s.text;
        return list;
    }
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}   // namespace

class TestDocumentWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_demo;
    QTemporaryDir m_work;

    QString demoFolder() const { return m_demo.path() + QStringLiteral("/demo"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(DemoFirmSupport::build(demoFolder()));
        // MRU.DBF goes into the current folder.
        QDir::setCurrent(m_work.path());
    }

    // The main window owns the document window, so that it stays above it; clicking the
    // main window's toolbar keeps the document window the one the commands act on.
    void toolbarActsOnTheDocumentWindow()
    {
        Program program(demoFolder());
        const qint64 before = program.orders();
        QPointer<OrderForm> form = program.newOrder();
        QVERIFY(form);
        QCOMPARE(form->parentWidget(), &program.window);
        QVERIFY(form->isWindow());
        form->box(QStringLiteral("total"))->setText(QStringLiteral("1050"));
        Program::activate(&program.window);
        QCOMPARE(WorkingWindow::current()->window(), form.data());
        QCOMPARE(program.face->activeObject(), form.data());
        ToolBarButton* save = program.face->ToolBar()->button(QStringLiteral("Save"));
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY2(program.said.isEmpty(), qPrintable(program.texts().join('\n')));
        QCOMPARE(program.orders(), before + 1);
        QCOMPARE(form->document()->field(QStringLiteral("total")).toDecimal().toInt64(), 1050);

        // A click in the main window's own area makes it the one worked in.
        QTest::mouseClick(program.window.mdiArea()->viewport(), Qt::LeftButton);
        QCOMPARE(WorkingWindow::current()->window(), &program.window);
        QVERIFY(!save->isEnabled());
        QVERIFY(form->isVisible());
    }

    // Ctrl+S in the window saves the total still being typed: the window's edits go into
    // the document before the menu's command.
    void saveKeyCommitsTheTypedTotal()
    {
        Program program(demoFolder());
        const qint64 before = program.orders();
        QPointer<OrderForm> form = program.newOrder();
        QVERIFY(form);
        MyText* total = form->box(QStringLiteral("total"));
        total->setFocus();
        QTest::keyClicks(total, QStringLiteral("777"));
        QTest::keyClick(total, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(program.said.isEmpty(), qPrintable(program.texts().join('\n')));
        QCOMPARE(program.orders(), before + 1);
        QCOMPARE(form->document()->field(QStringLiteral("total")).toDecimal().toInt64(), 777);
        QVERIFY(form->isVisible());
    }

    void printReachesTheOrdersForm_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the window's button") << "button";
        QTest::newRow("the toolbar") << "toolbar";
        QTest::newRow("F5") << "key";
        QTest::newRow("the menu's preview") << "preview";
    }

    // Every way to print reaches the print object with the receipt's form, and the order
    // as typed (not yet saved) is what prints.
    void printReachesTheOrdersForm()
    {
        QFETCH(QString, way);
        Program program(demoFolder());
        globals().reports = demoFolder() + QStringLiteral("/Reports/");
        Devices devices;
        ReportDevices::setCurrent(&devices);
        OrderForm* form = program.newOrder();
        QVERIFY(form);
        // The keys an earlier test held (Ctrl+S) stay the application's until the next
        // input: a clerk's click comes with none held, and Ctrl would open the designer.
        QTest::keyRelease(form, Qt::Key_Control);
        if (way == QLatin1String("button"))
            form->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
        else if (way == QLatin1String("toolbar"))
            QTest::mouseClick(program.face->ToolBar()->button(QStringLiteral("Print")), Qt::LeftButton);
        else if (way == QLatin1String("key"))
            QTest::keyClick(form->box(QStringLiteral("name")), Qt::Key_F5);
        else
            program.face->menuAction(QStringLiteral("Preview"))->trigger();
        ReportDevices::setCurrent(nullptr);
        QVERIFY2(program.said.isEmpty(), qPrintable(program.texts().join('\n')));
        QCOMPARE(devices.asked,
                 QStringList {way == QLatin1String("preview") ? QStringLiteral("preview Order.FRX")
                                                              : QStringLiteral("print Order.FRX")});
        QVERIFY2(devices.printed.contains(QStringLiteral("ООО Ромашка")), qPrintable(devices.printed));
    }

    // Every text command of the menus is built or says in one line that it is not yet.
    void commandsNotBuiltSaySo()
    {
        Program program(demoFolder());
        for (Face* item : program.face->items()) {
            if (item->type() != Face::Bar || !item->command().isText())
                continue;
            const QString command = item->command().toText();
            if (command.startsWith(QLatin1String("DoObj"), Qt::CaseInsensitive))
                continue;   // a document's method, with no document window open
            if (QStringList {"myfind", "grid", "column", "note", "setup", "qreport", "toexcel", "tohtml"}.contains(
                    command.toLower()))
                continue;   // built, and tested with their windows
            program.said.clear();
            program.face->run(item->command());
            QCOMPARE(program.texts(), QStringList {InterFace::notBuiltText(item->tooltiptext())});
        }
    }

    void messageButtonsInRussian_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("question") << int(MessageButtons::YesNoCancel) << QStringList {"Да", "Нет", "Отмена"};
        QTest::newRow("yes or no") << int(MessageButtons::YesNo) << QStringList {"Да", "Нет"};
        QTest::newRow("error") << 0 << QStringList {"ОК"};
        QTest::newRow("error dialog") << int(MessageButtons::AbortRetryIgnore)
                                      << QStringList {"Прервать", "Повтор", "Пропустить"};
    }

    void messageButtonsInRussian()
    {
        QFETCH(int, code);
        QFETCH(QStringList, captions);
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            box->buttons().last()->click();
        });
        MessageBox::show(QStringLiteral("Вопрос"), code, QStringLiteral("Амбар"));
        QCOMPARE(sorted(shown), sorted(captions));
    }

    // Qt's own texts (file dialogs, standard buttons) come from its Russian translation.
    void standardDialogsInRussian()
    {
        QVERIFY2(AmbarApplication::installRussian(), "qt6-translations-l10n is not installed");
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text().remove('&'), QStringLiteral("Открыть"));
    }

    // A new order shows its zero sums and rates blank; Enter moves from field to field,
    // from "Основание" as well, which keeps its text on one line.
    void blankZerosAndEnterMovesOn()
    {
        Program program(demoFolder());
        OrderForm* form = program.newOrder();
        QVERIFY(form);
        for (const char* field : {"total", "ndssum", "taxsum", "summa"})
            QVERIFY2(form->box(QString::fromLatin1(field))->text().trimmed().isEmpty(), field);
        MyText* name = form->box(QStringLiteral("name"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        auto* ground = form->findChild<MyEdit*>(QStringLiteral("text"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ground));
        ground->insertPlainText(QStringLiteral("Возврат подотчёта"));
        QTest::keyClick(ground, Qt::Key_Return);
        QCOMPARE(ground->value(), QStringLiteral("Возврат подотчёта"));
        QVERIFY(QApplication::focusWidget() != ground);
        QCOMPARE(form->document()->field(QStringLiteral("text")).toText().trimmed(),
                 QStringLiteral("Возврат подотчёта"));
        program.answers << UserInterface::No;
        form->close();
    }

    // The note dialog opens with the focus in its text box.
    void noteDialogTypesAtOnce()
    {
        Program program(demoFolder());
        OrderForm* form = program.newOrder();
        QVERIFY(form);
        bool focused = false;
        QTimer::singleShot(0, [&focused] {
            auto* dialog = qobject_cast<NoteForm*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            focused = dialog->focusWidget() == dialog->edit();
            dialog->reject();
        });
        program.face->run(Value(QStringLiteral("note")));
        QVERIFY(focused);
    }

    // Alt+Down in the date box opens the calendar over the record's date; Enter takes
    // the day chosen with the arrows.
    void dateBoxCalendarOnAKey()
    {
        Program program(demoFolder());
        OrderForm* form = program.newOrder();
        QVERIFY(form);
        MyText* date = form->box(QStringLiteral("date"));
        const QDate today = form->document()->field(QStringLiteral("date")).toDate();
        date->setFocus();
        QTimer::singleShot(0, [] {
            auto* calendar = qobject_cast<Calendar*>(QApplication::activeModalWidget());
            QVERIFY(calendar);
            QTest::keyClick(calendar, Qt::Key_Right);
            QTest::keyClick(calendar, Qt::Key_Return);
        });
        QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(form->document()->field(QStringLiteral("date")).toDate(), today.addDays(1));
        program.answers << UserInterface::No;
        form->close();
    }

    // A ground typed once is offered again in the next order on Alt+Down.
    void groundsUsedBeforeAreOffered()
    {
        Program program(demoFolder());
        const QString typed = QStringLiteral("Оплата по договору 7");
        QPointer<OrderForm> first = program.newOrder();
        QVERIFY(first);
        auto* ground = first->findChild<MyEdit*>(QStringLiteral("text"));
        ground->setFocus();
        ground->insertPlainText(typed);
        QTest::keyClick(ground, Qt::Key_Tab);
        bool recorded = false;
        for (const QString& value : Mru().get(ground->mruField()))
            recorded = recorded || value.trimmed() == typed;
        QVERIFY(recorded);
        program.answers << UserInterface::No;
        first->close();
        QTRY_VERIFY(!first);

        OrderForm* second = program.newOrder();
        QVERIFY(second);
        ground = second->findChild<MyEdit*>(QStringLiteral("text"));
        ground->setFocus();
        QTest::keyClick(ground, Qt::Key_Down, Qt::AltModifier);
        auto* list = second->findChild<MruList*>();
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        const QList<QListWidgetItem*> items = list->list()->findItems(typed, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        list->choose(items.first()->text());
        QCOMPARE(ground->value(), typed);
        program.answers << UserInterface::No;
        second->close();
    }
};

QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
