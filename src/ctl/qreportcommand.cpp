/*
 * Checks the command line, opens the list of one document type through a ListSource and has
 * QuickReport write a form from that list's sheet. The run method handles the arguments and puts a
 * console interface in place for the duration of writeForm, which does the work and returns the
 * exit code. Messages go to err, and only a written form is reported on out.
 */
#include "ctl/qreportcommand.h"

#include "app/userinterface.h"
#include "ctl/consoleinterface.h"
#include "ctl/listsource.h"
#include "reports/quickreport.h"

#include <QDir>
#include <QFileInfo>

QString QReportCommand::synopsis() const { return QStringLiteral("ПАПКА ТИП --frx ФАЙЛ"); }

QString QReportCommand::summary() const
{
    return QStringLiteral("записывает форму быстрого отчета по списку документов типа");
}

int QReportCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QString frx;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // A --frx that comes last has no value, so it falls through to the next test and is
        // refused as an unknown key. When repeated, the last one wins.
        if (args[i] == QLatin1String("--frx") && i + 1 < args.size()) {
            frx = args[++i];
            continue;
        }
        if (args[i].startsWith(QLatin1String("--"))) {
            err << "ambarctl qreport: неизвестный ключ " << args[i] << '\n';
            return kInvalidInput;
        }
        positional.append(args[i]);
    }
    if (positional.size() != 2 || frx.isEmpty()) {
        err << "ambarctl qreport: нужны папка, тип и --frx ФАЙЛ\n";
        return kInvalidInput;
    }
    ConsoleInterface ui(err);
    UserInterface* previous = UserInterface::current();
    UserInterface::setCurrent(&ui);
    const int code = writeForm(positional[0], positional[1], frx, out, err);
    // The current interface points at the local ui, so the previous one must be back before this
    // function returns. An early return added above would leave a dangling pointer.
    UserInterface::setCurrent(previous);
    return code;
}

int QReportCommand::writeForm(const QString& folder, const QString& type, const QString& frx, QTextStream& out,
                              QTextStream& err)
{
    const QFileInfo target(frx);
    if (!QFileInfo(target.absolutePath()).isDir()) {
        err << "ambarctl qreport: нет папки для файла " << QDir::toNativeSeparators(frx) << '\n';
        return kFailure;
    }
    ListSource source(UserInterface::current());
    QString error;
    if (!source.open(folder, type, &error)) {
        err << "ambarctl qreport: " << error << '\n';
        return kFailure;
    }
    QuickReport report;
    report.tmpfile = false;
    report.mute = true;
    report.reportname = target.completeBaseName();
    report.reportfile = target.absoluteFilePath();
    // The memo file sits beside the form under the same base name: forms/list.a.frx gets
    // forms/list.a.FRT, since only the last suffix is dropped.
    report.reportmemo = target.absolutePath() + '/' + target.completeBaseName() + QStringLiteral(".FRT");
    // A list wider than the page is cut, as the clerk who answers Yes gets it.
    report.orientation = 2;
    if (!report.create(source.sheet())) {
        err << "ambarctl qreport: "
            << (report.lastError().isEmpty() ? QStringLiteral("форма не записана") : report.lastError()) << '\n';
        return kFailure;
    }
    out << QDir::toNativeSeparators(report.reportfile) << ": " << report.rows().size() << " строк формы\n";
    return kSuccess;
}
