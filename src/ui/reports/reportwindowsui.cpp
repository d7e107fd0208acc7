/*
 * Connects the reports to the main window: menu entries start them, a dialog asks for their
 * parameters, and MDI subwindows hold their results. install builds one shared instance, hands it
 * to ReportWindows and fills the menu, where each entry's command passes its report number to
 * TradeRules::ReportsSelection. m_windows leads from a report to its subwindow, and show and close
 * keep it up to date.
 */
#include "ui/reports/reportwindowsui.h"

#include "documents/traderules.h"
#include "reports/report.h"
#include "reports/reports.h"
#include "ui/dialogs/infowindow.h"
#include "ui/reports/queryform.h"
#include "ui/reports/reportwindow.h"
#include "ui/shell/face.h"
#include "ui/shell/interface.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {
ReportWindowsUi* g_installed = nullptr;
}

ReportWindowsUi::ReportWindowsUi(QMdiArea* area) : m_area(area) {}

ReportWindowsUi::~ReportWindowsUi()
{
    for (const QPointer<QMdiSubWindow>& window : std::as_const(m_windows)) {
        if (window)
            window->close();
    }
    // The handler in install deletes the instance through g_installed, so clearing it here lets a
    // later install build a new one.
    if (g_installed == this)
        g_installed = nullptr;
}

void ReportWindowsUi::install(InterFace& face)
{
    Reports* reports = Reports::install();
    if (!reports)
        return;
    // Only the windows are guarded against a second call; the pad, the popup and the entries below
    // are added to the given interface on every call.
    if (!g_installed && face.window()) {
        // Owned by the collection's life: it goes with the main window's area.
        g_installed = new ReportWindowsUi(face.window()->mdiArea());
        ReportWindows::setCurrent(g_installed);
        // ReportWindows lets go of the instance before it is deleted, so no report can reach it
        // afterwards.
        QObject::connect(face.window(), &QObject::destroyed, [] {
            ReportWindows::setCurrent(nullptr);
            delete g_installed;
        });
    }
    face.Add(Face::Pad, QStringLiteral("PadReports"), QString(), Value(QStringLiteral("\\<Отчеты")),
             Value(QStringLiteral("Alt+J")), Value(), Value(), Value(QStringLiteral("Отчеты")));
    // Add appends to the end of the table and pads are drawn in table order, hence the move.
    // PadWindow must already be in the table, otherwise moveBefore changes nothing.
    face.moveBefore(QStringLiteral("PadReports"), QStringLiteral("PadWindow"));
    face.Add(Face::Popup, QStringLiteral("Reports"), QStringLiteral("PadReports"));
    fillMenu(face, *reports);
}

// Report 7 becomes the item "Report7" with the command "report7", which InterFace looks up when
// the entry is chosen. A separator title gets neither a command nor an action.
void ReportWindowsUi::fillMenu(InterFace& face, Reports& reports)
{
    for (const Reports::Bar& bar : reports.bars()) {
        const QString name = QStringLiteral("Report%1").arg(bar.number);
        const QString command = QStringLiteral("report%1").arg(bar.number);
        const bool line = bar.title == QLatin1String("\\-") || bar.title == QLatin1String("\\|");
        // The mask 0 keeps SetState from switching the entry with the active window; false asks
        // for no toolbar button.
        face.Add(Face::Bar, name, QStringLiteral("Reports"), Value(bar.title),
                 bar.hotkey.isEmpty() ? Value() : Value(bar.hotkey), line ? Value() : Value(command), Value(),
                 Value(bar.title), Value(false), Value(qint64(0)));
        if (!line) {
            const int number = bar.number;
            face.setCommand(command, [number] { TradeRules::ReportsSelection(number); });
        }
    }
}

// The form starts from the report's present parameters, and they are written back only when it is
// accepted, so a cancel leaves the report as it was.
bool ReportWindowsUi::askParameters(Report& report, const QueryLayout& layout)
{
    QueryForm form(layout, m_area ? m_area->window() : nullptr);
    form.setWindowTitle(report.title);
    form.setText(report.text);
    form.setValues(report.parameters());
    if (!form.showModal())
        return false;
    report.setParameters(form.values());
    return true;
}

void ReportWindowsUi::show(Report& report)
{
    if (!m_area)
        return;
    auto* window = new ReportWindow(report, m_area);
    QMdiSubWindow* sub = window->subWindow();
    // Closing the window closes the result with it.
    QPointer<Report> owner(&report);
    QObject::connect(sub, &QObject::destroyed, [this, owner, sub] {
        if (owner && m_windows.value(owner.data()) == sub) {
            m_windows.remove(owner.data());
            owner->dropResult();
        }
    });
    m_windows.insert(&report, sub);
    // The stored layout is applied before the window is shown, so it does not jump into place
    // before the user's eyes.
    window->RestoreView();
    sub->show();
    window->grid()->setFocus();
}

void ReportWindowsUi::close(Report& report)
{
    // The entry goes before the window closes, so the handler connected in show finds no match and
    // does not call dropResult.
    QPointer<QMdiSubWindow> sub = m_windows.take(&report);
    if (sub)
        sub->close();
}

// An empty text changes nothing: a text already on screen stays until idle or the next non-empty
// one.
void ReportWindowsUi::busy(const QString& text)
{
    if (!text.isEmpty())
        m_info = InfoWindow::info(text);
}

void ReportWindowsUi::idle() { m_info.reset(); }

QMdiSubWindow* ReportWindowsUi::windowOf(const Report& report) const { return m_windows.value(&report); }
