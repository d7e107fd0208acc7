// ReindexCommand: `ambarctl reindex DIR` rebuilds the indexes of the data folder's
// tables from its TAGS.INF, each table taken exclusively; it stops at a table in use.
#pragma once

#include "ctl/command.h"

class ReindexCommand : public Command {
public:
    QString name() const override { return QStringLiteral("reindex"); }
    QString synopsis() const override { return QStringLiteral("ПАПКА"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
