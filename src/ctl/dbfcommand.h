// DbfCommand: `ambarctl dbf FILE [--structure] [--csv]` prints a DBF table of an old data
// folder: its structure (fields, code page, counts), or its rows as columns or CSV.
#pragma once

#include "ctl/command.h"

class DbfTable;

class DbfCommand : public Command {
public:
    QString name() const override { return QStringLiteral("dbf"); }
    QString synopsis() const override { return QStringLiteral("ФАЙЛ [--structure] [--csv]"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    static void printStructure(const DbfTable& table, QTextStream& out);
    // False when a memo of some row cannot be read: the row is printed, the error named.
    static bool printRows(const DbfTable& table, bool csv, QTextStream& out, QTextStream& err);
};
