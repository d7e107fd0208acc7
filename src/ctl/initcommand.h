// InitCommand: `ambarctl init [--demo] DIR [--server HOST ...]` creates a data folder,
// with the demo firm in it when asked; a folder that holds one already is refused.
#pragma once

#include "ctl/command.h"
#include "engine/datafolder.h"

#include <optional>

class InitCommand : public Command {
public:
    QString name() const override { return QStringLiteral("init"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    struct Options {
        QString folder;
        bool demo = false;
        quint64 seed = 0;
        bool seedGiven = false;
        QString title;
        std::optional<DataFolder::Server> server;
    };

    // Nothing (with `error`) when the arguments do not make one request.
    static std::optional<Options> parse(const QStringList& args, QString* error);
};
