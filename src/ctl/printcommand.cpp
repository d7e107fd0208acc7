/*
 * Prints a report form to PDF. run() parses the arguments and surrounds print() with a console
 * interface and the closing of the data connection. print() finds the form, has readRows() fetch
 * the rows, then loads and writes the report. The rows come from a DBF file, from a table of the
 * data folder, or from nowhere when no alias is given.
 */
#include "ctl/printcommand.h"

#include "app/application.h"
#include "app/dataconnection.h"
#include "app/setup.h"
#include "app/workareas.h"
#include "core/dbftable.h"
#include "core/globals.h"
#include "ctl/commandoptions.h"
#include "ctl/consoleinterface.h"
#include "engine/table.h"
#include "reports/printclass.h"
#include "reports/reportrun.h"

#include <QDir>
#include <QFileInfo>

QString PrintCommand::synopsis() const
{
    return QStringLiteral("ПАПКА ФОРМА [--alias ТАБЛИЦА] [--for УСЛОВИЕ] [--title ЗАГОЛОВОК] --pdf ФАЙЛ");
}

QString PrintCommand::summary() const
{
    return QStringLiteral("печатает форму отчета по таблице папки данных (или по файлу DBF) в PDF");
}

bool PrintCommand::parse(const QStringList& args, Options* options, QString* error)
{
    QStringList positional;
    if (!CommandOptions::read(args,
                              {{QStringLiteral("--alias"), &options->alias},
                               {QStringLiteral("--for"), &options->forCondition},
                               {QStringLiteral("--title"), &options->title},
                               {QStringLiteral("--pdf"), &options->pdf}},
                              &positional, error))
        return false;
    // The options can come in any order, but exactly two positional words must remain: the folder,
    // then the form. --pdf is the one option that is required.
    if (positional.size() != 2 || options->pdf.isEmpty()) {
        *error = QStringLiteral("нужны папка, форма и --pdf ФАЙЛ");
        return false;
    }
    options->folder = positional[0];
    options->form = positional[1];
    return true;
}

int PrintCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Options options;
    QString error;
    if (!parse(args, &options, &error)) {
        err << "ambarctl print: " << error << '\n';
        return kInvalidInput;
    }
    ConsoleInterface ui(err);
    // `ui` is a local object, so the previous interface has to be put back before returning, or
    // the global pointer would dangle.
    UserInterface* previous = UserInterface::current();
    UserInterface::setCurrent(&ui);
    // The result is held in a variable so that the connection is closed and the interface restored
    // after failures as well.
    const int code = print(options, out, err);
    // Before the Qt application goes, which the SQL drivers need.
    DataConnection::instance().close();
    UserInterface::setCurrent(previous);
    return code;
}

bool PrintCommand::readRows(const Options& options, ReportData* data, QString* error)
{
    // Without --alias there is nothing to read: `data` stays as the caller made it, and no data
    // folder is connected.
    if (options.alias.isEmpty())
        return true;
    // A file of its own: a free table, read by the codec.
    if (options.alias.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) || QFileInfo(options.alias).isFile()) {
        DbfTable table;
        if (!table.open(options.alias)) {
            *error = QStringLiteral("таблица %1 не читается: %2").arg(options.alias, table.errorString());
            return false;
        }
        *data = ReportData::fromDbf(table);
        return true;
    }
    // The settings and globals are set up before the folder is opened, in the same order as
    // ListSource::open() does it.
    Application::set();
    Application::createGlobals();
    if (!Setup::openDataFolder(options.folder, UserInterface::current())) {
        *error = QStringLiteral("данные папки %1 не подключены").arg(options.folder);
        return false;
    }
    Table* table = WorkAreas::instance().open(options.alias);
    if (!table) {
        *error = QStringLiteral("таблица %1 не открывается: %2").arg(options.alias, WorkAreas::instance().lastError());
        return false;
    }
    (void)table->goTop();
    *data = ReportData::fromTable(*table, false);
    return true;
}

int PrintCommand::print(const Options& options, QTextStream& out, QTextStream& err)
{
    // Set before PrintClass is asked for the form, so that the lookup works with this folder's
    // Reports directory.
    globals().reports = QDir(options.folder).filePath(QStringLiteral("Reports"));
    // Checked before any rows are read, so a mistyped form name fails without connecting to the
    // data. The message shows the resolved path, which tells the user where the form was expected.
    const QString form = PrintClass::existingForm(options.form);
    if (form.isEmpty()) {
        err << "ambarctl print: не найден файл отчета "
            << QDir::toNativeSeparators(PrintClass::resolvedPath(options.form)) << '\n';
        return kFailure;
    }
    ReportData data(options.alias, {});
    QString error;
    if (!readRows(options, &data, &error)) {
        err << "ambarctl print: " << error << '\n';
        return kFailure;
    }
    ReportRun::Request request;
    request.formfile = form;
    request.title = options.title;
    request.uuid = PrintClass::newUuid();
    request.forCondition = options.forCondition;
    ReportRun report;
    // The || stops at the first failure, so writePdf() runs only on a loaded report and `error`
    // holds the message of the step that failed. `data` is moved from here and must not be used
    // afterwards.
    if (!report.load(request, std::move(data), &error) || !report.writePdf(options.pdf, &error)) {
        err << "ambarctl print: " << error << '\n';
        return kFailure;
    }
    // Problems are printed as warnings and do not change the exit code: the PDF has already been
    // written.
    for (const QString& problem : report.problems())
        warn(err, problem);
    out << QDir::toNativeSeparators(options.pdf) << ": " << report.pageCount() << " стр.\n";
    return kSuccess;
}
