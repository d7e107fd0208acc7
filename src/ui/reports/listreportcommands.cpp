/*
 * Turns the list in a window into a ListSheet, a description of its table and columns, and passes
 * it to the quick report, Excel or HTML. sheetFor() chooses the source: a report window gives its
 * result, another window its grid. When there is no sheet, the two exports turn to exportHook(),
 * which runs the window's own export method or shows a message, while quickReport() just returns
 * false.
 */
#include "ui/reports/listreportcommands.h"

#include "app/modifierkeys.h"
#include "app/userinterface.h"
#include "engine/tempcursor.h"
#include "reports/listexport.h"
#include "reports/quickreport.h"
#include "reports/report.h"
#include "ui/dialogs/progressform.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/myheader.h"
#include "ui/reports/reportdevicesui.h"
#include "ui/reports/reportmodel.h"
#include "ui/reports/reportwindow.h"
#include "ui/shell/interface.h"
#include "ui/shell/listcommands.h"

#include <QHeaderView>
#include <QPrinterInfo>
#include <QWidget>

namespace {

QString captionOf(const QWidget* window) { return window ? window->windowTitle() : QString(); }

// The window's own grid; in a window of two panes, the grid of the pane in focus.
MyGrid* gridFor(QObject* window)
{
    MyGrid* grid = ListCommands::gridOf(window);
    return grid ? grid : ListCommands::activeGridOf(window);
}

}   // namespace

void ListReportCommands::install(InterFace& face)
{
    // The active window is looked up when the command runs, not when it is installed.
    face.setCommand(QStringLiteral("qreport"), [] { quickReport(ListCommands::activeWindow()); });
    face.setCommand(QStringLiteral("toexcel"), [] { toExcel(ListCommands::activeWindow()); });
    face.setCommand(QStringLiteral("tohtml"), [] { toHtml(ListCommands::activeWindow()); });
}

ListSheet ListReportCommands::sheetOf(const MyGrid& grid, const QString& caption)
{
    ListSheet sheet;
    sheet.table = grid.table();
    sheet.caption = caption;
    sheet.summary = grid.summary();
    // Grid columns are numbered from 1, while the header works with sections and places from 0,
    // hence the + 1 in the order: a column dragged to the front has visual index 0 and gets order
    // 1. Hidden columns are included too, marked as not visible.
    for (int number = 1; number <= grid.columnCount(); ++number) {
        const MyColumn* column = grid.gridColumn(number);
        ListSheet::Column out;
        out.source = column->controlsource();
        out.header = column->header()->caption();
        out.inputMask = column->inputmask();
        out.tag = column->tag();
        out.visible = !grid.isColumnHidden(column->section());
        out.width = grid.columnWidth(column->section());
        out.order = grid.horizontalHeader()->visualIndex(column->section()) + 1;
        sheet.columns.append(out);
    }
    return sheet;
}

ListSheet ListReportCommands::sheetOf(const ReportWindow& window)
{
    ListSheet sheet;
    const Report* report = window.report();
    sheet.table = report ? report->result() : nullptr;
    sheet.caption = window.windowTitle();
    // Without a report the sheet has a caption but no table, which sheetFor() takes as no sheet.
    if (!report)
        return sheet;
    const QList<ReportColumn> columns = report->columns();
    const QHeaderView* header = window.grid()->horizontalHeader();
    // A section's number is also the index of its report column; moving columns on screen changes
    // only the visual index.
    for (int section = 0; section < columns.size(); ++section) {
        const ReportColumn& column = columns.at(section);
        ListSheet::Column out;
        out.source = column.field;
        out.header = column.header;
        out.inputMask = ReportModel::pictureOf(column.picture);
        out.visible = !header->isSectionHidden(section);
        out.width = header->sectionSize(section);
        out.order = header->visualIndex(section) + 1;
        sheet.columns.append(out);
    }
    return sheet;
}

std::optional<ListSheet> ListReportCommands::sheetFor(QWidget* window)
{
    // A report window is tried first and decides alone: if it has no result, its grid is not used
    // instead.
    if (auto* reportWindow = qobject_cast<ReportWindow*>(window)) {
        ListSheet sheet = sheetOf(*reportWindow);
        return sheet.table ? std::optional<ListSheet>(std::move(sheet)) : std::nullopt;
    }
    MyGrid* grid = gridFor(window);
    if (!grid || !grid->table())
        return std::nullopt;
    return sheetOf(*grid, captionOf(window));
}

bool ListReportCommands::quickReport(QWidget* window)
{
    const std::optional<ListSheet> list = sheetFor(window);
    if (!list)
        return false;
    // Devices that are already installed stay; the ones with windows are set only when there are
    // none.
    if (!ReportDevices::isInstalled())
        ReportDevices::setCurrent(&ReportDevicesUi::instance());
    const ListSheet& sheet = *list;
    bool shown = false;
    {
        QuickReport report;
        report.printername = QPrinterInfo::defaultPrinterName();
        // Ctrl held at this moment opens the report in the designer instead of the preview.
        if (report.create(sheet))
            shown = report.show(ModifierKeys::IsCtrl() ? QuickReport::Design : QuickReport::Preview);
    }   // the generator goes here, and its files with it
    if (window)
        window->activateWindow();
    return shown;
}

// Answers true once a command is named, whether or not the call succeeds, and false after the
// message. The window must not be null, which both callers check.
bool ListReportCommands::exportHook(QWidget* window, const char* property, const QString& title)
{
    const QString command = window->property(property).toString().trimmed();
    if (!command.isEmpty()) {
        // The command is a method of the window, given the window itself.
        QString method = command;
        // Only the name is kept: "Export(this)" has its bracket at 6 and becomes "Export".
        if (const qsizetype bracket = method.indexOf('('); bracket > 0)
            method.truncate(bracket);
        const QByteArray name = method.trimmed().toLatin1();
        // A method that takes a QObject* is preferred and gets the window; otherwise the name is
        // called without arguments.
        if (window->metaObject()->indexOfMethod(name + "(QObject*)") >= 0)
            QMetaObject::invokeMethod(window, name.constData(), Q_ARG(QObject*, window));
        else
            QMetaObject::invokeMethod(window, name.constData());
        return true;
    }
    if (UserInterface* ui = UserInterface::current())
        ui->messageBox(ListExport::unfitText(), MessageIcon::Information, title);
    return false;
}

bool ListReportCommands::toExcel(QWidget* window)
{
    if (!window)
        return false;
    const std::optional<ListSheet> sheet = sheetFor(window);
    if (!sheet)
        return exportHook(window, "ExportToExcel", ListExport::excelTitle());
    // An empty path from the export means failure.
    return !ListExport::toExcel(*sheet).isEmpty();
}

bool ListReportCommands::toHtml(QWidget* window, int oper)
{
    if (!window)
        return false;
    const std::optional<ListSheet> sheet = sheetFor(window);
    if (!sheet)
        return exportHook(window, "ExportToHtml", ListExport::htmlTitle());
    // Made only once there is a sheet, so the hook runs without a progress bar; it is held until
    // the export has returned.
    const auto progress = ProgressForm::progress(Value(0), Value(QStringLiteral("Экспорт документа в HTML...")));
    int shown = 0;   // the bar moves by whole hundredths, not at every row
    const QString path = ListExport::toHtml(*sheet, oper, QString(), [&](double share) {
        // A share of 0.25 gives 25 and moves the bar; 0.254 gives 25 again and is skipped.
        if (const int percent = int(share * 100); percent > shown) {
            shown = percent;
            progress->setValue(Value::number(QString::number(share, 'f', 2)));
        }
    });
    return !path.isEmpty();
}
