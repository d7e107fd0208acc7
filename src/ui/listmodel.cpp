/*
 * Feeds a view from a database table without loading it whole. A request for a cell goes through
 * rowAt() to page(), which returns a cached page or lets placeReader() move the private reader to
 * the page's first row and reads up to 64 rows from there. Row counts are kept per order; a large
 * table first shows an estimate, and settleCount() later replaces it and tells the view which rows
 * came or went. The caches are mutable because the const methods Qt calls while painting fill
 * them. Whoever changes the data or the order has to call reload() or reorder().
 */
#include "ui/listmodel.h"

#include "core/expressionerror.h"
#include "core/picture.h"
#include "engine/sqlbackend.h"
#include "ui/recordcontext.h"

#include <QBrush>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Trims the source and takes off one enclosing pair of parentheses, so "(price)" is looked up as
// the field "price".
QString bare(const QString& source)
{
    const QString text = source.trimmed();
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        return text.mid(1, text.size() - 2).trimmed();
    return text;
}

} // namespace

// The reader gets its own position on the same table and alias. Its order is set when pages are
// reset or when page() finds that it differs from the shared table's.
ListModel::ListModel(Table& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_reader(std::make_unique<Table>(table.database(), table.name(), table.alias()))
{
}

void ListModel::addColumn(const ListColumnDefinition& column)
{
    beginInsertColumns(QModelIndex(), int(m_columns.size()), int(m_columns.size()));
    m_columns.append(column);
    Expression expression;
    const QString source = bare(column.source);
    // Only a source that is neither computed nor a plain field is parsed. In the other cases the
    // expression stays null, but is still appended, because columns, expressions, header looks and
    // captions share one index.
    if (!column.compute && !source.isEmpty() && !m_table.schema().field(source)) {
        try {
            expression = Expression::parse(source);
        } catch (const ExpressionError&) {
            // A source that is no expression shows empty cells rather than stopping the list.
        }
    }
    m_expressions.append(expression);
    m_headerLooks.append(HeaderLook());
    m_captions.append(column.header.isEmpty() ? column.source : column.header);
    endInsertColumns();
    // Cached rows hold one text per column, made before this column existed.
    m_pages.clear();
}

void ListModel::setHeaderLook(int section, const HeaderLook& look)
{
    if (section < 0 || section >= m_headerLooks.size())
        return;
    m_headerLooks[section] = look;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
}

void ListModel::setHeaderCaption(int section, const QString& caption)
{
    if (section < 0 || section >= m_captions.size())
        return;
    m_captions[section] = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
}

QString ListModel::headerCaption(int section) const
{
    return section >= 0 && section < m_captions.size() ? m_captions.at(section) : QString();
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(qMin<qint64>(shownCount(), std::numeric_limits<int>::max()));
}

qint64 ListModel::shownCount() const
{
    // The exact count of this order comes first, then a standing estimate; only when both are
    // missing is the database asked.
    const auto known = m_counts.constFind(m_table.order());
    if (known != m_counts.cend())
        return *known;
    if (m_estimate >= 0)
        return m_estimate;
    // The largest record number bounds the visible rows and costs one index step; a
    // COUNT over a million rows would hold the first paint back.
    std::optional<QSqlQuery> query = m_table.database().run(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(TableSchema::kRecno, SqlBackend::quote(m_table.name())));
    const qint64 bound = query && query->next() ? query->value(0).toLongLong() : 0;
    // With the default limit, a largest record number of 40000 leads to an exact count now, while
    // 1000000 becomes the estimate. An empty table or a failed query gives 0 and so is counted at
    // once too.
    if (bound <= s_countedAtOnce)
        return m_counts[m_table.order()] = m_table.count();
    m_estimate = bound;
    // A zero timer fires only when control is back in the event loop, so the view can use the
    // estimate first.
    QTimer::singleShot(0, const_cast<ListModel*>(this), &ListModel::settleCount);
    return m_estimate;
}

// Also true before anyone has asked for the count of the current order.
bool ListModel::isCountEstimated() const
{
    return !m_counts.contains(m_table.order());
}

qint64 ListModel::exactCount() const
{
    const auto known = m_counts.constFind(m_table.order());
    if (known != m_counts.cend())
        return *known;
    // measured() stores the result, so further calls do not count again while the announcement is
    // pending.
    if (m_measured < 0)
        measured(m_table.count());
    return m_measured;
}

void ListModel::measured(qint64 exact) const
{
    // Rows may not come or go while the view paints: the change is announced after it.
    m_measured = exact;
    // One queued call is enough: it reads m_measured when it runs, not when it was queued.
    if (!m_announcing) {
        m_announcing = true;
        QTimer::singleShot(0, const_cast<ListModel*>(this), &ListModel::settleCount);
    }
}

void ListModel::settleCount()
{
    m_announcing = false;
    if (!isCountEstimated())
        return;
    const qint64 shown = shownCount();
    // If nothing was measured yet, this counts now and queues another settleCount(), which then
    // finds the count known and returns.
    const qint64 exact = exactCount();
    const QString order = m_table.order();
    if (exact < shown) {
        // The new count goes in between the begin and end calls, so rowCount() already answers
        // with it when the view is told the change is complete.
        beginRemoveRows(QModelIndex(), int(exact), int(shown - 1));
        m_counts.insert(order, exact);
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = qint64(it.key()) * kPageSize >= exact ? m_pages.erase(it) : std::next(it);
        endRemoveRows();
    } else if (exact > shown) {
        beginInsertRows(QModelIndex(), int(shown), int(exact - 1));
        m_counts.insert(order, exact);
        endInsertRows();
    } else {
        m_counts.insert(order, exact);
    }
    m_estimate = -1;
    m_measured = -1;
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Other roles are turned away before rowAt(), which might read a page from the database for
    // nothing.
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::FontRole
        && role != Qt::TextAlignmentRole)
        return QVariant();
    const CachedRow* row = rowAt(index.row());
    if (!row)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return row->texts.value(index.column());
    case Qt::ForegroundRole:
        return row->colour ? QVariant(QBrush(*row->colour)) : QVariant();
    case Qt::FontRole:
        if (row->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole: {
        // Alignment follows the type of the raw value, since the cached text no longer tells a
        // number from a string.
        const Value value = columnValue(row->record, index.column());
        const bool number = value.type() == Value::Type::Number || value.type() == Value::Type::Currency
                            || value.type() == Value::Type::Integer;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const HeaderLook& look = m_headerLooks.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return m_captions.at(section);
    case Qt::FontRole: {
        QFont font;
        font.setBold(look.bold);
        return font;
    }
    case Qt::ForegroundRole:
        return look.colour.isValid() ? QVariant(QBrush(look.colour)) : QVariant();
    case Qt::DecorationRole:
        return look.picture.isNull() ? QVariant() : QVariant(look.picture);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

qint64 ListModel::recnoAt(int row) const
{
    const CachedRow* cached = rowAt(row);
    return cached ? cached->recno : 0;
}

int ListModel::currentRow() const
{
    const qint64 recno = m_table.recNo();
    if (recno <= 0 || m_table.eof())
        return -1;
    // The cache is searched first because it needs no query; rowsBefore() is asked only for a row
    // that is not in a loaded page.
    const int cached = cachedRowOf(recno);
    if (cached >= 0)
        return cached;
    const qint64 before = m_table.rowsBefore();
    if (before < 0)
        return -1;
    const int row = int(qMin<qint64>(before, rowCount() - 1));
    // Remembered for placeReader(), so that the pages around this row can be reached by a short
    // skip.
    m_anchorRow = row;
    m_anchorRecno = recno;
    return row;
}

int ListModel::cachedRowOf(qint64 recno) const
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        for (int i = 0; i < it->rows.size(); ++i) {
            // Page 3, entry 5 is row 3 * 64 + 5 = 197.
            if (it->rows.at(i).recno == recno)
                return it.key() * kPageSize + i;
        }
    }
    return -1;
}

Value ListModel::value(int row, int column) const
{
    const CachedRow* cached = rowAt(row);
    return cached ? columnValue(cached->record, column) : Value();
}

void ListModel::reload()
{
    beginResetModel();
    m_counts.clear();
    resetPages();
    endResetModel();
}

void ListModel::reorder()
{
    beginResetModel();
    resetPages();
    endResetModel();
}

// The anchor goes too: its record would stand at another row in a new order or after a change of
// data.
void ListModel::resetPages()
{
    m_pages.clear();
    m_estimate = -1;
    m_measured = -1;
    m_anchorRow = -1;
    m_anchorRecno = 0;
    m_reader->setOrder(m_table.order(), m_table.isDescending());
}

// The pointer leads into the page cache and holds only until another page is loaded or the pages
// are dropped. It is null for a row out of range, a page that cannot be read, or a page that ended
// early under an estimated count.
const ListModel::CachedRow* ListModel::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const Page* cached = page(row / kPageSize);
    if (!cached)
        return nullptr;
    const int offset = row % kPageSize;
    return offset < cached->rows.size() ? &cached->rows.at(offset) : nullptr;
}

ListModel::Page* ListModel::page(int number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        // The clock counts uses rather than time; dropOldPages() evicts the page with the smallest
        // stamp.
        found->used = ++m_clock;
        return &found.value();
    }
    // The shared table may have been given another order without a call to reorder().
    if (m_reader->order() != m_table.order() || m_reader->isDescending() != m_table.isDescending())
        m_reader->setOrder(m_table.order(), m_table.isDescending());
    if (!placeReader(number))
        return nullptr;
    Page fresh;
    const qint64 first = qint64(number) * kPageSize;
    const int wanted = int(qMin<qint64>(kPageSize, rowCount() - first));
    for (int i = 0; i < wanted; ++i) {
        // placeReader() has already put the reader on the first row, so it steps only from the
        // second row on.
        if (i > 0 && !m_reader->skip(1))
            break;
        if (m_reader->eof())
            break;
        fresh.rows.append(makeRow(m_reader->record(), m_reader->recNo()));
    }
    // The end came before the estimate said: now the count is known without counting.
    if (fresh.rows.size() < wanted && isCountEstimated() && m_measured < 0)
        measured(first + fresh.rows.size());
    ++m_pagesRead;
    // Makes room before the insertion, so the new page cannot be the one dropped.
    dropOldPages();
    fresh.used = ++m_clock;
    return &m_pages.insert(number, fresh).value();
}

bool ListModel::placeReader(int number) const
{
    // From a neighbouring page the reader moves by keys; otherwise from the nearer end.
    const qint64 first = qint64(number) * kPageSize;
    const auto before = m_pages.constFind(number - 1);
    // Only a full previous page ends right before this one, so that one step from its last record
    // lands on the first row wanted.
    if (before != m_pages.cend() && before->rows.size() == kPageSize)
        return m_reader->goTo(before->rows.last().recno) && m_reader->skip(1);
    const auto after = m_pages.constFind(number + 1);
    if (after != m_pages.cend() && !after->rows.isEmpty())
        return m_reader->goTo(after->rows.first().recno) && m_reader->skip(-kPageSize);
    // An anchor at row 100000 serves page 1562, which starts at row 99968, by a skip of -32.
    // Beyond 2048 rows, or if the move fails, an end of the table is used instead.
    const qint64 fromAnchor = first - m_anchorRow;
    if (m_anchorRow >= 0 && qAbs(fromAnchor) <= kPageSize * kCachedPages && m_reader->goTo(m_anchorRecno)
        && (fromAnchor == 0 || m_reader->skip(fromAnchor)))
        return true;
    if (first <= shownCount() / 2)
        return m_reader->goTop() && (first == 0 || m_reader->skip(first));
    // Counting back from the bottom needs the exact count, as an estimate would land on the wrong
    // row. With 1000 rows, page 15 starts at 960, so the reader goes back 39 from the last row. A
    // negative result means the page starts past the real end.
    const qint64 fromEnd = exactCount() - 1 - first;
    if (fromEnd < 0)
        return false;
    return m_reader->goBottom() && (fromEnd == 0 || m_reader->skip(-fromEnd));
}

// Texts, colour and weight are worked out once, when the page is read, so repainting a cached row
// does not call the colour and bold functions again.
ListModel::CachedRow ListModel::makeRow(const Record& record, qint64 recno) const
{
    CachedRow row;
    row.recno = recno;
    row.record = record;
    for (int column = 0; column < m_columns.size(); ++column)
        row.texts.append(Picture::transform(columnValue(record, column), m_columns.at(column).picture));
    if (m_rowColour)
        row.colour = m_rowColour(record);
    if (m_rowBold)
        row.bold = m_rowBold(record);
    return row;
}

// A compute function wins over a field, and a field over a parsed expression. A source that failed
// to parse, or an expression that fails on this record, gives an empty value, so one bad cell does
// not stop the list.
Value ListModel::columnValue(const Record& record, int column) const
{
    const ListColumnDefinition& definition = m_columns.at(column);
    if (definition.compute)
        return definition.compute(record);
    const QString source = bare(definition.source);
    if (std::optional<Value> field = RecordContext::lookup(record, source))
        return *field;
    const Expression& expression = m_expressions.at(column);
    if (expression.isNull())
        return Value();
    try {
        RecordContext context(record, m_table.alias());
        return expression.evaluate(&context);
    } catch (const ExpressionError&) {
        return Value();
    }
}

void ListModel::dropOldPages() const
{
    // Stops at 31 pages, leaving the 32nd place for the page about to be inserted.
    while (m_pages.size() >= kCachedPages) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        m_pages.erase(oldest);
    }
}
