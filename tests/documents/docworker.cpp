// The document tests' second copy of the program: opens the database named on the
// command line, runs the commands after it in order, reports each on stdout, then waits
// to be killed. "hang-save" and "hang-delete" stop inside the transaction.
#include "support_documents.h"

#include "app/workareas.h"
#include "core/globals.h"
#include "documents/baseclass.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fputs(qPrintable(text + QChar('\n')), stdout);
    std::fflush(stdout);
}

[[noreturn]] void waitToBeKilled()
{
    for (;;)
        QThread::sleep(60);
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int next = 0;
    QString error;
    std::unique_ptr<Database> db = DocDatabase::openFromArguments(args, &next, &error);
    if (!db) {
        say(QStringLiteral("ERROR ") + error);
        return 2;
    }
    globals().userid = QStringLiteral("worker");
    ScriptedInterface ui;
    UserInterface::setCurrent(&ui);
    openWorkAreas(*db);
    TestDocument* document = BaseClass::make<TestDocument>();
    for (int i = next; i < args.size(); ++i) {
        const QString command = args.at(i);
        if (command == QLatin1String("load")) {
            Table* t = document->table();
            say(document->Open(Value(args.value(++i))) && t->field("docid").toText() == args.value(i)
                    ? QStringLiteral("LOADED")
                    : QStringLiteral("NOT LOADED"));
        } else if (command == QLatin1String("set")) {
            const QString field = args.value(++i);
            document->setField(field, Value(args.value(++i)));
            say(QStringLiteral("SET"));
        } else if (command == QLatin1String("lines")) {
            document->contents->setLines(
                {{QStringLiteral("W1"), 1}, {QStringLiteral("W2"), 2}, {QStringLiteral("W3"), 3}});
            document->changes = true;
            say(QStringLiteral("LINES"));
        } else if (command == QLatin1String("save")) {
            say(document->Save() ? QStringLiteral("SAVED") : QStringLiteral("NOT SAVED"));
        } else if (command == QLatin1String("hang-save")) {
            // Stops on the second line, after the header and one line were written.
            document->contents->handler->onSave = [] {
                static int line = 0;
                if (++line == 2) {
                    say(QStringLiteral("INSIDE"));
                    waitToBeKilled();
                }
            };
            document->Save();
        } else if (command == QLatin1String("hang-delete")) {
            // On the second line the handler has already changed the lines table inside
            // the transaction, as the stock handlers do, when the process stops.
            Database* connection = db.get();
            const QString key = args.value(++i);
            document->contents->handler->onDelete = [connection, key] {
                static int line = 0;
                if (++line == 2) {
                    if (!connection->run(QStringLiteral("UPDATE \"TLines\" SET \"_deleted\" = 1 WHERE \"docid\" = ?"),
                                         {key}))
                        std::exit(3);   // never INSIDE: the test waiting for it fails
                    say(QStringLiteral("INSIDE"));
                    waitToBeKilled();
                }
            };
            ui.answer(UserInterface::Yes);
            document->Delete(Value(key));
        }
    }
    say(QStringLiteral("READY"));
    waitToBeKilled();
}
