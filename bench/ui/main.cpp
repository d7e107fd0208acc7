// bench_ui: the list window over a generated table of invoice lines (SQLite, and
// PostgreSQL when AMBAR_PG_* is set) against the raw query of the same rows painted from
// an in-memory model: first paint, jump to the end, a search step, a sort change, memory.
#include "benchdatabase.h"
#include "benchoptions.h"
#include "datagenerator.h"
#include "measurement.h"

#include "app/workareas.h"
#include "engine/table.h"
#include "ui/listmodel.h"
#include "ui/mycolumn.h"
#include "ui/mygrid.h"
#include "ui/mygridtext.h"
#include "ui/myheader.h"
#include "ui/view.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <memory>

namespace {

constexpr int kShown = 30;   // rows that fit the window
const QStringList kColumns{"docid", "itemid", "batch", "amount", "price", "summa"};

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

std::unique_ptr<View> openList()
{
    auto view = std::make_unique<View>(nullptr);
    view->setAlias(QStringLiteral("InvData"));
    for (const QString& column : kColumns) {
        ListColumnDefinition definition;
        definition.source = column;
        definition.header = column;
        definition.searchStyle = column == QLatin1String("docid") ? 1 : 0;
        view->grid()->addColumn(definition);
    }
    view->resize(700, (kShown + 1) * view->grid()->verticalHeader()->defaultSectionSize() + 8);
    view->grid()->table()->goTop();
    view->grid()->syncToRow(0);
    return view;
}

// The raw side: one query of the rows on screen and one paint of a plain model of them.
qint64 rawPage(Database& db, const QString& where, const QString& order, const QVariantList& params)
{
    const QString sql = QStringLiteral("SELECT _recno, %1 FROM \"InvData\" WHERE _deleted = 0%2 ORDER BY %3 LIMIT %4")
                            .arg(kColumns.join(", "), where, order)
                            .arg(kShown);
    std::optional<QSqlQuery> query = db.run(sql, params);
    if (!query)
        return -1;
    QStandardItemModel model(0, int(kColumns.size()));
    qint64 checksum = 0;
    while (query->next()) {
        QList<QStandardItem*> row;
        for (int i = 1; i <= kColumns.size(); ++i)
            row << new QStandardItem(query->value(i).toString());
        model.appendRow(row);
        checksum += query->value(0).toLongLong();
    }
    QTableView view;
    view.setModel(&model);
    view.resize(700, 600);
    view.grab();
    return checksum;
}

qint64 shownChecksum(const MyGrid& grid, int first)
{
    qint64 sum = 0;
    for (int row = first; row < first + kShown && row < grid.listModel()->rowCount(); ++row)
        sum += grid.listModel()->recnoAt(row);
    return sum;
}

bool measure(const QString& name, int repeat, const Measurement::Work& ours, const Measurement::Work& raw,
             const Measurement::Setup& setup = {})
{
    Measurement measurement(name, repeat);
    if (!measurement.run(ours, raw, setup)) {
        QTextStream(stderr) << name << ": " << measurement.error() << Qt::endl;
        return false;
    }
    out() << measurement.line() << Qt::endl;
    return true;
}

bool runBackend(BenchDatabase::Backend backend, const BenchOptions& options)
{
    const QString prefix = backend == BenchDatabase::Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
    BenchDatabase bench(backend);
    if (!bench.isOpen())
        return false;
    DataGenerator data(bench.db());
    if (!data.generate(options.rows))
        return false;
    Database& db = bench.db();
    WorkAreas::instance().setDatabase(&db);
    Table* lines = WorkAreas::instance().open(QStringLiteral("InvData"));
    const QString recnoOrder = QStringLiteral("_recno");
    bool ok = true;

    ok = measure(prefix + "_list_first_paint", options.repeat, [&] {
        std::unique_ptr<View> view = openList();
        view->grab();
        return shownChecksum(*view->grid(), 0);
    }, [&] { return rawPage(db, QString(), recnoOrder, {}); }) && ok;

    const qint64 before = residentKb();
    std::unique_ptr<View> view = openList();
    view->grab();
    // The window settles as the program's event loop lets it: the real count replaces
    // the estimate the first page was painted with.
    QCoreApplication::processEvents();
    MyGrid* grid = view->grid();
    const int last = grid->listModel()->rowCount() - 1;

    ok = measure(prefix + "_list_jump_to_end", options.repeat, [&] {
        grid->goBottom();
        view->grab();
        return shownChecksum(*grid, last - kShown + 1);
    }, [&] { return rawPage(db, QString(), "_recno DESC", {}); }, [&] {
        grid->goTop();
        grid->listModel()->dropPages();
        return true;
    }) && ok;

    // One key that extends the search text to the key of a document in the middle.
    const QString key = DataGenerator::key(options.rows / 20 + 1);
    MyGridText* box = grid->gridColumn(1)->text();
    // Each step follows the previous key at once, as a typist's keys do.
    MyGridText::setClock([] { return 1.0; });
    ok = measure(prefix + "_list_search_step", options.repeat, [&] {
        box->setTag(key.left(key.size() - 1));
        box->KeyPress(0, Qt::NoModifier, key.right(1));
        view->grab();
        return lines->field("docid").toText() == key ? qint64(1) : -1;
    }, [&] {
        return rawPage(db, QStringLiteral(" AND docid >= ?"), "docid, _recno", {key}) > 0 ? 1 : -1;
    }, [&] { lines->goTop(); return true; }) && ok;

    MyHeader* batch = grid->gridColumn(3)->header();
    ok = measure(prefix + "_list_sort_change", options.repeat, [&] {
        batch->ShowOrder(2);
        view->grab();
        return qint64(1);
    }, [&] { return rawPage(db, QString(), "batch DESC, _recno DESC", {}) > 0 ? 1 : -1; }, [&] {
        batch->ShowOrder(0);
        lines->goTop();
        return true;
    }) && ok;

    const qint64 after = residentKb();
    const qint64 rawBefore = residentKb();
    rawPage(db, QString(), recnoOrder, {});
    const qint64 rawAfter = residentKb();
    const double ours = (after - before) / 1024.0;
    const double raw = qMax<double>(0.001, (rawAfter - rawBefore) / 1024.0);
    out() << prefix << "_list_memory_mb ours=" << QString::number(ours, 'f', 1) << " raw="
          << QString::number(raw, 'f', 1) << " ratio=" << QString::number(ours / raw, 'f', 2) << Qt::endl;
    view.reset();
    WorkAreas::instance().setDatabase(nullptr);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    std::optional<BenchOptions> options = BenchOptions::parse(app.arguments(), &error);
    if (!options) {
        QTextStream(stderr) << error << Qt::endl << BenchOptions::usage(QStringLiteral("bench_ui")) << Qt::endl;
        return 2;
    }
    bool ok = true;
    if (options->sqlite)
        ok = runBackend(BenchDatabase::Backend::SQLite, *options) && ok;
    if (options->postgres && BenchDatabase::postgresUnavailable().isEmpty())
        ok = runBackend(BenchDatabase::Backend::PostgreSQL, *options) && ok;
    return ok ? 0 : 1;
}
