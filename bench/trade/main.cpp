// bench_trade: generates goods and 100,000 supply lines with remainders on SQLite and
// PostgreSQL and prints one "<name> ours=<ms> raw=<ms> ratio=<r>" line per trade measure.
#include "benchdatabase.h"
#include "benchoptions.h"
#include "stockdata.h"
#include "trademeasures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

constexpr qint64 kSupplyLines = 100000;

bool runBackend(BenchDatabase::Backend backend, int repeat)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString name = backend == BenchDatabase::Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
    BenchDatabase bench(backend);
    if (!bench.isOpen()) {
        err << name << ": cannot open the database: " << bench.error() << Qt::endl;
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    StockData data(bench.db());
    if (!data.generate(kSupplyLines)) {
        err << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return false;
    }
    out << "# " << name << ": " << data.supplyLines() << " supply lines of " << StockData::kItems
        << " goods generated in " << timer.elapsed() << " ms" << Qt::endl;
    TradeMeasures measures(bench, name, repeat);
    if (!measures.runAll()) {
        err << measures.error() << Qt::endl;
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
        QTextStream(stderr) << error << '\n' << BenchOptions::usage(app.arguments().first()) << Qt::endl;
        return 2;
    }
    bool ok = true;
    if (options->sqlite)
        ok = runBackend(BenchDatabase::Backend::SQLite, options->repeat) && ok;
    if (options->postgres) {
        if (const QString reason = BenchDatabase::postgresUnavailable(); !reason.isEmpty())
            QTextStream(stdout) << "# postgres: skipped: " << reason << Qt::endl;
        else
            ok = runBackend(BenchDatabase::Backend::PostgreSQL, options->repeat) && ok;
    }
    return ok ? 0 : 1;
}
