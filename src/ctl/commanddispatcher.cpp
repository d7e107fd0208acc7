/*
 * Chooses a command by the first argument and returns its exit code to the caller. Commands are
 * added before run() and are owned here; find() only lends a pointer. Requested help goes to the
 * output stream and succeeds, while help after a mistake goes to the error stream.
 */
#include "ctl/commanddispatcher.h"

void CommandDispatcher::add(std::unique_ptr<Command> command) { m_commands.push_back(std::move(command)); }

int CommandDispatcher::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty()) {
        printHelp(err);
        return Command::kInvalidInput;
    }
    const QString& first = arguments.first();
    // Compared before the commands and with exact case, so a command added as "help" would not be
    // reached by that spelling.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printHelp(out);
        return Command::kSuccess;
    }
    Command* command = find(first);
    if (!command) {
        err << "ambarctl: неизвестная команда \"" << first << "\"\n";
        printHelp(err);
        return Command::kInvalidInput;
    }
    // The command sees only what follows its own name.
    const int code = command->run(arguments.mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}

void CommandDispatcher::printHelp(QTextStream& stream) const
{
    stream << "ambarctl — инструмент администратора Ambar\n"
              "Использование: ambarctl КОМАНДА [АРГУМЕНТЫ]\n\n"
              "Команды:\n";
    for (const auto& command : m_commands)
        stream << "  " << command->name() << ' ' << command->synopsis() << "\n      " << command->summary() << '\n';
    stream << "  --help\n      этот список\n";
    stream.flush();
}

Command* CommandDispatcher::find(const QString& name) const
{
    // Letter case is ignored, and of two commands with one name the first added wins.
    for (const auto& command : m_commands)
        if (command->name().compare(name, Qt::CaseInsensitive) == 0)
            return command.get();
    return nullptr;
}
