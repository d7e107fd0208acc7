/*
 * Puts a report on the printer, in a preview or into the designer, each call returning only when
 * the user is done. preview() is a loop: showPreview() says whether the designer was asked for,
 * design() waits in its own event loop until that window closes, then the form is reloaded and the
 * preview shown again. openDesigner is the state they share: while it is set, a preview offers no
 * designer button. Printing and previewing both use the printer from Printers::printer().
 */
#include "ui/reports/reportdevicesui.h"

#include "app/userinterface.h"
#include "reports/reportrun.h"
#include "ui/dialogs/printers.h"
#include "ui/reports/designerwindow.h"
#include "ui/reports/reportmenu.h"
#include "ui/reports/reportpdfsave.h"
#include "ui/shell/interface.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace {

// The designer open now: a preview it opens does not offer another.
QPointer<DesignerWindow> openDesigner;

}   // namespace

ReportDevicesUi& ReportDevicesUi::instance()
{
    static ReportDevicesUi devices;
    return devices;
}

DesignerWindow* ReportDevicesUi::designer() const { return openDesigner; }

QWidget* ReportDevicesUi::parentWidget() { return QApplication::activeWindow(); }

// The copy count is set before the dialog opens so that the dialog starts from it. Returns false
// when the user declines or the rendering fails.
bool ReportDevicesUi::printOn(QPrinter& printer, ReportRun& run, const PrinterOptions& options)
{
    printer.setCopyCount(options.copies);
    bool ok = true;
    if (options.prompt) {
        QPrintDialog dialog(&printer, parentWidget());
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (ok)
        ok = run.render(&printer, options.firstPage, options.lastPage);
    // The copy count is the run's printer's: back to one for whoever prints next.
    printer.setCopyCount(1);
    return ok;
}

bool ReportDevicesUi::print(ReportRun& run, const PrinterOptions& options)
{
    return printOn(Printers::printer(), run, options);
}

bool ReportDevicesUi::showPreview(ReportRun& run)
{
    QPrinter& printer = Printers::printer();
    QPrintPreviewDialog dialog(&printer, parentWidget());
    // The dialog asks for a repaint whenever its view needs new pages, and each time the whole run
    // is rendered again. Capturing the run by reference works because the dialog ends inside this
    // call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&run](QPrinter* device) { run.render(device); });
    ReportPdfSave::addTo(dialog, run);
    bool designing = false;
    if (!openDesigner) {
        if (auto* bar = dialog.findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* design = bar->addAction(QStringLiteral("Конструктор"));
            design->setObjectName(QStringLiteral("designer"));
            // The handler only sets the flag and closes the dialog; the designer is opened by
            // preview() after exec() has returned and the preview is gone.
            QObject::connect(design, &QAction::triggered, &dialog, [&designing, &dialog] {
                designing = true;
                dialog.accept();
            });
        }
    }
    // Lives as long as exec() runs: its constructor swaps the File menu's items and its destructor
    // puts them back on return.
    const ReportMenu menu([&dialog] { Printers::pageSetup(&dialog); },
                          [&] {
                              PrinterOptions options;
                              options.prompt = true;
                              printOn(printer, run, options);
                          });
    dialog.exec();
    return designing;
}

// The form is reloaded even when design() could not open the designer, and the preview then
// returns. A form that fails to reload ends the loop with a message; the result is true in both
// cases.
bool ReportDevicesUi::preview(ReportRun& run)
{
    while (showPreview(run)) {
        design(run.request());
        QString error;
        if (!run.reloadForm(&error)) {
            if (UserInterface* ui = UserInterface::current())
                ui->MBox(Value(error), Value(MessageIcon::Stop), Value(run.request().title));
            break;
        }
    }
    return true;
}

void ReportDevicesUi::place(DesignerWindow* window)
{
    InterFace* face = InterFace::current();
    QMdiArea* area = face && face->window() ? face->window()->mdiArea() : nullptr;
    if (!area) {
        // Closing then destroys the window, which is one of the two signals that end the wait in
        // design().
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return;
    }
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The designer may be closed from within (its own close, a test): its frame goes too.
    QObject::connect(window, &DesignerWindow::closed, sub, &QObject::deleteLater);
    sub->showMaximized();
    area->setActiveSubWindow(sub);
}

bool ReportDevicesUi::design(const ReportRun::Request& request)
{
    auto* window = new DesignerWindow(request);
    QString error;
    if (!window->open(&error)) {
        delete window;
        if (UserInterface* ui = UserInterface::current())
            ui->MBox(Value(error), Value(MessageIcon::Stop), Value(request.title));
        return false;
    }
    // Set before the window is shown, so a preview started from it already finds a designer open.
    openDesigner = window;
    // The menu items can outlive the window by a moment, as the menu is restored only when this
    // function ends; the guard turns a late trigger into nothing.
    QPointer<DesignerWindow> guard(window);
    const ReportMenu menu(ReportMenu::designerItems(
                              [guard] {
                                  if (guard)
                                      guard->printerSetup();
                              },
                              [guard] {
                                  if (guard)
                                      guard->preview();
                              },
                              [guard] {
                                  if (guard)
                                      guard->print();
                              }),
                          {{QStringLiteral("Toolbars…"), QKeySequence(), [guard] {
                                if (guard)
                                    guard->chooseToolbars();
                            }}});
    // The print call returns when the designer is closed, as with the preview.
    QEventLoop loop;
    // Queued, so the window's other closed handlers finish before the loop ends. The destroyed
    // connection covers a window deleted without emitting closed.
    QObject::connect(window, &DesignerWindow::closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    place(window);
    loop.exec();
    // The window may still await its deferred deletion here, and the QPointer would stay set until
    // then; clearing it lets the next preview offer the designer at once.
    openDesigner = nullptr;
    return true;
}
