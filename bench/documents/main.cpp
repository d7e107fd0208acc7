// bench_documents: generates invoices, supplies, customers and cash orders on SQLite and
// PostgreSQL and prints one "<name> ours=<ms> raw=<ms> ratio=<r>" line per document measure.
#include "benchdatabase.h"
#include "benchoptions.h"
#include "datagenerator.h"
#include "documentmeasures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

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

bool runBackend(BenchDatabase::Backend backend, const BenchOptions& options)
{
    const QString name = backend == BenchDatabase::Backend::SQLite ? QStringLiteral("sqlite")
                                                                  : QStringLiteral("postgres");
    BenchDatabase bench(backend);
    if (!bench.isOpen()) {
        err() << name << ": cannot open the database: " << bench.error() << Qt::endl;
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    DataGenerator data(bench.db());
    if (!data.generate(options.rows) || !data.generateHeaders()) {
        err() << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return false;
    }
    out() << "# " << name << ": " << data.invoiceLines() << " invoice lines, " << data.supplyLines()
          << " supply lines, " << data.customers() << " customers and their documents generated in " << timer.elapsed()
          << " ms" << Qt::endl;
    DocumentMeasures measures(bench, data, name, options.repeat);
    if (!measures.runAll()) {
        err() << measures.error() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<BenchOptions> options = BenchOptions::parse(app.arguments(), &error);
    if (!options) {
        err() << error << Qt::endl << BenchOptions::usage(QStringLiteral("bench_documents")) << Qt::endl;
        return 2;
    }
    bool ok = true;
    if (options->sqlite)
        ok = runBackend(BenchDatabase::Backend::SQLite, *options) && ok;
    if (options->postgres) {
        const QString unavailable = BenchDatabase::postgresUnavailable();
        if (unavailable.isEmpty())
            ok = runBackend(BenchDatabase::Backend::PostgreSQL, *options) && ok;
        else
            out() << "# postgres: skipped: " << unavailable << Qt::endl;
    }
    return ok ? 0 : 1;
}
