// IntegrityCommand: `ambarctl integrity DIR` lists every place where the data of DIR
// breaks the stock and numbering rules: exit 0 when there is none, 1 otherwise.
#pragma once

#include "ctl/command.h"

class IntegrityCommand : public Command {
public:
    QString name() const override { return QStringLiteral("integrity"); }
    QString synopsis() const override { return QStringLiteral("ПАПКА"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
