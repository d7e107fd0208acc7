// bench_ui: the list window over a generated table of invoice lines (SQLite, and
// PostgreSQL when AMBAR_PG_* is set) against the raw query of the same rows painted from
// an in-memory model: first paint, jump to the end, a search step, a sort change, memory.
// A side run on a table of 10,000 lines gives each measure's growth up to the full size.
// Then a supply and an invoice of 200 lines are opened in their windows, in a database of
// their own, against the raw queries of header and lines painted from the same texts.
#include "benchrunner.h"
#include "datagenerator.h"
#include "documentwindowmeasures.h"
#include "listmeasures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <optional>

namespace {

// The size the growth of every measure is taken from.
constexpr qint64 kGrowthBase = 10000;

BenchDatabase::Backend backendOf(const Database& db)
{
    return db.kind() == SqlBackend::Kind::PostgreSQL ? BenchDatabase::Backend::PostgreSQL
                                                     : BenchDatabase::Backend::SQLite;
}

// Generates `rows` invoice lines and runs every measure over them; nullopt on a failure.
std::optional<QList<ListMeasures::Figure>> measureSize(BenchDatabase& bench, const QString& name, qint64 rows,
                                                       const QString& linePrefix, int repeat)
{
    QElapsedTimer timer;
    timer.start();
    DataGenerator data(bench.db());
    if (!data.generate(rows)) {
        BenchRunner::err() << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return std::nullopt;
    }
    BenchRunner::out() << "# " << name << ": " << data.invoiceLines() << " invoice lines generated in "
                       << timer.elapsed() << " ms" << Qt::endl;
    ListMeasures measures(bench.db(), rows, name, linePrefix, repeat);
    if (!measures.runAll()) {
        BenchRunner::err() << measures.error() << Qt::endl;
        return std::nullopt;
    }
    return measures.figures();
}

// "<name>_growth ours=<at the full size> raw=<at the base size> ratio=<growth>".
void printGrowth(const QList<ListMeasures::Figure>& base, const QList<ListMeasures::Figure>& full)
{
    for (const ListMeasures::Figure& figure : full) {
        for (const ListMeasures::Figure& small : base) {
            if (small.name != figure.name)
                continue;
            const ListMeasures::Figure growth {figure.name + QStringLiteral("_growth"), figure.ours,
                                               qMax(0.001, small.ours)};
            BenchRunner::out() << ListMeasures::line(growth, 3) << Qt::endl;
        }
    }
}

bool documentWindows(BenchDatabase::Backend backend, const QString& name, int repeat)
{
    BenchDatabase docs(backend);
    if (!docs.isOpen()) {
        BenchRunner::err() << name << ": cannot open the database: " << docs.error() << Qt::endl;
        return false;
    }
    DocumentWindowMeasures measures(docs.db(), name, repeat);
    if (!measures.runAll()) {
        BenchRunner::err() << measures.error() << Qt::endl;
        return false;
    }
    return true;
}

bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    QList<ListMeasures::Figure> base;
    if (options.rows > kGrowthBase) {
        // A database of its own, gone before the full size is generated.
        BenchDatabase small(backendOf(bench.db()));
        if (!small.isOpen()) {
            BenchRunner::err() << name << ": cannot open the database: " << small.error() << Qt::endl;
            return false;
        }
        const auto figures =
            measureSize(small, name, kGrowthBase, QStringLiteral("# %1 rows: ").arg(kGrowthBase), options.repeat);
        if (!figures)
            return false;
        base = *figures;
    }
    const auto full = measureSize(bench, name, options.rows, QString(), options.repeat);
    if (!full)
        return false;
    printGrowth(base, *full);
    return documentWindows(backendOf(bench.db()), name, options.repeat);
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_ui"), runBackend);
}
