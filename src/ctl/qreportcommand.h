// QReportCommand: `ambarctl qreport DIR TYPE --frx OUT` writes the quick-report form of a
// document type's list and keeps it, as the start of a list form of the firm's own.
#pragma once

#include "ctl/command.h"

class QReportCommand : public Command {
public:
    QString name() const override { return QStringLiteral("qreport"); }
    QString synopsis() const override;
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    static int writeForm(const QString& folder, const QString& type, const QString& frx, QTextStream& out,
                         QTextStream& err);
};
