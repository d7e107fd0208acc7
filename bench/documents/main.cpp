// bench_documents: generates invoices, supplies, customers and cash orders on SQLite and
// PostgreSQL and prints one "<name> ours=<ms> raw=<ms> ratio=<r>" line per document measure.
#include "benchrunner.h"
#include "datagenerator.h"
#include "documentmeasures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Takes one backend from generated data to the last measure and returns false at the first
// failure, after writing the reason to the error stream.
bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    QElapsedTimer timer;
    timer.start();
    DataGenerator data(bench.db());
    // The || runs generateHeaders() only once generate() has succeeded, and both come before the
    // measures, which work on the same data object and database.
    if (!data.generate(options.rows) || !data.generateHeaders()) {
        BenchRunner::err() << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return false;
    }
    BenchRunner::out() << "# " << name << ": " << data.invoiceLines() << " invoice lines, " << data.supplyLines()
                       << " supply lines, " << data.customers() << " customers and their documents generated in "
                       << timer.elapsed() << " ms" << Qt::endl;
    DocumentMeasures measures(bench, data, name, options.repeat);
    if (!measures.runAll()) {
        BenchRunner::err() << measures.error() << Qt::endl;
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before SQL drivers are loaded, so it is created ahead of the
    // runner.
    QCoreApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_documents"), runBackend);
}
