// CommandDispatcher: finds the command named by the first argument of ambarctl and runs
// it; with --help (or nothing) it lists the commands.
#pragma once

#include "ctl/command.h"

#include <memory>
#include <vector>

class CommandDispatcher {
public:
    void add(std::unique_ptr<Command> command);
    // arguments: without the program's name.
    int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
    void printHelp(QTextStream& stream) const;

private:
    Command* find(const QString& name) const;

    std::vector<std::unique_ptr<Command>> m_commands;
};
