// ReportWindowsUi: the program's windows of the reports: the parameter dialog, the list
// window in the main window's area, the working text, and the Reports menu pad.
#pragma once

#include "reports/reportwindows.h"

#include <QHash>
#include <QPointer>
#include <memory>

class InfoWindow;
class InterFace;
class QMdiArea;
class QMdiSubWindow;
class Reports;

class ReportWindowsUi : public ReportWindows {
public:
    explicit ReportWindowsUi(QMdiArea* area);
    ~ReportWindowsUi() override;

    // Creates the collection as the kernel's member and puts its pad "Отчеты" (Alt+J)
    // before the Window pad, one entry per report; installs these windows once.
    static void install(InterFace& face);

    bool askParameters(Report& report, const QueryLayout& layout) override;
    void show(Report& report) override;
    void close(Report& report) override;
    void busy(const QString& text) override;
    void idle() override;

    QMdiSubWindow* windowOf(const Report& report) const;

private:
    static void fillMenu(InterFace& face, Reports& reports);

    QPointer<QMdiArea> m_area;
    QHash<const Report*, QPointer<QMdiSubWindow>> m_windows;
    std::unique_ptr<InfoWindow> m_info;
};
