/*
 * Creates a new data folder, empty or with a demonstration firm, in a local database or on a
 * server. parse() turns the arguments into Options and refuses combinations that make no sense;
 * run() builds the settings and an optional filler from them and passes both to
 * DataFolder::create(). The print forms are written only after that has succeeded, through the
 * same code as the forms command.
 */
#include "ctl/initcommand.h"

#include "ctl/demofirm.h"
#include "ctl/formscommand.h"
#include "ctl/passwordprompt.h"
#include "ctl/serverkeys.h"
#include "engine/database.h"

#include <QElapsedTimer>

QString InitCommand::synopsis() const
{
    return QStringLiteral("[--demo [--seed N]] ПАПКА [--title ЗАГОЛОВОК] [--server ХОСТ [--port ПОРТ] "
                          "--database БАЗА [--user ПОЛЬЗОВАТЕЛЬ] [--schema СХЕМА]]");
}

QString InitCommand::summary() const
{
    return QStringLiteral("создаёт папку данных (с --demo — с демонстрационной фирмой)");
}

// ServerKeys sees each argument first and can move `i` past a value it takes. What must hold for
// the command line as a whole is checked after the loop, so the options may come in any order.
std::optional<InitCommand::Options> InitCommand::parse(const QStringList& args, QString* error)
{
    Options options;
    ServerKeys server;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const ServerKeys::Taken taken = server.take(args, &i, error);
        if (taken == ServerKeys::Taken::Refused)
            return std::nullopt;
        if (taken == ServerKeys::Taken::Yes)
            continue;
        // Takes the next argument as the option's value and steps `i` over it, so the loop does
        // not read it again as a folder. A missing or empty value is refused.
        auto value = [&](QString* target) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
                *error = QStringLiteral("после %1 нужно значение").arg(arg);
                return false;
            }
            *target = args.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--seed")) {
            bool ok = false;
            // The comma operator stores the number first and then tests `ok`, which toULongLong()
            // has just set. The message below replaces the one from value(), so a missing number
            // and a malformed one read the same.
            if (!value(&text) || !(options.seed = text.toULongLong(&ok), ok)) {
                *error = QStringLiteral("--seed: нужно целое неотрицательное число");
                return std::nullopt;
            }
            options.seedGiven = true;
        } else if (arg == QLatin1String("--title")) {
            if (!value(&options.title))
                return std::nullopt;
        } else if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("неизвестный параметр %1").arg(arg);
            return std::nullopt;
        } else if (options.folder.isEmpty()) {
            options.folder = arg;
        } else {
            *error = QStringLiteral("лишний аргумент %1").arg(arg);
            return std::nullopt;
        }
    }
    if (options.folder.isEmpty()) {
        *error = QStringLiteral("не указана папка данных");
        return std::nullopt;
    }
    // Needs seedGiven rather than the seed's value, because 0 is a valid seed.
    if (options.seedGiven && !options.demo) {
        *error = QStringLiteral("--seed имеет смысл только вместе с --demo");
        return std::nullopt;
    }
    if (!server.finish(&options.server, error))
        return std::nullopt;
    return options;
}

int InitCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const std::optional<Options> options = parse(args, &error);
    if (!options) {
        err << "ambarctl init: " << error << '\n';
        return kInvalidInput;
    }
    DataFolder folder(options->folder);
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    QList<DataFolder::Setting> settings = options->demo ? DemoFirm::settings() : QList<DataFolder::Setting>();
    // Appended after the demonstration firm's own settings, so the title given by the user is the
    // later entry.
    if (!options->title.isEmpty())
        settings.append({QStringLiteral("Boot"), QStringLiteral("Title"), options->title});
    // Built even without --demo, but used only through the filler. It has to outlive create(),
    // since the lambda refers to it and its summary is read afterwards.
    DemoFirm firm(options->seedGiven ? options->seed : DemoFirm::kDefaultSeed);
    DataFolder::Filler fill;
    if (options->demo)
        fill = [&firm](Database& db, QString* error) { return firm.fill(db, error); };
    QElapsedTimer timer;
    timer.start();
    if (!folder.create(options->server, settings, &error, fill)) {
        err << "ambarctl init: " << error << '\n';
        return kFailure;
    }
    out << "Папка данных создана: " << options->folder << '\n';
    // A new firm prints from the first day: its folder gets the print forms.
    if (!FormsCommand::install(options->folder, false, out, err))
        return kFailure;
    if (options->demo) {
        // The counts are read only now, after create() has run the filler.
        const DemoFirm::Summary& s = firm.summary();
        out << "Демонстрационная фирма: клиентов " << s.customers << ", групп " << s.groups << ", товаров " << s.items
            << ", поставок " << s.supplies << " (партий " << s.batches << "), накладных " << s.invoices
            << ", приходных ордеров " << s.orders << ", расходных ордеров " << s.payments << "; " << timer.elapsed()
            << " мс\n";
    }
    // With a server the database does not live in the folder, so a network drive matters only to
    // the local one.
    if (!options->server && folder.isOnNetworkFileSystem())
        warn(err, DataFolder::networkWarning());
    return kSuccess;
}
