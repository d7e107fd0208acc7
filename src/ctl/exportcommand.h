// ExportCommand: `ambarctl export DIR TYPE --xlsx OUT | --html OUT [--for EXPR]` writes the
// list of a document type of a data folder as a workbook or an HTML page.
#pragma once

#include "ctl/command.h"

class ExportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("export"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    struct Options {
        QString folder;
        QString type;
        QString xlsx;
        QString html;
        QString forCondition;
    };
    static bool parse(const QStringList& args, Options* options, QString* error);
    static int exportList(const Options& options, QTextStream& out, QTextStream& err);
};
