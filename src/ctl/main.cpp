// ambarctl: the administrator's command-line tool.
#include "app/applicationfunctions.h"
#include "core/functionlibrary.h"
#include "ctl/checkcommand.h"
#include "ctl/commanddispatcher.h"
#include "ctl/dataevalcommand.h"
#include "ctl/dbfcommand.h"
#include "ctl/exportcommand.h"
#include "ctl/formscommand.h"
#include "ctl/importcommand.h"
#include "ctl/initcommand.h"
#include "ctl/integritycommand.h"
#include "ctl/printcommand.h"
#include "ctl/qreportcommand.h"
#include "ctl/reindexcommand.h"
#include "ctl/reportcommand.h"
#include "documents/tradefunctions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringConverter>
#include <QTextStream>

// Prepares what the commands share, then lets the dispatcher pick one by name. The application's
// kind has to be decided from the raw argv, because its arguments() exist only after it has been
// constructed.
int main(int argc, char** argv)
{
    // Drawing a report needs the fonts of a GUI application, but no display.
    const bool drawing = argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "qreport") == 0);
    // Must happen before QGuiApplication is constructed, which reads the variable then. A platform
    // the user has already chosen is kept.
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        drawing ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Fixed to UTF-8 because the messages are Russian and the locale's encoding might not hold
    // them.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // Both registrations come before dispatcher.run(), so expressions evaluated by a command find
    // the functions.
    registerApplicationFunctions();

    // The trade rules (balances, batches, numbers) for eval --data.
    TradeFunctions::registerAll(FunctionLibrary::instance());

    // Declared after the application, so it is destroyed first, while Qt is still up.
    CommandDispatcher dispatcher;
    // eval with --data is eval itself: without it, it evaluates as before.
    dispatcher.add(std::make_unique<DataEvalCommand>());
    dispatcher.add(std::make_unique<InitCommand>());
    dispatcher.add(std::make_unique<CheckCommand>());
    dispatcher.add(std::make_unique<ReindexCommand>());
    dispatcher.add(std::make_unique<IntegrityCommand>());
    dispatcher.add(std::make_unique<PrintCommand>());
    dispatcher.add(std::make_unique<FormsCommand>());
    dispatcher.add(std::make_unique<ExportCommand>());
    dispatcher.add(std::make_unique<QReportCommand>());
    dispatcher.add(std::make_unique<ReportCommand>());
    dispatcher.add(std::make_unique<DbfCommand>());
    dispatcher.add(std::make_unique<ImportCommand>());
    // mid(1) drops the program's name: for `ambarctl init DIR` the dispatcher receives "init",
    // "DIR".
    return dispatcher.run(app.arguments().mid(1), out, err);
}
