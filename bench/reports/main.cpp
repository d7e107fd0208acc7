// bench_reports: a list form over 10,000 invoice lines to PDF (SQLite, and PostgreSQL when
// AMBAR_PG_* is set) against the raw query plus the same texts drawn with QPdfWriter
// alone; the same over 1,000 lines gives the growth.
#include "benchrunner.h"
#include "cardmeasures.h"
#include "datagenerator.h"
#include "measurement.h"
#include "reportmeasures.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <optional>

namespace {

// Caps the list form only; the card measures get the requested row count uncapped.
constexpr qint64 kFull = 10000;
constexpr qint64 kBase = 1000;

BenchDatabase::Backend backendOf(const Database& db)
{
    return db.kind() == SqlBackend::Kind::PostgreSQL ? BenchDatabase::Backend::PostgreSQL
                                                     : BenchDatabase::Backend::SQLite;
}

// Our time for the list of `rows` lines; nullopt on a failure.
std::optional<double> measure(BenchDatabase& bench, const QString& name, qint64 rows, int repeat, bool print)
{
    // Adds its rows to the given database, so each size needs a database of its own.
    DataGenerator data(bench.db());
    if (!data.generate(rows)) {
        BenchRunner::err() << name << ": cannot generate the data: " << data.error() << Qt::endl;
        return std::nullopt;
    }
    // Removes the folder with both PDF files when the function returns.
    QTemporaryDir dir;
    ReportMeasures measures(bench.db(), dir.path());
    Measurement m(QStringLiteral("%1_list_pdf_%2").arg(name).arg(rows), repeat);
    if (!m.run([&] { return measures.ours(); }, [&] { return measures.raw(); })) {
        // Prints both texts, because a failed drawing leaves its reason in the measures object.
        BenchRunner::err() << m.error() << ' ' << measures.error() << Qt::endl;
        return std::nullopt;
    }
    BenchRunner::out() << (print ? QString() : QStringLiteral("# ")) << m.line() << Qt::endl;
    return m.oursMs();
}

bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    const qint64 full = qMin(options.rows, kFull);
    const qint64 base = qMax<qint64>(1, full / 10);
    // A second database of the same backend, so the small size is not mixed with the full one.
    BenchDatabase small(backendOf(bench.db()));
    if (!small.isOpen()) {
        BenchRunner::err() << name << ": cannot open the database: " << small.error() << Qt::endl;
        return false;
    }
    const std::optional<double> smallMs = measure(small, name, base == full ? kBase : base, options.repeat, false);
    // Runs even if the small size failed; both results are checked together afterwards.
    const std::optional<double> fullMs = measure(bench, name, full, options.repeat, true);
    if (!smallMs || !fullMs)
        return false;
    // Here ours is our time at the full size and raw our time at the small one, so ratio is the
    // growth: 500 ms after 50 ms gives 10.00. The plain query's time is not part of it.
    BenchRunner::out() << QStringLiteral("%1_list_pdf_growth ours=%2 raw=%3 ratio=%4")
                              .arg(name)
                              .arg(*fullMs, 0, 'f', 3)
                              .arg(*smallMs, 0, 'f', 3)
                              .arg(*fullMs / qMax(0.001, *smallMs), 0, 'f', 2)
                       << Qt::endl;
    return CardMeasures::run(bench, name, options);
}

}   // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, since that is when Qt picks its platform
    // plugin. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_reports"), runBackend);
}
