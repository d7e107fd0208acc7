/*
 * Runs a report from its parameters to a cursor of rows, which can then be shown, printed or used
 * to open the document behind a row. selection() has GetParameters load the stored choices, offer
 * them in the dialog and save them, and then run() calls build() and keeps the cursor in m_result.
 * Each key has a lower and an upper bound derived from it, so ExpandParameters has to follow a
 * change of the keys.
 */
#include "reports/report.h"

#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/preferences.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "documents/rights.h"
#include "engine/tempcursor.h"
#include "reports/printclass.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "reports/reportwindows.h"

namespace {

// Ten blanks and ten of the highest character: every key lies between them.
void expand(const QString& value, QString* min, QString* max)
{
    // A chosen key becomes both bounds, so 0001 gives the range 0001 to 0001. Trimming serves just
    // the test for blank; the value is stored with its padding.
    const QString key = value.trimmed();
    *min = key.isEmpty() ? QString(10, QChar(' ')) : value;
    *max = key.isEmpty() ? QString(10, QChar(0xFF)) : value;
}

}   // namespace

Report::Report(QObject* container) : BaseClass(container)
{
    // The result is a private cursor, not a work area: there is nothing of ours to close.
    closealiasondestroy = false;
    ExpandParameters();
}

Report::~Report() = default;

bool Report::selection()
{
    if (!GetParameters())
        return false;
    Database* db = WorkAreas::instance().database();
    return db && run(*db);
}

bool Report::GetParameters()
{
    // Stored choices are loaded before the hook, so the hook can still change them and the layout.
    // If it returns false, the dialog is not opened and nothing is saved.
    LoadParm();
    QueryLayout layout;
    if (!HookForm(layout))
        return false;
    if (!ReportWindows::current().askParameters(*this, layout))
        return false;
    if (!datemax.isValid())
        datemax = farEnd();
    SaveParm();
    return true;
}

bool Report::HookForm(QueryLayout&) { return true; }

void Report::LoadParm()
{
    // Reading starts from the present values, which stay in force when no stored ones are found.
    QueryParameters stored = parameters();
    if (Preferences::ReadQueryPref(clsid, stored))
        setParameters(stored);
    ExpandParameters();
}

void Report::SaveParm()
{
    // The dialog may have changed the keys, so the bounds are brought into line before the report
    // runs.
    ExpandParameters();
    Preferences::SaveQueryPref(clsid, parameters());
}

void Report::ExpandParameters()
{
    expand(ownerid, &minownerid, &maxownerid);
    expand(custid, &mincustid, &maxcustid);
    expand(groupid, &mingroupid, &maxgroupid);
    expand(itemid, &minitemid, &maxitemid);
}

// The values are matched by position, so this order must follow the fields of QueryParameters.
QueryParameters Report::parameters() const { return {datemin, datemax, ownerid, custid, groupid, itemid}; }

void Report::setParameters(const QueryParameters& values)
{
    datemin = values.datemin;
    datemax = values.datemax.isValid() ? values.datemax : farEnd();
    ownerid = values.ownerid;
    custid = values.custid;
    groupid = values.groupid;
    itemid = values.itemid;
    ExpandParameters();
}

bool Report::run(Database& db)
{
    UserInterface* ui = UserInterface::current();
    // A missing choice leaves a window that is open as it was.
    const QString missing = missingChoice();
    m_message = missing;
    if (!missing.isEmpty()) {
        if (ui)
            ui->MBox(missing, MessageIcon::Information, title);
        return false;
    }
    ReportWindows& windows = ReportWindows::current();
    // The window goes first, while the result it shows still exists; the result is moved away
    // after that.
    windows.close(*this);
    // A result that outlived its window (or was built without one) is emptied and filled
    // again by the builder: making a private table costs more than the rows of a card.
    m_previous = std::move(m_result);
    windows.busy(workingText());
    QString message;
    std::unique_ptr<TempCursor> built = build(db, &message);
    // Whatever the builder did not claim through takePrevious is freed here. If the build fails,
    // the old result is therefore gone too.
    m_previous.reset();
    windows.idle();
    m_message = message;
    // A builder that returns null without a message ends the run silently.
    if (!built) {
        if (ui && !message.isEmpty())
            ui->MBox(message, MessageIcon::Information, title);
        return false;
    }
    m_result = std::move(built);
    m_result->goTop();
    // With direct set no window opens, but the result stays available to Print.
    if (!direct)
        windows.show(*this);
    return true;
}

void Report::dropResult() { m_result.reset(); }

std::unique_ptr<TempCursor> Report::build(Database&, QString*) { return nullptr; }

// Ownership passes to the caller, so a second call in the same run gets null.
std::unique_ptr<TempCursor> Report::takePrevious() { return std::move(m_previous); }

// The statement is composed again only when inputs differ from the last ones. Everything compose
// depends on must be listed there, or an old statement is returned. The reference points to the
// stored statement, which a later call may replace.
const Sql& Report::statementFor(const QStringList& inputs, const std::function<Sql()>& compose)
{
    if (inputs != m_statementInputs || m_statement.isEmpty()) {
        m_statement = compose();
        m_statementInputs = inputs;
    }
    return m_statement;
}

QPair<QString, QString> Report::documentOfRow() const
{
    if (!m_result || m_result->eof() || m_result->bof())
        return {};
    const QString docid = m_result->field(QStringLiteral("docid")).toText().trimmed();
    const QString object = m_result->field(QStringLiteral("object")).toText().trimmed();
    if (docid.isEmpty() || object.isEmpty())
        return {};
    return {object, docid};
}

bool Report::isTotalRow(int row) const
{
    if (!m_result || row < 0)
        return false;
    // The total row is the last one the builder appends.
    return row == int(m_result->recCount()) - 1;
}

bool Report::Print(int what)
{
    if (!m_result)
        return false;
    ReportRun::Request request;
    request.formfile = PrintClass::existingForm(formfile);
    if (request.formfile.isEmpty())
        request.formfile = PrintClass::resolvedPath(formfile);
    request.title = title;
    request.subtitle = subtitle;
    request.uuid = PrintClass::newUuid();
    request.alias = alias;
    ReportDevices& devices = ReportDevices::current();
    // Editing needs no rows, so the form goes to the designer before the cursor is touched.
    if (what == PrintClass::Edit)
        return devices.design(request);
    const qint64 recno = m_result->recNo();
    ReportRun report;
    QString reason;
    bool ok = report.load(request, &reason, m_result.get());
    if (ok)
        ok = what == PrintClass::Preview ? devices.preview(report) : devices.print(report, {});
    else if (UserInterface* ui = UserInterface::current())
        ui->MBox(reason, MessageIcon::Exclamation, title);
    // Loading and output may move the cursor, so it returns to its row after a failure as well.
    m_result->standOn(recno);
    return ok;
}

bool Report::Grant(int) const { return Rights::Admin() || Rights::tableAllows(objectName(), 5); }

bool Report::Open()
{
    const auto [object, docid] = documentOfRow();
    if (docid.isEmpty())
        return false;
    Kernel* kernel = Kernel::current();
    QObject* type = kernel ? kernel->RefDocumentName(object) : nullptr;
    if (!type)
        return false;
    // An empty answer from the call counts as failure, just like a false one.
    const std::optional<Value> opened = MethodCall::call(type, QStringLiteral("Open"), {Value(docid)});
    return opened && opened->toBool();
}
