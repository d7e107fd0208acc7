// ListReportCommands: the Service menu's quick report and exports of the active list: the
// list's grid read into a ListSheet, and the window's own export command when it has no grid.
#pragma once

#include "reports/listsheet.h"

class InterFace;
class MyGrid;
class QObject;
class QWidget;

class ListReportCommands {
public:
    // Gives the interface the commands `qreport`, `toexcel` and `tohtml`.
    static void install(InterFace& face);

    // The list as the grid shows it: columns in their own order with display positions,
    // widths, captions and pictures; the caption of the grid's window.
    static ListSheet sheetOf(const MyGrid& grid, const QString& caption);

    // QReport: false when the window has no list or the report was declined.
    static bool quickReport(QWidget* window);
    // ToExcel and ToHTML; a window without a grid may name its own command in its
    // ExportToExcel or ExportToHtml property.
    static bool toExcel(QWidget* window);
    static bool toHtml(QWidget* window, int oper = 0);

private:
    // The window's hook: run when it is set; the unfit message when there is no grid either.
    static bool exportHook(QWidget* window, const char* property, const QString& title);
};
