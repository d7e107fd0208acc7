// PrintCommand: `ambarctl print DIR FORM [--alias TABLE] [--for EXPR] [--title T] --pdf OUT`
// renders a report form over a table of a data folder, or over a free DBF table, to PDF.
#pragma once

#include "ctl/command.h"

class ReportData;

class PrintCommand : public Command {
public:
    QString name() const override { return QStringLiteral("print"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    struct Options {
        QString folder;
        QString form;
        QString alias;
        QString forCondition;
        QString title;
        QString pdf;
    };
    static bool parse(const QStringList& args, Options* options, QString* error);
    // The rows to print; false and the reason when the table cannot be read.
    static bool readRows(const Options& options, ReportData* data, QString* error);
    int print(const Options& options, QTextStream& out, QTextStream& err);
};
