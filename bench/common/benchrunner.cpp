/*
 * Turns the parsed options into one call of the benchmark's function per chosen backend, SQLite
 * first, and folds the results into an exit code. Each call gets its own BenchDatabase, which is
 * torn down before the next backend starts.
 */
#include "benchrunner.h"

namespace BenchRunner {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString backendName(BenchDatabase::Backend backend)
{
    return backend == BenchDatabase::Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

namespace {

bool runOne(BenchDatabase::Backend kind, const BenchOptions& options, const Backend& backend)
{
    const QString name = backendName(kind);
    BenchDatabase bench(kind);
    if (!bench.isOpen()) {
        err() << name << ": cannot open the database: " << bench.error() << Qt::endl;
        return false;
    }
    return backend(bench, name, options);
}

}   // namespace

int run(const QStringList& arguments, const QString& program, const Backend& backend)
{
    QString error;
    const std::optional<BenchOptions> options = BenchOptions::parse(arguments, &error);
    if (!options) {
        err() << error << Qt::endl << BenchOptions::usage(program) << Qt::endl;
        return 2;
    }
    bool ok = true;
    // runOne stands left of && here and below, so a failed SQLite run does not keep PostgreSQL
    // from being measured.
    if (options->sqlite)
        ok = runOne(BenchDatabase::Backend::SQLite, *options, backend) && ok;
    if (options->postgres) {
        // A skipped PostgreSQL leaves ok as it was, so without a server the exit code is that of
        // SQLite alone.
        const QString unavailable = BenchDatabase::postgresUnavailable();
        if (unavailable.isEmpty())
            ok = runOne(BenchDatabase::Backend::PostgreSQL, *options, backend) && ok;
        else
            out() << "# postgres: skipped: " << unavailable << Qt::endl;
    }
    return ok ? 0 : 1;
}

}   // namespace BenchRunner
