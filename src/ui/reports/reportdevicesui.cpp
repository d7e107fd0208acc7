#include "ui/reports/reportdevicesui.h"

#include "app/userinterface.h"
#include "reports/reportrun.h"
#include "ui/dialogs/printers.h"
#include "ui/reports/reportmenu.h"
#include "ui/reports/reportpdfsave.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

ReportDevicesUi& ReportDevicesUi::instance()
{
    static ReportDevicesUi devices;
    return devices;
}

QWidget* ReportDevicesUi::parentWidget() { return QApplication::activeWindow(); }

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

bool ReportDevicesUi::preview(ReportRun& run)
{
    QPrinter& printer = Printers::printer();
    QPrintPreviewDialog dialog(&printer, parentWidget());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&run](QPrinter* device) { run.render(device); });
    ReportPdfSave::addTo(dialog, run);
    const ReportMenu menu([&dialog] { Printers::pageSetup(&dialog); },
                          [&] {
                              PrinterOptions options;
                              options.prompt = true;
                              printOn(printer, run, options);
                          });
    dialog.exec();
    return true;
}

bool ReportDevicesUi::design(const QString&, const QString& title)
{
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(Value(QStringLiteral("Конструктор форм будет доступен позже")), Value(MessageIcon::Information),
                 Value(title));
    return false;
}
