// The lock tests' second process: opens the database named on the command line, runs
// the commands given after "--" in order, reports each on stdout, then waits to be killed.
#include "engine/database.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

// The positions must match what TestDatabase::helperArguments writes: host, port, database, user
// and schema after "postgres", otherwise a folder. An argument that is absent reads as an empty
// string. On return next is the index of the first argument after the options, 7 or 3.
ConnectionOptions optionsFrom(const QStringList& args, int* next)
{
    ConnectionOptions options;
    if (args.value(1) == QLatin1String("postgres")) {
        options.backend = ConnectionOptions::Backend::PostgreSQL;
        options.host = args.value(2);
        options.port = args.value(3).toInt();
        options.database = args.value(4);
        options.user = args.value(5);
        options.schema = args.value(6);
        *next = 7;
    } else {
        options.folder = args.value(2);
        *next = 3;
    }
    return options;
}

// Flushed line by line because output to a pipe is buffered and this process does not end by
// itself: without the flush the waiting test would not see the answer.
void say(const QString& text)
{
    std::fputs(qPrintable(text + QChar('\n')), stdout);
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int next = 0;
    QString error;
    std::unique_ptr<Database> db = Database::open(optionsFrom(args, &next), &error);
    if (!db) {
        say(QStringLiteral("ERROR ") + error);
        return 2;
    }
    // Each command takes its own operands by advancing i. The "--" separator matches no command
    // and is passed over.
    for (int i = next; i < args.size(); ++i) {
        const QString command = args.at(i);
        if (command == QLatin1String("lock-table")) {
            say(db->lockTable(args.value(++i)) ? QStringLiteral("LOCKED") : QStringLiteral("REFUSED"));
        } else if (command == QLatin1String("lock-row")) {
            // Read in a statement of its own, so that the table name is taken before the row
            // number.
            const QString table = args.value(++i);
            say(db->lockRow(table, args.value(++i).toLongLong()) ? QStringLiteral("LOCKED")
                                                                 : QStringLiteral("REFUSED"));
        } else if (command == QLatin1String("begin")) {
            say(db->begin_transaction() ? QStringLiteral("BEGUN") : QStringLiteral("ERROR ") + db->lastError());
        } else if (command == QLatin1String("append")) {
            Table table(*db, args.value(++i));
            const QString field = args.value(++i);
            say(table.append({{field, Value(args.value(++i))}}) ? QStringLiteral("APPENDED")
                                                                : QStringLiteral("ERROR ") + table.lastError());
        }
    }
    // Sent even when a command was refused, so the reader must look at the earlier lines too.
    say(QStringLiteral("READY"));
    // Staying here keeps the connection open, and with it the locks and any transaction begun
    // above.
    for (;;)
        QThread::sleep(60);
}
