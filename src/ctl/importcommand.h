// ImportCommand: `ambarctl import OLD NEW [--server HOST ...]` moves an old data folder
// into a new one (SQLite, or the server named as for init), verified before it is accepted.
#pragma once

#include "ctl/command.h"
#include "engine/datafolder.h"

#include <optional>

class ImportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("import"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    struct Options {
        QString old;
        QString target;
        std::optional<DataFolder::Server> server;
    };

    static std::optional<Options> parse(const QStringList& args, QString* error);
    // Refuses a target that is the old folder or lies inside it: nothing is written into OLD.
    static bool insideOld(const Options& options);
    // A folder an earlier import marked unusable is made again: its files are removed.
    static bool clearUnusable(const DataFolder& folder, const std::optional<DataFolder::Server>& server,
                              QString* error);
};
