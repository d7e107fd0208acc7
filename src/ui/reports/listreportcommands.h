// ListReportCommands: the Service menu's quick report and exports of the active list: the
// list's grid read into a ListSheet, and the window's own export command when it has no grid.
#pragma once

#include "reports/listsheet.h"

#include <optional>

class InterFace;
class MyGrid;
class ReportWindow;
class QObject;
class QWidget;

class ListReportCommands {
public:
    // Gives the interface the commands `qreport`, `toexcel` and `tohtml`.
    static void install(InterFace& face);

    // The list as the grid shows it: columns in their own order with display positions,
    // widths, captions and pictures; the caption of the grid's window.
    static ListSheet sheetOf(const MyGrid& grid, const QString& caption);
    // A report's list window: its result table with the window's columns, rows as shown
    // (the total row among them).
    static ListSheet sheetOf(const ReportWindow& window);

    // QReport: false when the window has no list or the report was declined.
    static bool quickReport(QWidget* window);
    // ToExcel and ToHTML; a window without a grid may name its own command in its
    // ExportToExcel or ExportToHtml property.
    static bool toExcel(QWidget* window);
    static bool toHtml(QWidget* window, int oper = 0);

private:
    // The list of the window: its grid (in a window of two panes, the one in focus) or the
    // report it shows; nothing when it holds neither.
    static std::optional<ListSheet> sheetFor(QWidget* window);
    // The window's hook: run when it is set; the unfit message when there is no grid either.
    static bool exportHook(QWidget* window, const char* property, const QString& title);
};
