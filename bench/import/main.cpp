// bench_import: `ambarctl import` of an old folder (SQLite, and PostgreSQL when AMBAR_PG_* is
// set) against the raw bulk insert of the same DBF rows into the same tables. Ours also
// builds the indexes and verifies every balance; its own lines say how long each took.
#include "benchrunner.h"
#include "importmeasures.h"
#include "measurement.h"
#include "oldfirmgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// A round of a million lines takes a while: a few rounds give the medians.
constexpr int kMaxRepeat = 3;

bool runBackend(BenchDatabase& bench, const QString& name, const BenchOptions& options)
{
    QTemporaryDir dir;
    // AMBAR_BENCH_OLD_FOLDER keeps the old folder there, to import it by hand afterwards.
    const QString kept = qEnvironmentVariable("AMBAR_BENCH_OLD_FOLDER");
    const QString old = kept.isEmpty() ? dir.filePath(QStringLiteral("old")) : kept;
    const OldFirmGenerator firm(options.rows);
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!firm.write(old, &error)) {
        BenchRunner::err() << name << ": cannot write the old folder: " << error << Qt::endl;
        return false;
    }
    BenchRunner::out() << "# " << name << ": old folder of " << firm.rows() << " rows written in " << timer.elapsed()
                       << " ms" << Qt::endl;
    ImportMeasures measures(bench.db(), old, dir.path());
    if (!measures.open()) {
        BenchRunner::err() << name << ": " << measures.error() << Qt::endl;
        return false;
    }
    Measurement m(QStringLiteral("%1_import_%2").arg(name).arg(firm.invoiceLines()), qMin(options.repeat, kMaxRepeat));
    if (!m.run([&] { return measures.ours(); }, [&] { return measures.raw(); }, [&] { return measures.oursSetup(); },
               [&] { return measures.rawSetup(); })) {
        BenchRunner::err() << m.error() << ' ' << measures.error() << Qt::endl;
        return false;
    }
    BenchRunner::out() << m.line() << Qt::endl;
    // The same rounds without the verification: the writing against the same raw insert.
    BenchRunner::out() << QStringLiteral("%1_import_writing_%2 ours=%3 raw=%4 ratio=%5")
                              .arg(name)
                              .arg(firm.invoiceLines())
                              .arg(measures.writingMs(), 0, 'f', 3)
                              .arg(m.rawMs(), 0, 'f', 3)
                              .arg(measures.writingMs() / qMax(0.001, m.rawMs()), 0, 'f', 2)
                       << Qt::endl;
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchRunner::run(app.arguments(), QStringLiteral("bench_import"), runBackend);
}
