#include "ui/lists/listmodel.h"

#include "core/expressionerror.h"
#include "core/picture.h"
#include "engine/sqlbackend.h"
#include "ui/lists/recordcontext.h"

#include <QBrush>
#include <QSqlQuery>
#include <QTimer>
#include <cmath>

namespace {

QString bare(const QString& source)
{
    const QString text = source.trimmed();
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        return text.mid(1, text.size() - 2).trimmed();
    return text;
}

}   // namespace

ListModel::ListModel(Table& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table),
      m_reader(std::make_unique<Table>(table.database(), table.name(), table.alias()))
{
}

void ListModel::addColumn(const ListColumnDefinition& column)
{
    beginInsertColumns(QModelIndex(), int(m_columns.size()), int(m_columns.size()));
    m_columns.append(column);
    Expression expression;
    const QString source = bare(column.source);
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
    const qint64 rows = shownCount();
    return int(rows > s_windowRows ? qMin<qint64>(rows - m_windowBase, s_windowRows) : rows);
}

qint64 ListModel::shownCount() const
{
    const auto known = m_counts.constFind(countKey());
    if (known != m_counts.cend())
        return *known;
    if (m_estimate >= 0)
        return m_estimate;
    // The largest record number bounds the visible rows and costs one index step; a
    // COUNT over a million rows would hold the first paint back.
    const qint64 bound = highestRecno();
    if (bound <= s_countedAtOnce)
        return m_counts[countKey()] = m_table.count();
    m_estimate = bound;
    QTimer::singleShot(0, const_cast<ListModel*>(this), &ListModel::settleCount);
    return m_estimate;
}

qint64 ListModel::highestRecno() const
{
    if (m_highest < 0)
        m_highest = m_table.highestRecno();
    return m_highest;
}

QString ListModel::countKey() const
{
    // The order's tag decides which rows are visible only through its filter: the record
    // order and every tag without a filter show the same rows, so they share one count and
    // a sort change on a long table counts nothing.
    const QString& tag = m_table.order();
    if (tag.isEmpty())
        return QString();
    auto known = m_filters.constFind(tag);
    if (known == m_filters.cend()) {
        const std::optional<Database::TagSql> sql = m_table.database().tagSql(m_table.name(), tag);
        known = m_filters.insert(tag, sql ? sql->filter : QStringLiteral("?") + tag);
    }
    return *known;
}

bool ListModel::isCountEstimated() const { return !m_counts.contains(countKey()); }

qint64 ListModel::exactCount() const
{
    const auto known = m_counts.constFind(countKey());
    if (known != m_counts.cend())
        return *known;
    if (m_measured < 0)
        measured(m_table.count());
    return m_measured;
}

void ListModel::measured(qint64 exact) const
{
    // Rows may not come or go while the view paints: the change is announced after it.
    m_measured = exact;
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
    const qint64 exact = exactCount();
    const QString order = countKey();
    // The window keeps within the real count first; then the rows past the old end come
    // or go in the window's own numbering.
    const qint64 base = exact > s_windowRows ? qMin<qint64>(m_windowBase, exact - s_windowRows) : 0;
    if (base != m_windowBase)
        renumber(base);
    const int shown = rowCount();
    const int rows = int(qMin<qint64>(exact - base, s_windowRows));
    if (rows < shown) {
        beginRemoveRows(QModelIndex(), rows, shown - 1);
        m_counts.insert(order, exact);
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = qint64(it.key()) * kPageSize >= exact ? m_pages.erase(it) : std::next(it);
        endRemoveRows();
    } else if (rows > shown) {
        beginInsertRows(QModelIndex(), shown, rows - 1);
        m_counts.insert(order, exact);
        endInsertRows();
    } else {
        m_counts.insert(order, exact);
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = qint64(it.key()) * kPageSize >= exact ? m_pages.erase(it) : std::next(it);
    }
    m_estimate = -1;
    m_measured = -1;
}

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::FontRole && role != Qt::TextAlignmentRole)
        return QVariant();
    const CachedRow* row = rowAt(m_windowBase + index.row());
    if (!row)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return row->texts.value(index.column());
    case Qt::ForegroundRole: return row->colour ? QVariant(QBrush(*row->colour)) : QVariant();
    case Qt::FontRole:
        if (row->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole: {
        const Value value = columnValue(row->record, index.column());
        const bool number = value.type() == Value::Type::Number || value.type() == Value::Type::Currency
            || value.type() == Value::Type::Integer;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const HeaderLook& look = m_headerLooks.at(section);
    switch (role) {
    case Qt::DisplayRole: return m_captions.at(section);
    case Qt::FontRole: {
        QFont font;
        font.setBold(look.bold);
        return font;
    }
    case Qt::ForegroundRole: return look.colour.isValid() ? QVariant(QBrush(look.colour)) : QVariant();
    case Qt::DecorationRole: return look.picture.isNull() ? QVariant() : QVariant(look.picture);
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
    default: return QVariant();
    }
}

qint64 ListModel::recnoAt(int row) const { return recnoAtPlace(m_windowBase + row); }

qint64 ListModel::recnoAtPlace(qint64 place) const
{
    const CachedRow* cached = rowAt(place);
    return cached ? cached->recno : 0;
}

int ListModel::placeCurrentRow() const
{
    auto* self = const_cast<ListModel*>(this);
    self->applyShift();
    self->remapMarked();
    return self->rowOfPlace(placeOfCurrent(true));
}

int ListModel::currentRow() const
{
    const qint64 place = currentPlace();
    return place < 0 ? -1 : const_cast<ListModel*>(this)->rowOfPlace(place);
}

qint64 ListModel::currentPlace() const
{
    const_cast<ListModel*>(this)->settlePlace();
    return placeOfCurrent(false);
}

// The list's row of the table's current record: from the cache when it holds it, else
// placed (estimated or counted) and the cache anchored there.
qint64 ListModel::placeOfCurrent(bool estimated) const
{
    const qint64 recno = m_table.recNo();
    if (recno <= 0 || m_table.eof())
        return -1;
    const int cached = cachedRowOf(recno);
    if (cached >= 0)
        return cached;
    const Place place = placeOf(recno, estimated);
    anchorAt(place, recno);
    return place.row;
}

// ---- the window ------------------------------------------------------------------------
// A list longer than the window shows the view s_windowRows of its rows. Pages, anchors and
// counts know nothing of it: moving the window renumbers the model rows and nothing is read.

int ListModel::rowOfPlace(qint64 place)
{
    if (place < 0 || place >= shownCount())
        return -1;
    if (!isWindowed())
        return int(place);
    if (place < m_windowBase || place >= m_windowBase + rowCount())
        renumber(clampedBase(place - s_windowRows / 2));
    return int(place - m_windowBase);
}

void ListModel::keepInWindow(int first, int last, int current)
{
    if (!isWindowed())
        return;
    // The margin keeps a page of keys, and an eighth of the window besides, from the edge,
    // so that the window moves seldom and never under a key.
    const int margin = qMax(s_windowRows / 8, last - first + 2);
    const bool nearTop = first < margin && m_windowBase > 0;
    const bool nearEnd = last >= rowCount() - margin && m_windowBase + rowCount() < shownCount();
    if (!nearTop && !nearEnd)
        return;
    qint64 base = m_windowBase + (first + last) / 2 - s_windowRows / 2;
    // The current row stays in the window: the rows in sight go no farther from it.
    if (current >= 0)
        base = qBound<qint64>(m_windowBase + current - s_windowRows + 1, base, m_windowBase + current);
    renumber(clampedBase(base));
}

void ListModel::moveWindowTo(qint64 base)
{
    if (isWindowed())
        renumber(clampedBase(base));
}

qint64 ListModel::clampedBase(qint64 base) const
{
    return qBound<qint64>(0, base, qMax<qint64>(0, shownCount() - s_windowRows));
}

void ListModel::renumber(qint64 base, const QList<QPersistentModelIndex>& marked, qint64 markedShift)
{
    const qint64 moves = m_windowBase - base;
    if (moves == 0 && (marked.isEmpty() || markedShift == 0))
        return;
    Q_EMIT layoutAboutToBeChanged();
    QModelIndexList from = persistentIndexList();
    QModelIndexList to = moved(from, moves);
    for (const QPersistentModelIndex& index : marked) {
        const qsizetype at = from.indexOf(QModelIndex(index));
        if (at >= 0)
            to[at] = moved({from.at(at)}, moves + markedShift).first();
    }
    m_windowBase = base;
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
    if (moves == 0)
        return;
    Q_EMIT rowsShifted(int(moves));
    Q_EMIT windowMoved();
}

// ---- places ----------------------------------------------------------------------------
// The rows before a row are counted only when they are few: far from both ends of a long
// list a count would read half the table. There a found row's place is estimated from a
// sample and the rows are numbered from it; its true place is learnt where the numbering
// meets an end of the list (the rows above the top, or after the last, are few to count),
// or counted when someone asks for a row number, or left for a far jump's own place.

ListModel::Place ListModel::placeOf(qint64 recno, bool mayEstimate) const
{
    if (mayEstimate && shownCount() > 4 * s_placedExactly) {
        // Near an end the estimate is close in rows too, and the few rows between the row
        // and that end are counted instead.
        const qint64 rows = exactCount();
        const qint64 guess = estimatedRow();
        if (guess >= 2 * s_placedExactly && guess < rows - 2 * s_placedExactly)
            return {guess, true};
        if (guess >= 2 * s_placedExactly) {
            const qint64 after = rowsAfter(recno);
            if (after >= 0)
                return {qMax<qint64>(0, rows - 1 - after), false};
        }
    }
    const qint64 before = m_table.rowsBefore();
    if (before < 0)
        return {};
    return {qMin<qint64>(before, shownCount() - 1), false};
}

qint64 ListModel::estimatedRow() const { return std::llround(qMax(0.0, shareBefore()) * double(exactCount())); }

double ListModel::shareBefore() const
{
    // In record order the record numbers are the sample, and nothing needs reading.
    const QString& tag = m_table.order();
    if (tag.isEmpty())
        return m_table.shareBefore(s_placeSamples, highestRecno());
    auto kept = m_samples.constFind(tag);
    if (kept == m_samples.cend()) {
        std::optional<OrderSample> taken = OrderSample::take(m_table, s_placeSamples, highestRecno());
        if (!taken)
            return -1;
        kept = m_samples.insert(tag, *taken);
    }
    return kept->shareBefore(m_table);
}

qint64 ListModel::rowsAfter(qint64 recno) const
{
    m_reader->setOrder(m_table.order(), !m_table.isDescending());
    const qint64 after = m_reader->goTo(recno) ? m_reader->rowsBefore() : -1;
    m_reader->setOrder(m_table.order(), m_table.isDescending());
    return after;
}

qint64 ListModel::anchorReach() const
{
    // Pages are read from the anchor only as far as an estimated anchor keeps from the ends.
    return qMin<qint64>(qint64(kPageSize) * kCachedPages, 2 * s_placedExactly - kPageSize);
}

void ListModel::anchorAt(const Place& place, qint64 recno) const
{
    if (place.row < 0)
        return;
    // Rows numbered from an estimate agree with no page read in another numbering.
    if (place.estimated || m_placeEstimated)
        m_pages.clear();
    m_placeEstimated = place.estimated;
    m_anchorRow = int(place.row);
    m_anchorRecno = recno;
    // The shared table has just read the row: the reader takes it from there.
    syncReader();
    m_readerOnAnchor = m_table.recNo() == recno && m_reader->takeRow(m_table);
}

void ListModel::checkEnds(int number, const Page& page, int wanted) const
{
    const qint64 first = qint64(number) * kPageSize;
    if (number == 0) {
        if (m_reader->goTo(page.rows.first().recno))
            learnShift(m_reader->rowsBefore());
        return;
    }
    const qint64 rows = exactCount();
    const qint64 last = first + page.rows.size() - 1;
    if (page.rows.size() < wanted) {
        // The reader ran into the end: the last row read is the last of the list.
        learnShift(rows - 1 - last);
    } else if (last >= rows - 1) {
        const qint64 after = rowsAfter(page.rows.last().recno);
        if (after >= 0)
            learnShift(rows - 1 - after - last);
    }
}

void ListModel::learnShift(qint64 shift) const
{
    // Rows may not be numbered anew while the view paints: that comes right after it.
    m_learntShift = shift;
    QTimer::singleShot(0, const_cast<ListModel*>(this), &ListModel::applyShift);
}

void ListModel::leaveEstimate() const
{
    // A far jump reads rows by their true places. Indexes the view keeps on the rows
    // numbered from the estimate (its current row) are moved to theirs after the paint.
    qint64 low = m_anchorRow;
    qint64 high = m_anchorRow;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        low = qMin(low, qint64(it.key()) * kPageSize);
        high = qMax(high, qint64(it.key()) * kPageSize + it->rows.size() - 1);
    }
    m_marked.clear();
    for (const QModelIndex& index : persistentIndexList()) {
        const qint64 place = m_windowBase + index.row();
        if (place >= low && place <= high)
            m_marked << QPersistentModelIndex(index);
    }
    if (!m_marked.isEmpty()) {
        m_markedRow = m_anchorRow;
        m_markedRecno = m_anchorRecno;
        QTimer::singleShot(0, const_cast<ListModel*>(this), &ListModel::remapMarked);
    }
    m_pages.clear();
    m_placeEstimated = false;
    m_anchorRow = -1;
    m_anchorRecno = 0;
}

QModelIndexList ListModel::moved(const QModelIndexList& indexes, qint64 shift) const
{
    QModelIndexList result;
    const int rows = rowCount();
    for (const QModelIndex& index : indexes) {
        const qint64 row = index.row() + shift;
        result << (row >= 0 && row < rows ? this->index(int(row), index.column()) : QModelIndex());
    }
    return result;
}

void ListModel::syncReader() const
{
    if (m_reader->order() != m_table.order() || m_reader->isDescending() != m_table.isDescending())
        m_reader->setOrder(m_table.order(), m_table.isDescending());
}

void ListModel::applyShift()
{
    if (!m_learntShift)
        return;
    const qint64 shift = *m_learntShift;
    m_learntShift.reset();
    m_placeEstimated = false;
    if (shift == 0)
        return;
    m_pages.clear();
    m_anchorRow += int(shift);
    // The window moves with the rows as far as it can: the rest renumbers the model rows.
    const qint64 base = m_windowBase;
    m_windowBase = clampedBase(base + shift);
    if (m_windowBase != base)
        Q_EMIT windowMoved();
    const qint64 rows = shift - (m_windowBase - base);
    if (rows == 0)
        return;
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    changePersistentIndexList(from, moved(from, rows));
    Q_EMIT layoutChanged();
    Q_EMIT rowsShifted(int(rows));
}

void ListModel::remapMarked()
{
    if (m_marked.isEmpty())
        return;
    QList<QPersistentModelIndex> from;
    for (const QPersistentModelIndex& index : std::as_const(m_marked)) {
        if (index.isValid())
            from << index;
    }
    m_marked.clear();
    syncReader();
    const qint64 place = m_reader->goTo(m_markedRecno) ? m_reader->rowsBefore() : -1;
    if (place < 0 || from.isEmpty())
        return;
    if (m_anchorRow < 0) {
        m_anchorRow = int(place);
        m_anchorRecno = m_markedRecno;
    }
    // The window follows the marked rows when their true places lie outside it, moving no
    // farther than it must: the rows in sight stay in it when they can.
    qint64 base = m_windowBase;
    if (isWindowed() && place < base)
        base = clampedBase(place - s_windowRows / 8);
    else if (isWindowed() && place >= base + rowCount())
        base = clampedBase(place - s_windowRows + s_windowRows / 8);
    renumber(base, from, place - m_markedRow);
}

void ListModel::settlePlace()
{
    applyShift();
    remapMarked();
    if (!m_placeEstimated)
        return;
    syncReader();
    const qint64 place = m_reader->goTo(m_anchorRecno) ? m_reader->rowsBefore() : -1;
    m_learntShift = place < 0 ? 0 : place - m_anchorRow;
    applyShift();
}

int ListModel::cachedRowOf(qint64 recno) const
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        for (int i = 0; i < it->rows.size(); ++i) {
            if (it->rows.at(i).recno == recno)
                return it.key() * kPageSize + i;
        }
    }
    return -1;
}

Value ListModel::value(int row, int column) const { return valueAtPlace(m_windowBase + row, column); }

Value ListModel::valueAtPlace(qint64 place, int column) const
{
    const CachedRow* cached = rowAt(place);
    return cached ? columnValue(cached->record, column) : Value();
}

void ListModel::reload()
{
    beginResetModel();
    m_counts.clear();
    m_filters.clear();
    m_highest = -1;
    m_samples.clear();
    resetPages();
    endResetModel();
}

void ListModel::reorder()
{
    beginResetModel();
    resetPages();
    endResetModel();
}

void ListModel::resetPages()
{
    m_pages.clear();
    m_estimate = -1;
    m_measured = -1;
    m_anchorRow = -1;
    m_anchorRecno = 0;
    m_readerOnAnchor = false;
    m_placeEstimated = false;
    m_learntShift.reset();
    m_marked.clear();
    m_windowBase = 0;
    m_reader->setOrder(m_table.order(), m_table.isDescending());
}

const ListModel::CachedRow* ListModel::rowAt(qint64 place) const
{
    if (place < 0 || place >= shownCount())
        return nullptr;
    const Page* cached = page(int(place / kPageSize));
    if (!cached)
        return nullptr;
    const int offset = int(place % kPageSize);
    return offset < cached->rows.size() ? &cached->rows.at(offset) : nullptr;
}

ListModel::Page* ListModel::page(int number) const
{
    auto found = m_pages.find(number);
    if (found != m_pages.end()) {
        found->used = ++m_clock;
        return &found.value();
    }
    syncReader();
    if (!placeReader(number))
        return nullptr;
    Page fresh;
    const qint64 first = qint64(number) * kPageSize;
    const int wanted = int(qMin<qint64>(kPageSize, shownCount() - first));
    // The page's first row is where the reader stands; the rest come in one query, so a
    // page costs the same few round trips to a server as to a local file.
    if (wanted > 0 && !m_reader->eof()) {
        fresh.rows.append(makeRow(m_reader->record(), m_reader->recNo()));
        for (const Table::LinkedRow& row : m_reader->nextRows(wanted - 1))
            fresh.rows.append(makeRow(row.values, row.recno));
    }
    if (m_placeEstimated && !m_learntShift && !fresh.rows.isEmpty())
        checkEnds(number, fresh, wanted);
    // The end came before the estimate said: now the count is known without counting.
    else if (!m_placeEstimated && fresh.rows.size() < wanted && isCountEstimated() && m_measured < 0)
        measured(first + fresh.rows.size());
    ++m_pagesRead;
    m_readerOnAnchor = false;
    dropOldPages();
    fresh.used = ++m_clock;
    return &m_pages.insert(number, fresh).value();
}

bool ListModel::placeReader(int number) const
{
    // From a neighbouring page the reader moves by keys; otherwise from the nearer end.
    const qint64 first = qint64(number) * kPageSize;
    const auto before = m_pages.constFind(number - 1);
    if (before != m_pages.cend() && before->rows.size() == kPageSize)
        return m_reader->goTo(before->rows.last().recno) && m_reader->skip(1);
    const auto after = m_pages.constFind(number + 1);
    if (after != m_pages.cend() && !after->rows.isEmpty()) {
        const qint64 next = after->rows.first().recno;
        if (m_reader->goTo(next) && m_reader->skip(-kPageSize))
            return true;
        // Numbered from an estimate, the top came before row 0: the rows above the next
        // page are few, and counting them gives the true places.
        if (m_placeEstimated && !m_learntShift && m_reader->goTo(next))
            learnShift(m_reader->rowsBefore() - (first + kPageSize));
        return false;
    }
    const qint64 fromAnchor = first - m_anchorRow;
    const bool onAnchor = std::exchange(m_readerOnAnchor, false) && m_reader->recNo() == m_anchorRecno;
    if (m_anchorRow >= 0 && qAbs(fromAnchor) <= anchorReach() && (onAnchor || m_reader->goTo(m_anchorRecno))
        && (fromAnchor == 0 || m_reader->skip(fromAnchor)))
        return true;
    return placeReaderFromEnd(first);
}

bool ListModel::placeReaderFromEnd(qint64 first) const
{
    // Rows about to be numbered anew are left blank for the paint under way.
    if (m_learntShift)
        return false;
    if (m_placeEstimated)
        leaveEstimate();
    if (first <= shownCount() / 2)
        return m_reader->goTop() && (first == 0 || m_reader->skip(first));
    const qint64 fromEnd = exactCount() - 1 - first;
    if (fromEnd < 0)
        return false;
    return m_reader->goBottom() && (fromEnd == 0 || m_reader->skip(-fromEnd));
}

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
    while (m_pages.size() >= kCachedPages) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        m_pages.erase(oldest);
    }
}
