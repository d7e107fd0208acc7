// The report windows: the File menu while a preview is open, the preview itself, and
// the document windows' Print reaching the print object and the designer.
#include "app/scriptedinterface.h"
#include "core/globals.h"
#include "reports/frxwriter.h"
#include "reports/reportrun.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/reports/designerdocument.h"
#include "ui/reports/designerwindow.h"
#include "ui/reports/reportdevicesui.h"
#include "ui/reports/reportmenu.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Checks the report side of the windows: the File menu that changes while a preview lives, the
// preview dialog, and printing that leads to the designer. The last two work on a small form
// written to a temporary Reports folder. Both open windows that block until closed, so a zero
// timer is armed beforehand to look at the window and close it from inside its own event loop.
class TestReportWindows : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QStringList fileMenu(InterFace& face)
    {
        QStringList items;
        for (QAction* action : face.popupMenu(QStringLiteral("File"))->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return items;
    }

    QString writeForm()
    {
        ReportForm form = ReportForm::blank();
        ReportObject label;
        label.kind = ReportObject::Kind::Label;
        label.band = 0;
        label.width = 30000;
        label.height = 2000;
        // The label prints the value of an expression, so plain text has to go in as a quoted
        // literal.
        label.expression = ReportForm::quoted(QStringLiteral("Проба"));
        form.objects = {label};
        QDir().mkpath(m_dir.filePath(QStringLiteral("Reports")));
        const QString path = m_dir.filePath(QStringLiteral("Reports/List.FRX"));
        QString error;
        // The method returns a path, so QVERIFY, which returns without a value, cannot be used;
        // qFatal ends the whole program instead.
        if (!FrxWriter::write(form, path, &error))
            qFatal("%s", qPrintable(error));
        return path;
    }

private Q_SLOTS:
    void thePreviewSwapsTheFileMenuAndGivesItBack()
    {
        MainWindow window;
        InterFace face(&window);
        InterfaceItems::add(face);
        face.Show();
        const QStringList before = fileMenu(face);
        int printed = 0;
        {
            // The menu is swapped for as long as this object lives, which is why the checks sit in
            // their own block: its end brings the old menu back.
            const ReportMenu menu([] {}, [&printed] { ++printed; });
            const QStringList during = fileMenu(face);
            // Whole entries are compared, so the "&Печать" that must go is not confused with the
            // "&Печать..." that must come.
            for (const char* gone :
                 {"Настройка печати", "&Печать", "Предварительный просмотр", "Настройка формы отчета"})
                QVERIFY2(!during.contains(QString::fromUtf8(gone)), qPrintable(during.join('|')));
            QVERIFY2(during.contains(QStringLiteral("&Настройки принтера")), qPrintable(during.join('|')));
            QVERIFY2(during.contains(QStringLiteral("&Печать...")), qPrintable(during.join('|')));
            // Four entries go and two come, so 12 lines would become 10.
            QCOMPARE(during.size(), before.size() - 2);
            QCOMPARE(menu.added().at(1)->shortcut(), QKeySequence(Qt::Key_F5));
            menu.added().at(1)->trigger();
            QCOMPARE(printed, 1);
        }
        QCOMPARE(fileMenu(face), before);
    }

    void thePreviewShowsTheReport()
    {
        ReportRun run;
        ReportRun::Request request;
        request.formfile = writeForm();
        QString error;
        QVERIFY2(run.load(request, ReportData(QStringLiteral("none"), {}), &error), qPrintable(error));
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w)) {
                    // Visibility is noted before reject(), which hides the dialog and lets
                    // preview() return.
                    shown = dialog->isVisible();
                    dialog->reject();
                }
            }
        });
        QVERIFY(ReportDevicesUi::instance().preview(run));
        QVERIFY(shown);
        QCOMPARE(run.pageCount(), 1);
    }

    void documentsOpenTheDesigner()
    {
        writeForm();
        resetGlobals();
        globals().reports = m_dir.filePath(QStringLiteral("Reports"));
        ScriptedInterface ui;
        UserInterface::setCurrent(&ui);
        QMdiArea area;
        DocumentWindowsUi windows(&area);
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (DesignerWindow* designer = ReportDevicesUi::instance().designer()) {
                // The path is read before the designer closes. With no designer open it stays
                // empty and the last check fails.
                opened = designer->document()->path();
                designer->close();
            }
        });
        const std::optional<Value> result =
            windows.print({QStringLiteral("List"), QStringLiteral("Список"), {}, {}}, 2);
        // The interface is a local object, so it is unregistered before the checks: a failed one
        // returns early and would leave the pointer dangling.
        UserInterface::setCurrent(nullptr);
        QVERIFY(result);
        QCOMPARE(*result, Value(true));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(QFileInfo(opened).fileName(), QStringLiteral("List.FRX"));
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
