// FormsCommand: `ambarctl forms DIR [--force]` writes the report forms a data folder comes
// with into its Reports folder; the forms already there are the firm's and stay unless forced.
#pragma once

#include "ctl/command.h"

class FormsCommand : public Command {
public:
    QString name() const override { return QStringLiteral("forms"); }
    QString synopsis() const override { return QStringLiteral("ПАПКА [--force]"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

    // Writes the forms into DIR/Reports and tells what was written and kept; false with
    // the reason on `err` when a form could not be written.
    static bool install(const QString& folder, bool force, QTextStream& out, QTextStream& err);
};
