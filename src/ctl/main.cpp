// ambarctl: the administrator's command-line tool.
#include "app/applicationfunctions.h"
#include "core/functionlibrary.h"
#include "ctl/checkcommand.h"
#include "ctl/commanddispatcher.h"
#include "ctl/dataevalcommand.h"
#include "ctl/initcommand.h"
#include "ctl/integritycommand.h"
#include "ctl/reindexcommand.h"
#include "documents/tradefunctions.h"

#include <QCoreApplication>
#include <QStringConverter>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    registerApplicationFunctions();

    // The trade rules (balances, batches, numbers) for eval --data.
    TradeFunctions::registerAll(FunctionLibrary::instance());

    CommandDispatcher dispatcher;
    // eval with --data is eval itself: without it, it evaluates as before.
    dispatcher.add(std::make_unique<DataEvalCommand>());
    dispatcher.add(std::make_unique<InitCommand>());
    dispatcher.add(std::make_unique<CheckCommand>());
    dispatcher.add(std::make_unique<ReindexCommand>());
    dispatcher.add(std::make_unique<IntegrityCommand>());
    return dispatcher.run(app.arguments().mid(1), out, err);
}
