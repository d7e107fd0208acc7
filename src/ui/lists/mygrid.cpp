#include "ui/lists/mygrid.h"

#include "core/globals.h"
#include "documents/gridcolumn.h"
#include "engine/table.h"
#include "trade/pickerslookups.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygridtext.h"
#include "ui/lists/myheader.h"
#include "ui/lists/recordcontext.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// A text column opened without a width shows this many letters of its field at most:
// a customer's full name, an address line.
constexpr int kShownLetters = 36;

// The texts are Russian, whose letters run wider than the font's average character.
int letterWidth(const QFontMetrics& metrics)
{
    static const QString sample = QStringLiteral("Общество с ограниченной ответственностью");
    return (metrics.horizontalAdvance(sample) + int(sample.size()) - 1) / int(sample.size());
}

// The fixed list of a coded selection box that a column shows in its cells instead of
// a text box; empty for any other control.
QStringList codedTexts(const QString& control)
{
    const QString name = control.trimmed().toLower();
    if (name == QLatin1String("cbocashtype"))
        return PickersLookups::cashTypes();
    if (name == QLatin1String("invdoctype"))
        return PickersLookups::invoiceTypes();
    if (name == QLatin1String("supdoctype"))
        return PickersLookups::supplyTypes();
    return {};
}

}   // namespace

MyGrid::MyGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("grid"));
    verticalHeader()->hide();   // no deletion-mark column
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyFont();
    applyHighlight();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (MyColumn* column = columnAtSection(section))
            column->header()->Click();
    });
    // Beside the view's own bar, in its place when shown.
    m_listBar = new QScrollBar(Qt::Vertical, this);
    m_listBar->setObjectName(QStringLiteral("listbar"));
    m_listBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_listBar->hide();
    addScrollBarWidget(m_listBar, Qt::AlignTop);
    connect(m_listBar, &QScrollBar::valueChanged, this, &MyGrid::listBarMoved);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &MyGrid::showListBar);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MyGrid::showListBar);
}

MyGrid::~MyGrid()
{
    // The view lets go of the model before the model goes; while it does, the scroll
    // bars it resets must not ask the model, whose table may be gone already.
    const std::unique_ptr<ListModel> old = std::move(m_model);
    setModel(nullptr);
}

void MyGrid::applyFont()
{
    QFont font(globals().fontname, 8);
    setFont(font);
    horizontalHeader()->setFont(font);
    const int character = QFontMetrics(font).height();
    verticalHeader()->setDefaultSectionSize(character + 2);
    horizontalHeader()->setFixedHeight(character + 4 + 2);
}

void MyGrid::setTable(Table* table)
{
    // As in the destructor: the old model is asked nothing while the view lets go of it.
    std::unique_ptr<ListModel> old = std::move(m_model);
    setModel(nullptr);
    old.reset();
    m_columns.clear();
    m_table = table;
    m_model = table ? std::make_unique<ListModel>(*table) : nullptr;
    setModel(m_model.get());
    showListBar();
    if (!m_model)
        return;
    // Rows numbered from an estimate move when their true place is learned, and all of
    // them when the window moves; the view moves with them, so the rows on screen stay.
    connect(m_model.get(), &ListModel::rowsShifted, this,
            [this](int rows) { verticalScrollBar()->setValue(verticalScrollBar()->value() + rows); });
    // After the scroll, not inside it: the window's move scrolls the view again.
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, m_model.get(), [this] { keepRowsInWindow(); },
        Qt::QueuedConnection);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &MyGrid::showListBar);
    connect(m_model.get(), &QAbstractItemModel::layoutChanged, this, &MyGrid::showListBar);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, &MyGrid::showListBar);
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, &MyGrid::showListBar);
    connect(m_model.get(), &ListModel::windowMoved, this, &MyGrid::showListBar);
}

void MyGrid::showListBar()
{
    const bool windowed = m_model && m_model->isWindowed();
    QScrollBar* own = verticalScrollBar();
    if (windowed) {
        // The list's rows less those in sight, as the view's own bar counts the window's.
        const QSignalBlocker quiet(m_listBar);
        const qint64 hidden = m_model->listRows() - m_model->rowCount() + own->maximum();
        m_listBar->setRange(0, int(qMax<qint64>(0, hidden)));
        m_listBar->setPageStep(own->pageStep());
        m_listBar->setSingleStep(own->singleStep());
        m_listBar->setValue(int(m_model->windowBase() + own->value()));
    }
    if (m_listBar->isHidden() == windowed) {
        m_listBar->setVisible(windowed);
        own->setVisible(!windowed);
    }
}

void MyGrid::listBarMoved(int value)
{
    if (!m_model || !m_model->isWindowed())
        return;
    // A place outside the window brings the window there, centred on it.
    QScrollBar* own = verticalScrollBar();
    if (value < m_model->windowBase() || value > m_model->windowBase() + own->maximum())
        m_model->moveWindowTo(value - m_model->rowCount() / 2);
    own->setValue(int(value - m_model->windowBase()));
}

int MyGrid::rowsInSight() const
{
    return qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
}

void MyGrid::keepRowsInWindow()
{
    if (!m_model || !m_model->isWindowed())
        return;
    const int first = verticalScrollBar()->value();
    m_model->keepInWindow(first, first + rowsInSight(), currentIndex().row());
}

MyColumn* MyGrid::AddColumn(int index, const QString& field, const QString& caption, const Value& inputmask,
                            const Value& tag)
{
    ListColumnDefinition definition;
    definition.source = field;
    definition.header = caption.isEmpty() ? field : caption;
    if (inputmask.isNumeric())
        definition.searchStyle = int(inputmask.toInt());
    else if (inputmask.isText())
        definition.picture = inputmask.toText();
    if (tag.isNumeric())
        definition.width = int(tag.toInt());
    else if (tag.isText())
        definition.sortTag = tag.toText();
    MyColumn* column = addColumn(definition);
    if (column && index > 0 && index != column->index()) {
        // The number the owner gave names the column.
        column->setObjectName(QStringLiteral("Column%1").arg(index));
    }
    return column;
}

MyColumn* MyGrid::addColumn(const ListColumnDefinition& definition)
{
    if (!m_model)
        return nullptr;
    const int section = m_model->columns();
    m_model->addColumn(definition);
    auto* column = new MyColumn(this, section + 1, section, definition);
    m_columns.append(column);
    // Without a width the column fits its header, its picture and its field (long texts
    // cut to a readable width), so that a first opening shows readable cells.
    const int width = definition.width > 0 ? definition.width
                                           : std::max({fontMetrics().horizontalAdvance(m_model->headerCaption(section)),
                                                       fontMetrics().horizontalAdvance(definition.picture),
                                                       fieldWidth(m_table->schema().field(column->searchField()))})
            + 12;
    horizontalHeader()->resizeSection(section, width);
    return column;
}

int MyGrid::fieldWidth(const FieldSchema* field) const
{
    if (!field)
        return 0;
    const QFontMetrics metrics = fontMetrics();
    switch (field->type()) {
    case FieldSchema::Type::Date: return metrics.horizontalAdvance(QStringLiteral("00.00.0000"));
    case FieldSchema::Type::DateTime: return metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00:00"));
    case FieldSchema::Type::Memo: return letterWidth(metrics) * kShownLetters;
    case FieldSchema::Type::Text:
        return letterWidth(metrics) * (field->width() > 0 ? qMin(field->width(), kShownLetters) : 10);
    case FieldSchema::Type::Logical: return 0;
    default: return metrics.averageCharWidth() * (field->width() > 0 ? qMin(field->width(), kShownLetters) : 10);
    }
}

MyColumn* MyGrid::gridColumn(int number) const
{
    return number >= 1 && number <= m_columns.size() ? m_columns.at(number - 1) : nullptr;
}

MyColumn* MyGrid::columnAtSection(int section) const
{
    for (MyColumn* column : m_columns) {
        if (column->section() == section)
            return column;
    }
    return nullptr;
}

MyColumn* MyGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    MyColumn* column = current.isValid() ? columnAtSection(current.column()) : nullptr;
    if (!column) {
        // No cell yet: the first column shown takes the keys.
        for (int visual = 0; visual < horizontalHeader()->count() && !column; ++visual) {
            const int section = horizontalHeader()->logicalIndex(visual);
            if (!horizontalHeader()->isSectionHidden(section))
                column = columnAtSection(section);
        }
    }
    return column;
}

void MyGrid::setRowColour(ListModel::RowColour colour)
{
    if (m_model)
        m_model->setRowColour(std::move(colour));
}

void MyGrid::setRowBold(ListModel::RowBold bold)
{
    if (m_model)
        m_model->setRowBold(std::move(bold));
}

void MyGrid::applyGridDefinition(const QVariant& definition)
{
    if (!definition.canConvert<GridDefinition>() || !m_model)
        return;
    const GridDefinition grid = definition.value<GridDefinition>();
    for (const GridColumn& column : grid.columns) {
        ListColumnDefinition shown;
        shown.source = column.source;
        shown.header = column.header;
        shown.picture = column.picture;
        shown.searchStyle = column.searchStyle;
        shown.sortTag = column.sortTag;
        shown.width = column.width;
        showCodesAsTexts(shown, codedTexts(column.cellControl));
        addColumn(shown);
    }
    setSummary(grid.summary);
    if (!grid.rowStyle) {
        setRowColour({});
        setRowBold({});
        return;
    }
    const auto style = grid.rowStyle;
    setRowColour([style](const Record& row) -> std::optional<QColor> {
        const std::optional<GridRowStyle::Colour> colour = style(row).foreground;
        if (!colour)
            return std::nullopt;
        return QColor(colour->red, colour->green, colour->blue);
    });
    setRowBold([style](const Record& row) { return style(row).bold; });
}

void MyGrid::showCodesAsTexts(ListColumnDefinition& column, const QStringList& texts) const
{
    if (texts.isEmpty())
        return;
    const QString field = column.source;
    column.compute = [texts, field](const Record& row) {
        const std::optional<Value> code = RecordContext::lookup(row, field);
        return Value(PickersLookups::codeText(texts, code ? code->toInt() : 0).trimmed());
    };
    if (column.width > 0)
        return;
    int widest = fontMetrics().horizontalAdvance(column.header);
    for (const QString& text : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(text.trimmed()));
    column.width = widest + 12;
}

void MyGrid::setAllowCellSelection(bool allow)
{
    m_allowcellselection = allow;
    applyHighlight();
}

void MyGrid::setReadonly(bool readonly)
{
    m_readonly = readonly;
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MyGrid::applyHighlight()
{
    // The current row is marked. Where cells are entered one by one the row keeps the
    // window's colours and only the current cell stands out, as the box being entered
    // would; otherwise the whole row takes the selection colours.
    const bool cells = m_allowcellselection;
    setSelectionBehavior(cells ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // The active colours in every group: the mark stays when the grid loses the focus.
    QPalette colours = palette();
    const QPalette system = QApplication::palette();
    colours.setColor(QPalette::Highlight, system.color(QPalette::Highlight));
    colours.setColor(QPalette::HighlightedText, system.color(QPalette::HighlightedText));
    setPalette(colours);
    if (selectionModel() && currentIndex().isValid())
        selectionModel()->select(currentIndex(),
                                 cells ? QItemSelectionModel::ClearAndSelect
                                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MyGrid::syncToTable()
{
    if (!m_model || !m_table)
        return;
    // A place estimated from samples: counting the rows before a row in the middle of a
    // large table would cost a scan of them.
    syncToRow(m_model->placeCurrentRow());
}

void MyGrid::syncToRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    MyColumn* column = currentColumn();
    const QModelIndex target = m_model->index(row, column ? column->section() : 0);
    m_syncing = true;
    setCurrentIndex(target);
    scrollTo(target);
    m_syncing = false;
}

void MyGrid::goTop()
{
    if (m_table && m_model && m_table->goTop())
        syncToRow(m_model->rowOfPlace(0));
}

void MyGrid::goBottom()
{
    if (!m_table || !m_model)
        return;
    // The last row needs the real count, not the estimate the list opened on.
    m_model->settleCount();
    if (m_table->goBottom())
        syncToRow(m_model->rowOfPlace(m_model->listRows() - 1));
}

void MyGrid::setOrder(MyColumn* sorted, int order)
{
    if (!m_table || !m_model)
        return;
    const qint64 remembered = m_table->recNo();
    setUpdatesEnabled(false);
    for (MyColumn* column : std::as_const(m_columns)) {
        if (column != sorted)
            column->header()->clearOrder();
    }
    if (order < 1)
        m_table->setOrder(QString());
    else
        m_table->setOrder(sorted->tag(), order == 2);
    m_model->reorder();
    // goTo refuses a record that is not there: no count of the table is needed first.
    if (remembered >= 1 && m_table->goTo(remembered))
        syncToTable();
    setUpdatesEnabled(true);
}

void MyGrid::fitColumnWidths()
{
    // Fitted to the rows on screen: measuring a million rows is not wanted.
    resizeColumnsToContents();
}

QString MyGrid::containerClsid() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        const QVariant clsid = widget->property("clsid");
        if (clsid.isValid())
            return clsid.toString();
    }
    return QString();
}

GridDescription::Column MyGrid::column(int number) const
{
    Column description;
    const MyColumn* column = gridColumn(number);
    if (!column)
        return description;
    const QHeaderView* header = horizontalHeader();
    description.order = header->visualIndex(column->section()) + 1;
    description.visible = !header->isSectionHidden(column->section());
    description.width = description.visible ? header->sectionSize(column->section()) : 0;
    description.searchStyle = column->searchstyle();
    description.resizable = header->sectionResizeMode(column->section()) != QHeaderView::Fixed;
    return description;
}

void MyGrid::setColumn(int number, const GridDescription::Column& description)
{
    MyColumn* column = gridColumn(number);
    if (!column)
        return;
    QHeaderView* header = horizontalHeader();
    const int section = column->section();
    if (description.order >= 1 && description.order <= header->count())
        header->moveSection(header->visualIndex(section), description.order - 1);
    header->setSectionHidden(section, !description.visible);
    if (description.visible && description.width > 0)
        header->resizeSection(section, description.width);
    header->setSectionResizeMode(section, description.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    column->setSearchStyle(description.searchStyle);
}

QString MyGrid::tableAlias() const { return m_table ? m_table->alias() : QString(); }

void MyGrid::keyPressEvent(QKeyEvent* event)
{
    if (MyColumn* column = currentColumn())
        column->text()->KeyPress(*event);
    // Letters move nothing in a list: the view's own keyboard search would jump about.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex MyGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // In a long list the window is moved first, so that the view's own move stays within
    // it and reaches every row of the list.
    if (m_model && m_model->isWindowed()) {
        const bool control = modifiers & Qt::ControlModifier;
        // A current row the window has left (its place learnt far off) is found again.
        if (!currentIndex().isValid() && m_table && m_table->recNo() > 0)
            syncToTable();
        const int column = qMax(0, currentIndex().column());
        // The current row may leave the window as it moves: the ends are found by row.
        if (action == MoveHome && control) {
            m_model->moveWindowTo(0);
            return m_model->index(0, column);
        }
        if (action == MoveEnd && control) {
            m_model->settleCount();
            m_model->moveWindowTo(m_model->listRows());
            return m_model->index(m_model->rowCount() - 1, column);
        }
        if (action == MoveUp || action == MoveDown || action == MovePageUp || action == MovePageDown) {
            const int row = qMax(0, currentIndex().row());
            const int reach = rowsInSight() + 1;
            m_model->keepInWindow(qMax(0, row - reach), row + reach, row);
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

void MyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || !m_model || !m_table)
        return;
    const qint64 recno = m_model->recnoAt(current.row());
    if (recno > 0 && recno != m_table->recNo())
        m_table->standOn(recno);
}

void MyGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (widget->property("activegrid").isValid()) {
            widget->setProperty("activegrid", QVariant::fromValue<QObject*>(this));
            break;
        }
    }
    applyHighlight();
}

bool MyGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (MyColumn* column = columnAtSection(horizontalHeader()->logicalIndexAt(at.x()))) {
                column->header()->MouseUp(int(mouse->button()), int(mouse->modifiers()), at.x(), at.y());
                if (mouse->button() == Qt::RightButton) {
                    column->header()->RightClick();
                    return true;
                }
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}
