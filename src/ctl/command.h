// Command: one command of ambarctl (eval, init, check, reindex, ...), run with the
// arguments that follow its name; it answers the process's exit code.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class Command {
public:
    // Exit codes shared by every command.
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;
    static constexpr int kInvalidInput = 2;   // bad arguments or an invalid expression

    virtual ~Command();

    virtual QString name() const = 0;
    // The arguments as the help shows them: "'EXPR'".
    virtual QString synopsis() const = 0;
    // One line of what the command does.
    virtual QString summary() const = 0;
    virtual int run(const QStringList& args, QTextStream& out, QTextStream& err) = 0;

protected:
    // A warning that does not stop the command, on the error stream.
    static void warn(QTextStream& err, const QString& warning);
};
