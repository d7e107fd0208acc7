/*
 * Runs one print job: run() resolves the form file and the final action, remembers the table's
 * record, hands a request to the designer, preview or printer, and puts the table back. resolve()
 * must come before runAction(), since it replaces formfile with a full path and may change the
 * action. Failures while loading or running the report end in error(), which logs and then shows
 * them.
 */
#include "reports/printclass.h"

#include "app/errordetail.h"
#include "app/errorlog.h"
#include "app/modifierkeys.h"
#include "app/preferences.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/picture.h"
#include "engine/table.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kPrintTitle = QStringLiteral("Печать");

int messageBox(const QString& text, int code, const QString& title)
{
    UserInterface* ui = UserInterface::current();
    // Without a user interface nothing is shown and the answer is 0, so a print can run
    // unattended.
    return ui ? ui->MBox(Value(text), Value(code), Value(title)) : 0;
}

}   // namespace

QString PrintClass::uniqueName()
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The clock and a random number are mixed, so names made within one millisecond still differ
    // in all likelihood. Nine base-36 digits after the underscore give a name of 10 characters;
    // the seed's upper part is left unused.
    quint64 seed = quint64(QDateTime::currentMSecsSinceEpoch()) ^ QRandomGenerator::global()->generate64();
    QString name = QStringLiteral("_");
    for (int i = 0; i < 9; ++i) {
        name += QChar(digits[seed % 36]);
        seed /= 36;
    }
    return name;
}

namespace {

// The file itself, or one whose name differs only in letter case (forms copied from an
// old installation keep their upper-case names).
QString existing(const QString& path)
{
    // The directory is listed only when the exact name is missing. Letter case is ignored in the
    // file name alone, not in the folders above it.
    const QFileInfo info(path);
    if (info.exists())
        return info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    }
    return QString();
}

}   // namespace

QString PrintClass::resolvedPath(const QString& name)
{
    // Separators are converted first because the test for '/' below decides whether the name has a
    // folder. A bare "invoice" becomes invoice.FRX in the reports folder; a name with a folder
    // keeps it.
    QString path = QDir::fromNativeSeparators(name.trimmed());
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".FRX");
    if (!path.contains('/'))
        path = QDir(globals().reports).filePath(path);
    return QFileInfo(path).absoluteFilePath();
}

QString PrintClass::existingForm(const QString& name) { return existing(resolvedPath(name)); }

QString PrintClass::newUuid()
{
    QString hex;
    // Each of the 10 characters becomes two hexadecimal digits, 20 in all; the leading underscore
    // makes every result start with 5F.
    for (const QChar c : uniqueName())
        hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar('0')).toUpper();
    return hex;
}

bool PrintClass::resolve()
{
    if (formfile.trimmed().isEmpty()) {
        messageBox(QStringLiteral("Не определен файл отчета."), MessageIcon::Stop, kPrintTitle);
        return false;
    }
    const QString full = resolvedPath(formfile);
    const QString found = existing(full);
    if (found.isEmpty()) {
        messageBox(QStringLiteral("Не найден файл отчета ") + QDir::toNativeSeparators(full) + '.', MessageIcon::Stop,
                   kPrintTitle);
        return false;
    }
    // From here on formfile is the path found on disk, with its real letter case.
    formfile = found;
    uuid = Picture::transform(Value(newUuid()), uuid_mask);
    // The saved setting wins over the member, which serves as the default.
    prompt = Preferences::LocalGet(QStringLiteral("Print.Prompt"), Value(prompt)).toBool();
    if (ModifierKeys::IsShift())
        action = Preview;
    // Tested after Shift, so holding both keys gives Edit.
    if (ModifierKeys::IsCtrl())
        action = Edit;
    return true;
}

bool PrintClass::run(int naction)
{
    // Set before resolve(), which may override it by the keys held down.
    action = naction;
    if (!resolve())
        return false;
    Table* table = WorkAreas::instance().table(alias);
    // Zero means there was no table, and restorePosition() then does nothing.
    recno = table ? table->recNo() : 0;
    try {
        runAction();
    } catch (const std::exception& e) {
        // Exceptions stop here so that the position is restored in any case. run() still answers
        // true: false means only that the form was not resolved.
        error(ErrorDetail::kProgramError, QString::fromUtf8(e.what()), QStringLiteral("print"), 0);
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Restored after the pending events, as their handlers could move the table again.
    restorePosition();
    return true;
}

void PrintClass::runAction()
{
    ReportDevices& devices = ReportDevices::current();
    if (action != Print && action != Preview && action != Edit) {
        messageBox(QStringLiteral("Недопустимая операция для печати"), MessageIcon::Exclamation, title);
        return;
    }
    ReportRun::Request request;
    request.formfile = formfile;
    request.title = title;
    request.subtitle = subtitle;
    request.uuid = uuid;
    request.alias = alias;
    request.forCondition = forCondition;
    request.whileCondition = whileCondition;
    request.document = document;
    request.records = records;
    addRecords(request.records);
    // The designer gets the same request as the other actions, but no report is loaded for it.
    if (action == Edit) {
        devices.design(request);
        return;
    }
    ReportRun report;
    QString reason;
    if (!report.load(request, &reason, rows)) {
        error(ErrorDetail::kProgramError, reason, QStringLiteral("print"), 0);
        return;
    }
    if (action == Preview) {
        devices.preview(report);
    } else {
        ReportDevices::PrinterOptions options;
        // A count outside 1 to 32767 falls back to one copy, so both 0 and 40000 print once.
        options.copies = copies >= 1 && copies <= 32767 ? copies : 1;
        options.firstPage = startpage;
        options.lastPage = endpage;
        options.prompt = prompt;
        devices.print(report, options);
    }
    report.logProblems();
}

void PrintClass::restorePosition()
{
    // The table is looked up again by alias, as it may have been closed while the report ran.
    Table* table = WorkAreas::instance().table(alias);
    if (!table || recno < 1)
        return;
    // A record past the table's end is gone: the table stays where the report left it.
    if (recno <= table->recCount())
        table->standOn(recno);
}

void PrintClass::error(int number, const QString& message, const QString& method, int line)
{
    // The one error the print object has always passed over in silence.
    if (number == 2028)
        return;
    ErrorDetail detail;
    detail.number = number;
    detail.message = message;
    detail.method = method;
    detail.line = line;
    // Logged before the message box, so the record exists while the user is still reading the
    // message.
    ErrorLog::logerror(number, method, line, detail);
    messageBox(QStringLiteral("Message %1\nMethod %2\nLine %3").arg(message, method).arg(line), MessageIcon::Stop,
               QStringLiteral("PrintClass %1").arg(number));
}
