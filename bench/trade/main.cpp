// bench_trade: generates goods and 100,000 supply lines with remainders on SQLite and
// PostgreSQL and prints one "<name> ours=<ms> raw=<ms> ratio=<r>" line per trade measure.
#include "benchrunner.h"
#include "stockdata.h"
#include "trademeasures.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

constexpr qint64 kSupplyLines = 100000;

bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    QElapsedTimer timer;
    timer.start();
    StockData data(bench.db());
    if (!data.generate(kSupplyLines)) {
        BenchRunner::err() << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return false;
    }
    BenchRunner::out() << "# " << name << ": " << data.supplyLines() << " supply lines of " << StockData::kItems
                       << " goods generated in " << timer.elapsed() << " ms" << Qt::endl;
    TradeMeasures measures(bench, name, options.repeat);
    if (!measures.runAll()) {
        BenchRunner::err() << measures.error() << Qt::endl;
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    // The data entry window is measured too: offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_trade"), runBackend);
}
