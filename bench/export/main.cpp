// bench_export: an invoice list of 100,000 rows to .xlsx and to HTML (SQLite, and
// PostgreSQL when AMBAR_PG_* is set) against the raw query written as the same cells with
// libxlsxwriter and as the same bytes; the peak memory of 10,000 rows against 100,000.
#include "benchrunner.h"
#include "exportmeasures.h"
#include "measurement.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Upper limit of the list: a larger row count in the options is cut to this one, a smaller one is
// kept.
constexpr qint64 kFull = 100000;

// Lets the small database be created on the same backend as the one under test, so that their
// peaks can be compared.
BenchDatabase::Backend backendOf(const Database& db)
{
    return db.kind() == SqlBackend::Kind::PostgreSQL ? BenchDatabase::Backend::PostgreSQL
                                                     : BenchDatabase::Backend::SQLite;
}

bool measureBoth(ExportMeasures& measures, const QString& name, qint64 rows, int repeat)
{
    Measurement xlsx(QStringLiteral("%1_export_xlsx_%2").arg(name).arg(rows), repeat);
    if (!xlsx.run([&] { return measures.oursXlsx(); }, [&] { return measures.rawXlsx(); })) {
        // Both messages are printed because the failure may have been recorded by the measurement
        // or by the export.
        BenchRunner::err() << xlsx.error() << ' ' << measures.error() << Qt::endl;
        return false;
    }
    BenchRunner::out() << xlsx.line() << Qt::endl;
    Measurement html(QStringLiteral("%1_export_html_%2").arg(name).arg(rows), repeat);
    if (!html.run([&] { return measures.oursHtml(); }, [&] { return measures.rawHtml(); })) {
        BenchRunner::err() << html.error() << ' ' << measures.error() << Qt::endl;
        return false;
    }
    BenchRunner::out() << html.line() << Qt::endl;
    return true;
}

// The peak memory of one export of ours, in kilobytes above what
// the process held before it.
qint64 peakOf(Database& db, bool excel, QString* error)
{
    // Declared before the measures, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    ExportMeasures measures(db, dir.path());
    // The reset comes after the table and sheet are set up, so their memory belongs to the
    // starting level. If the peak reads 60000 here and 75000 after the export, the answer is
    // 15000.
    ExportMeasures::resetPeak();
    const qint64 before = ExportMeasures::peakKb();
    const qint64 written = excel ? measures.oursXlsx() : measures.oursHtml();
    if (written < 0) {
        *error = measures.error();
        return -1;
    }
    return ExportMeasures::peakKb() - before;
}

bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    const qint64 full = qMin(options.rows, kFull);
    // A tenth of the full list, 10000 for 100000, but at least one row: 5 / 10 would give 0.
    const qint64 base = qMax<qint64>(1, full / 10);
    BenchDatabase small(backendOf(bench.db()));
    QString error;
    // The checks stop at the first failure, so nothing is filled unless the small database opened.
    if (!small.isOpen() || !ExportMeasures::fill(small.db(), base, &error)
        || !ExportMeasures::fill(bench.db(), full, &error)) {
        BenchRunner::err() << name << ": cannot make the data: " << small.error() << error << Qt::endl;
        return false;
    }
    QTemporaryDir dir;
    ExportMeasures measures(bench.db(), dir.path());
    if (!measureBoth(measures, name, full, options.repeat))
        return false;
    for (const bool excel : {true, false}) {
        // The same export runs on both sizes, which shows whether its memory grows with the rows.
        // A negative answer means failure; 0 is a valid result.
        const qint64 smallKb = peakOf(small.db(), excel, &error);
        const qint64 fullKb = peakOf(bench.db(), excel, &error);
        if (smallKb < 0 || fullKb < 0) {
            BenchRunner::err() << name << ": " << error << Qt::endl;
            return false;
        }
        // The two texts fill %1 and %2 together, then the numbers take %3 to %6 in order, giving
        // for instance "sqlite_export_xlsx_peak_kb rows_10000=".
        BenchRunner::out() << QStringLiteral("%1_export_%2_peak_kb rows_%3=%4 rows_%5=%6")
                                  .arg(name, excel ? QStringLiteral("xlsx") : QStringLiteral("html"))
                                  .arg(base)
                                  .arg(smallKb)
                                  .arg(full)
                                  .arg(fullKb)
                           << Qt::endl;
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is constructed, which picks the platform then. Offscreen
    // needs no display, and a value already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_export"), runBackend);
}
