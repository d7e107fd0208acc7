// CheckCommand: `ambarctl check DIR` says whether DIR is a usable data folder: exit 0,
// or 1 with every reason; warnings are printed either way.
#pragma once

#include "ctl/command.h"

class CheckCommand : public Command {
public:
    QString name() const override { return QStringLiteral("check"); }
    QString synopsis() const override { return QStringLiteral("ПАПКА"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
