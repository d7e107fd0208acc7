// BenchRunner: what every benchmark's main does alike: read the options, run each chosen
// backend with the database open, and say why PostgreSQL was skipped.
#pragma once

#include "benchdatabase.h"
#include "benchoptions.h"

#include <QString>
#include <QTextStream>
#include <functional>

namespace BenchRunner {

QTextStream& out();
QTextStream& err();

// "sqlite" or "postgres", the prefix of every measure's name.
QString backendName(BenchDatabase::Backend backend);

// Parses the arguments and runs `backend` for SQLite and PostgreSQL as asked, each with a
// freshly opened database; exit code 0 when all ran, 1 on a failure, 2 on bad options.
using Backend = std::function<bool(BenchDatabase& bench, const QString& name, const BenchOptions& options)>;
int run(const QStringList& arguments, const QString& program, const Backend& backend);

}   // namespace BenchRunner
