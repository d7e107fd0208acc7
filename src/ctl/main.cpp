// ambarctl: the administrator's command-line tool.
#include "ctl/commanddispatcher.h"
#include "ctl/evalcommand.h"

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

    CommandDispatcher dispatcher;
    dispatcher.add(std::make_unique<EvalCommand>());
    return dispatcher.run(app.arguments().mid(1), out, err);
}
