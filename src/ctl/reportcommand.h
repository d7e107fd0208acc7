// ReportCommand: `ambarctl report DIR NAME [--from D] [--to D] [--owner K] [--customer K]
// [--group K] [--item K] [--csv]` builds a report of a data folder and prints its rows.
#pragma once

#include "ctl/command.h"

#include <QDate>

class Report;

class ReportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("report"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    struct Options {
        QString folder;
        QString report;
        QDate from;
        QDate to;
        QString owner, customer, group, item;
        bool csv = false;
    };
    static int build(Report& report, const Options& options, QTextStream& out, QTextStream& err);
    static bool parse(const QStringList& args, Options* options, QString* error);
    // The result's rows, header line first, in the columns of the report's window.
    static void list(const Report& report, bool csv, QTextStream& out);
};
