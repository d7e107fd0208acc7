/*
 * Checks the arguments, opens the document list of a data folder and hands its sheet to the Excel
 * or HTML writer. Bad arguments end in kInvalidInput, while trouble with the folder, the list or
 * the writing ends in kFailure. Messages go to err, and out receives just the path of the finished
 * file.
 */
#include "ctl/exportcommand.h"

#include "app/userinterface.h"
#include "core/expressionerror.h"
#include "ctl/commandoptions.h"
#include "ctl/consoleinterface.h"
#include "ctl/listsource.h"
#include "engine/table.h"
#include "reports/excelexport.h"
#include "reports/htmlexport.h"

#include <QDir>
#include <QFileInfo>

QString ExportCommand::synopsis() const
{
    return QStringLiteral("ПАПКА ТИП --xlsx ФАЙЛ | --html ФАЙЛ [--for УСЛОВИЕ]");
}

QString ExportCommand::summary() const
{
    return QStringLiteral("выгружает список документов типа в книгу Excel или страницу HTML");
}

bool ExportCommand::parse(const QStringList& args, Options* options, QString* error)
{
    QStringList positional;
    if (!CommandOptions::read(args,
                              {{QStringLiteral("--xlsx"), &options->xlsx},
                               {QStringLiteral("--html"), &options->html},
                               {QStringLiteral("--for"), &options->forCondition}},
                              &positional, error))
        return false;
    // The two emptiness tests are equal when both output keys are given or neither is, so this
    // accepts exactly one: with --xlsx alone they are false and true, and parsing goes on.
    if (positional.size() != 2 || options->xlsx.isEmpty() == options->html.isEmpty()) {
        *error = QStringLiteral("нужны папка, тип и один из ключей --xlsx ФАЙЛ или --html ФАЙЛ");
        return false;
    }
    options->folder = positional[0];
    options->type = positional[1];
    return true;
}

int ExportCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Options options;
    QString error;
    if (!parse(args, &options, &error)) {
        err << "ambarctl export: " << error << '\n';
        return kInvalidInput;
    }
    ConsoleInterface ui(err);
    UserInterface* previous = UserInterface::current();
    // The console interface must be current before exportList() runs, because that passes
    // UserInterface::current() to the list source. The previous one is put back before ui goes out
    // of scope.
    UserInterface::setCurrent(&ui);
    const int code = exportList(options, out, err);
    UserInterface::setCurrent(previous);
    return code;
}

int ExportCommand::exportList(const Options& options, QTextStream& out, QTextStream& err)
{
    const QString target = options.xlsx.isEmpty() ? options.html : options.xlsx;
    // The target's parent folder is checked first, so a mistyped path fails before the data folder
    // is opened.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        err << "ambarctl export: нет папки для файла " << QDir::toNativeSeparators(target) << '\n';
        return kFailure;
    }
    ListSource source(UserInterface::current());
    QString error;
    if (!source.open(options.folder, options.type, &error)) {
        err << "ambarctl export: " << error << '\n';
        return kFailure;
    }
    ListSheet sheet = source.sheet();
    sheet.forCondition = options.forCondition;
    bool ok = false;
    // A faulty --for condition surfaces as an exception from the writer; ok then stays false and
    // the common failure branch below reports it.
    try {
        ok = options.xlsx.isEmpty() ? HtmlExport::write(sheet, options.html, &error)
                                    : ExcelExport::write(sheet, options.xlsx, &error);
    } catch (const ExpressionError& fault) {
        error = QStringLiteral("условие %1: %2").arg(options.forCondition, fault.message());
    }
    if (!ok) {
        err << "ambarctl export: " << error << '\n';
        return kFailure;
    }
    out << QDir::toNativeSeparators(target) << '\n';
    return kSuccess;
}
