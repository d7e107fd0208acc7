#include "listmeasures.h"

#include "datagenerator.h"

#include "app/workareas.h"
#include "engine/database.h"
#include "engine/table.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"
#include "ui/lists/myheader.h"
#include "ui/lists/view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <malloc.h>

namespace {

constexpr int kShown = 30;   // rows that fit the window
const QStringList kColumns {"docid", "itemid", "batch", "amount", "price", "summa"};

// Bytes the program holds on its heap. Unlike the resident size it does not depend on
// what earlier work left for the allocator to reuse.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

double megabytes(qint64 bytes) { return bytes / (1024.0 * 1024.0); }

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

qint64 shownChecksum(const MyGrid& grid, int first)
{
    qint64 sum = 0;
    for (int row = first; row < first + kShown && row < grid.listModel()->rowCount(); ++row)
        sum += grid.listModel()->recnoAt(row);
    return sum;
}

// The raw side's window: a plain model of the rows on screen, painted once.
struct PlainPage {
    QStandardItemModel model {0, int(kColumns.size())};
    QTableView view;
    qint64 checksum = 0;
};

std::unique_ptr<PlainPage> plainPage(Database& db, const QString& where, const QString& order,
                                     const QVariantList& params)
{
    const QString sql = QStringLiteral("SELECT _recno, %1 FROM \"InvData\" WHERE _deleted = 0%2 ORDER BY %3 LIMIT %4")
                            .arg(kColumns.join(", "), where, order)
                            .arg(kShown);
    std::optional<QSqlQuery> query = db.run(sql, params);
    if (!query)
        return nullptr;
    auto page = std::make_unique<PlainPage>();
    while (query->next()) {
        QList<QStandardItem*> row;
        for (int i = 1; i <= kColumns.size(); ++i)
            row << new QStandardItem(query->value(i).toString());
        page->model.appendRow(row);
        page->checksum += query->value(0).toLongLong();
    }
    page->view.setModel(&page->model);
    page->view.resize(700, 600);
    page->view.grab();
    return page;
}

}   // namespace

ListMeasures::ListMeasures(Database& db, qint64 rows, const QString& prefix, const QString& linePrefix, int repeat)
    : m_db(db), m_rows(rows), m_prefix(prefix), m_linePrefix(linePrefix), m_repeat(repeat)
{
}

ListMeasures::~ListMeasures()
{
    m_view.reset();
    WorkAreas::instance().setDatabase(nullptr);
}

QString ListMeasures::line(const Figure& figure, int decimals)
{
    const QString ratio = figure.raw > 0 ? QString::number(figure.ours / figure.raw, 'f', 2) : QStringLiteral("inf");
    return QStringLiteral("%1 ours=%2 raw=%3 ratio=%4")
        .arg(figure.name, QString::number(figure.ours, 'f', decimals), QString::number(figure.raw, 'f', decimals),
             ratio);
}

bool ListMeasures::fail(const QString& error)
{
    m_error = error;
    return false;
}

void ListMeasures::print(const Figure& figure, int decimals)
{
    m_figures << figure;
    QTextStream(stdout) << m_linePrefix << line(figure, decimals) << Qt::endl;
}

qint64 ListMeasures::rawPage(const QString& where, const QString& order, const QVariantList& params)
{
    const std::unique_ptr<PlainPage> page = plainPage(m_db, where, order, params);
    return page ? page->checksum : -1;
}

bool ListMeasures::measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw,
                           const Measurement::Setup& setup)
{
    Measurement measurement(m_prefix + name, m_repeat);
    if (!measurement.run(ours, raw, setup))
        return fail(measurement.error());
    // The measurement's own line carries the spread of the rounds besides the medians.
    m_figures << Figure {m_prefix + name, measurement.oursMs(), measurement.rawMs()};
    QTextStream(stdout) << m_linePrefix << measurement.line() << Qt::endl;
    return true;
}

bool ListMeasures::runAll()
{
    WorkAreas::instance().setDatabase(&m_db);
    m_lines = WorkAreas::instance().open(QStringLiteral("InvData"));
    if (!m_lines)
        return fail(QStringLiteral("InvData cannot be opened"));
    if (!firstPaint())
        return false;
    const qint64 heapBefore = heapInUse();
    m_view = openList();
    m_view->grab();
    // The window settles as the program's event loop lets it: the real count replaces
    // the estimate the first page was painted with.
    QCoreApplication::processEvents();
    if (!jumpToEnd() || !searchStep() || !sortChange() || !sortChangeAfterRefresh())
        return false;
    memory(heapBefore);
    return true;
}

bool ListMeasures::firstPaint()
{
    return measure(
        QStringLiteral("_list_first_paint"),
        [] {
            std::unique_ptr<View> view = openList();
            view->grab();
            return shownChecksum(*view->grid(), 0);
        },
        [&] { return rawPage(QString(), QStringLiteral("_recno"), {}); });
}

bool ListMeasures::jumpToEnd()
{
    MyGrid* grid = m_view->grid();
    const int last = grid->listModel()->rowCount() - 1;
    return measure(
        QStringLiteral("_list_jump_to_end"),
        [&] {
            grid->goBottom();
            m_view->grab();
            return shownChecksum(*grid, last - kShown + 1);
        },
        [&] { return rawPage(QString(), QStringLiteral("_recno DESC"), {}); },
        [grid] {
            grid->goTop();
            grid->listModel()->dropPages();
            return true;
        });
}

bool ListMeasures::searchStep()
{
    // One key that extends the search text to the key of a document in the middle.
    const QString key = DataGenerator::key(m_rows / 20 + 1);
    MyGrid* grid = m_view->grid();
    MyGridText* box = grid->gridColumn(1)->text();
    // Each step follows the previous key at once, as a typist's keys do.
    MyGridText::setClock([] { return 1.0; });
    const bool ok = measure(
        QStringLiteral("_list_search_step"),
        [&] {
            box->setTag(key.left(key.size() - 1));
            box->KeyPress(0, Qt::NoModifier, key.right(1));
            m_view->grab();
            return m_lines->field("docid").toText() == key ? qint64(1) : -1;
        },
        [&] { return rawPage(QStringLiteral(" AND docid >= ?"), QStringLiteral("docid, _recno"), {key}) > 0 ? 1 : -1; },
        [&] {
            // A typed key lands on rows that are not on screen yet: the list reads and places
            // them afresh rather than finding them among the pages the last round left.
            m_lines->goTop();
            grid->listModel()->dropPages();
            return true;
        });
    MyGridText::setClock({});
    return ok;
}

bool ListMeasures::sortChange()
{
    MyHeader* batch = m_view->grid()->gridColumn(3)->header();
    return measure(
        QStringLiteral("_list_sort_change"),
        [&] {
            batch->ShowOrder(2);
            m_view->grab();
            return qint64(1);
        },
        [&] { return rawPage(QString(), QStringLiteral("batch DESC, _recno DESC"), {}) > 0 ? 1 : -1; },
        [&] {
            batch->ShowOrder(0);
            m_lines->goTop();
            return true;
        });
}

bool ListMeasures::sortChangeAfterRefresh()
{
    // The list forgets what it learnt of the table when its window is refreshed after a
    // write: the first sort change then samples the order afresh.
    ListModel* model = m_view->grid()->listModel();
    MyHeader* batch = m_view->grid()->gridColumn(3)->header();
    return measure(
        QStringLiteral("_list_sort_change_after_refresh"),
        [&] {
            batch->ShowOrder(2);
            m_view->grab();
            return qint64(1);
        },
        [&] { return rawPage(QString(), QStringLiteral("batch DESC, _recno DESC"), {}) > 0 ? 1 : -1; },
        [&] {
            batch->ShowOrder(0);
            m_lines->goTop();
            model->reload();
            model->settleCount();
            return true;
        });
}

void ListMeasures::memory(qint64 heapBefore)
{
    const qint64 heapAfter = heapInUse();
    const qint64 rawBefore = heapInUse();
    const std::unique_ptr<PlainPage> page = plainPage(m_db, QString(), QStringLiteral("_recno"), {});
    const qint64 rawAfter = heapInUse();
    print({m_prefix + QStringLiteral("_list_memory_mb"), megabytes(heapAfter - heapBefore),
           qMax(0.001, megabytes(rawAfter - rawBefore))},
          2);
}
