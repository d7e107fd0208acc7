/*
 * Keeps the report objects of a menu in a list whose order gives the bar numbers, and derives the
 * menu's entries from it. A report comes in through Add, which builds it from a class name, then
 * add, which takes ownership, appends it and defines its bar. A chosen bar number leads back
 * through selection to the report at that position.
 */
#include "reports/reports.h"

#include "app/kernel.h"
#include "reports/customercard.h"
#include "reports/itemcard.h"
#include "reports/lefts.h"
#include "reports/reportdelimiter.h"
#include "reports/reportseparator.h"

namespace {

// Class names match without regard to case or surrounding blanks; an unknown one gives null. The
// new report has no parent until add() takes it.
Report* create(const QString& className)
{
    const QString name = className.trimmed().toLower();
    if (name == QLatin1String("customercard"))
        return new CustomerCard;
    if (name == QLatin1String("itemcard"))
        return new ItemCard;
    if (name == QLatin1String("lefts"))
        return new Lefts;
    if (name == QLatin1String("reportseparator"))
        return new ReportSeparator;
    if (name == QLatin1String("reportdelimiter"))
        return new ReportDelimiter;
    return nullptr;
}

}   // namespace

Reports::Reports(QObject* container) : BaseClass(container) { closealiasondestroy = false; }

Reports::~Reports() { clear(); }

Reports* Reports::install()
{
    Kernel* kernel = Kernel::current();
    if (!kernel)
        return nullptr;
    // A repeated call returns the collection already held, so the members are not set up twice.
    if (Reports* existing = current())
        return existing;
    auto* reports = new Reports;
    kernel->adopt(QStringLiteral("REPORTS"), reports);
    reports->Add(QStringLiteral("CUSTOMERCARD"), QStringLiteral("CustomerCard"));
    reports->Add(QStringLiteral("ITEMCARD"), QStringLiteral("ItemCard"));
    reports->Add(QStringLiteral("SP100"), QStringLiteral("ReportSeparator"));
    reports->Add(QStringLiteral("LEFTS"), QStringLiteral("Lefts"));
    reports->makemenu();
    return reports;
}

Reports* Reports::current()
{
    Kernel* kernel = Kernel::current();
    return kernel ? qobject_cast<Reports*>(kernel->member(QStringLiteral("REPORTS"))) : nullptr;
}

QObject* Reports::Add(const QString& name, const QString& className, const QString&, const QString&)
{
    if (member(name))
        return nullptr;
    Report* report = create(className);
    return report ? add(name, report) : nullptr;
}

Report* Reports::add(const QString& name, Report* report)
{
    // The report is owned here from the call on: when its name is taken it is deleted, so the
    // caller must not use the pointer after a null result.
    if (!report || member(name)) {
        delete report;
        return nullptr;
    }
    report->setObjectName(name.toUpper());
    report->setParent(this);
    m_members.append(report);
    DefineBar(report, int(m_members.size()));
    Q_EMIT menuChanged();
    return report;
}

Report* Reports::member(const QString& name) const
{
    for (Report* report : m_members) {
        if (report->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return report;
    }
    return nullptr;
}

void Reports::remove(const QString& name)
{
    Report* report = member(name);
    if (!report)
        return;
    m_members.removeOne(report);
    delete report;
}

void Reports::clear()
{
    // The list is emptied before the deletions, so a member being destroyed can't be found through
    // it.
    const QList<Report*> all = m_members;
    m_members.clear();
    qDeleteAll(all);
}

void Reports::makemenu()
{
    m_bars.clear();
    for (int i = 0; i < m_members.size(); ++i)
        DefineBar(m_members.at(i), i + 1);
    Q_EMIT menuChanged();
}

// A skipped report still uses up its number: of four members with the second refused, bars 1, 3
// and 4 remain, and selection(3) still reaches index 2.
void Reports::DefineBar(Report* report, int number)
{
    if (report->title.isEmpty() || !report->Grant())
        return;
    // An entry with the same number is replaced; the sort keeps the highest number last, where
    // FreeBar reads it.
    m_bars.removeIf([number](const Bar& bar) { return bar.number == number; });
    m_bars.append({number, report->title, report->hotkey, report->hotkeycaption});
    std::sort(m_bars.begin(), m_bars.end(), [](const Bar& a, const Bar& b) { return a.number < b.number; });
}

void Reports::selection(int bar)
{
    if (bar < 1 || bar > m_members.size())
        return;
    lastselectedbar = bar;
    m_members.at(bar - 1)->selection();
}

int Reports::FreeBar() const { return m_bars.isEmpty() ? 1 : m_bars.last().number + 1; }
