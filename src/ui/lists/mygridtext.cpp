#include "ui/lists/mygridtext.h"

#include "app/errorhandler.h"
#include "app/userinterface.h"
#include "core/expression.h"
#include "engine/table.h"
#include "ui/controls/mytext.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/recordcontext.h"
#include "ui/lists/statusbarview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTime>
#include <QTimer>

namespace {

MyGridText::Clock& searchClock()
{
    static MyGridText::Clock instance;
    return instance;
}

bool hasTag(Table& table, const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QList<IndexDefinition> tags = table.database().tags(table.name());
    for (const IndexDefinition& tag : tags) {
        if (tag.tag.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// False and the number 0 refuse; any other answer lets the cell go on. An expression that
// cannot be evaluated refuses too, after the error handler has had it.
bool verdict(const QString& expression, const Record& row, const QString& alias)
{
    try {
        RecordContext context(row, alias);
        const Value result = Expression::evaluate(expression, &context);
        return !((result.isLogical() || result.isNumeric()) && !result.toBool());
    } catch (const ExpressionError&) {
        if (ErrorHandler* handler = ErrorHandler::current())
            handler->handle(std::current_exception());
        return false;
    }
}

void putField(Record& row, const QString& name, const Value& value)
{
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    row.insert(name, value);
}

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Texts are kept without trailing blanks, and an empty box stands for a null value.
bool sameValue(const Value& entered, const Value& typed)
{
    if (entered.isNull())
        return typed.isEmpty();
    if (entered.isText() && typed.isText())
        return withoutTrailingBlanks(entered.toText()) == withoutTrailingBlanks(typed.toText());
    return entered == typed;
}

Value blankOf(FieldSchema::Type type)
{
    switch (type) {
    case FieldSchema::Type::Integer: return Value(qint64(0));
    case FieldSchema::Type::Currency: return Value(Currency());
    case FieldSchema::Type::Date: return Value::emptyDate();
    case FieldSchema::Type::DateTime: return Value::emptyDateTime();
    default: return Value(QString());
    }
}

bool isEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// Keys that leave the cell for the grid, which then moves the way it always does.
bool isGridMove(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

bool opensCell(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event.key() == Qt::Key_F2)
        return true;
    return !event.text().isEmpty() && event.text().at(0).isPrint();
}

}   // namespace

void MyGridText::setClock(Clock value) { searchClock() = std::move(value); }

double MyGridText::now()
{
    if (searchClock())
        return searchClock()();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

MyGridText::MyGridText(MyColumn* column) : QStyledItemDelegate(column), m_column(column)
{
    setObjectName(QStringLiteral("Text"));
    MyGrid* view = column->grid();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    if (QItemSelectionModel* selection = view->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, &MyGridText::currentCellChanged);
    if (QAbstractItemModel* model = view->model())
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &MyGridText::forgetEditor);
}

bool MyGridText::isSearchCharacter(QChar character)
{
    // The codes 32-126 and 192-255 of the Russian code page: Latin text and Cyrillic letters.
    const char16_t code = character.unicode();
    return (code >= 32 && code <= 126) || (code >= 0x0410 && code <= 0x044F) || code == 0x0401 || code == 0x0451;
}

void MyGridText::KeyPress(const QKeyEvent& event) { KeyPress(event.key(), event.modifiers(), event.text()); }

void MyGridText::KeyPress(int keyCode, Qt::KeyboardModifiers modifiers, const QString& text)
{
    Q_UNUSED(keyCode);
    if (m_searchstyle < 1)
        return;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    if (!plain || text.size() != 1 || !isSearchCharacter(text.at(0))) {
        m_tag.clear();
        return;
    }
    const double time = now();
    if (time - m_timer > m_delay || time < m_timer)
        m_tag.clear();
    const QString candidate = m_tag + text;
    if (search(candidate))
        m_tag = candidate;
    m_timer = time;
}

bool MyGridText::search(const QString& candidate)
{
    MyGrid* grid = m_column->grid();
    Table* table = grid ? grid->table() : nullptr;
    if (!table)
        return false;
    const QString field = m_column->searchField();
    QString index = hasTag(*table, field) ? field : QString();
    if (index.isEmpty() && hasTag(*table, m_column->tag()))
        index = m_column->tag();
    if (index.isEmpty() && m_searchstyle == 1)
        m_column->setSearchStyle(2);   // for good: the column has nothing to seek in

    const qint64 remembered = table->recNo();
    if (UserInterface* ui = UserInterface::current())
        ui->notify(QStringLiteral("Поиск :") + candidate);

    bool found = false;
    if (m_searchstyle == 1) {
        // The seek goes through an index of its own; the list keeps the order it shows.
        Table seeker(table->database(), table->name());
        found = seeker.setOrder(index) && seeker.seek(Value(candidate.toUpper()), Table::SeekMode::Prefix)
            && table->takeRow(seeker);
    } else {
        const FieldSchema* schema = table->schema().field(field);
        found = schema && table->locateText(schema->name(), candidate, m_searchstyle == 3);
    }
    if (found) {
        grid->syncToTable();
    } else if (remembered > 0 && table->recNo() != remembered) {
        table->standOn(remembered);
    }
    return found;
}

MyGrid* MyGridText::grid() const { return m_column->grid(); }

Table* MyGridText::table() const { return grid()->table(); }

qint64 MyGridText::recnoAt(int row) const
{
    ListModel* model = grid()->listModel();
    return model && row >= 0 ? model->recnoAt(row) : 0;
}

Value MyGridText::cellValue(int row) const
{
    const QString field = m_column->boundField();
    Table* source = table();
    if (!field.isEmpty() && source && source->goTo(recnoAt(row)))
        return source->field(field);
    ListModel* model = grid()->listModel();
    return model ? model->value(row, m_column->section()) : Value();
}

Value MyGridText::shownValue() const
{
    if (!m_tmpval.isNull())
        return m_tmpval;
    const FieldSchema* field = table() ? table()->schema().field(m_column->boundField()) : nullptr;
    return field ? blankOf(field->type()) : Value(QString());
}

std::optional<Record> MyGridText::storedRow(qint64 recno) const
{
    Table* source = table();
    if (!source)
        return std::nullopt;
    const qint64 shown = source->recNo();
    // Read afresh: what is on screen may be older than the row.
    const bool there = source->goTo(recno);
    const Record row = source->record();
    if (shown > 0 && shown != recno)
        source->standOn(shown);
    return there ? std::optional<Record>(row) : std::nullopt;
}

bool MyGridText::mayEnter(qint64 recno) const
{
    if (m_whenprocedure.trimmed().isEmpty())
        return true;
    const std::optional<Record> row = storedRow(recno);
    return row && verdict(m_whenprocedure, *row, table()->alias());
}

bool MyGridText::When()
{
    const QModelIndex current = grid()->currentIndex();
    if (!current.isValid())
        return false;
    m_tmpval = cellValue(current.row());
    return mayEnter(recnoAt(current.row()));
}

bool MyGridText::Valid(const Value& value)
{
    if (sameValue(m_tmpval, value) || m_validprocedure.trimmed().isEmpty())
        return true;
    std::optional<Record> row = storedRow(m_recno);
    if (!row)
        return false;
    // The expression sees the row as it will be with the typed value in it.
    putField(*row, m_column->boundField(), value);
    return verdict(m_validprocedure, *row, table()->alias());
}

void MyGridText::InteractiveChange()
{
    if (!m_changesnotify)
        return;
    // The nearest window that has a document object: the flag by which it knows that
    // its document must be saved.
    for (QWidget* widget = grid(); widget; widget = widget->parentWidget()) {
        const QVariant app = widget->property("app");
        if (!app.isValid())
            continue;
        QObject* document = app.value<QObject*>();
        if (document && document->property("changes").isValid())
            document->setProperty("changes", true);
        return;
    }
}

bool MyGridText::windowHasStatusBar() const
{
    for (QWidget* widget = grid(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<StatusBarView*>(widget))
            return true;
    }
    return false;
}

void MyGridText::GotFocus()
{
    m_focused = true;
    if (windowHasStatusBar())
        return;
    if (UserInterface* ui = UserInterface::current())
        ui->notify(m_statusbartext);
}

void MyGridText::LostFocus()
{
    m_focused = false;
    if (windowHasStatusBar())
        return;
    if (UserInterface* ui = UserInterface::current())
        ui->notify(QStringLiteral(" "));
}

void MyGridText::RightClick() { m_column->RightClick(); }

bool MyGridText::edit(const QKeyEvent* opening)
{
    MyGrid* view = grid();
    const QModelIndex index = view->currentIndex();
    if (isEditing() || !index.isValid() || view->columnAtSection(index.column()) != m_column || !m_column->isEditable()
        || !When())
        return false;
    m_index = index;
    m_recno = recnoAt(index.row());
    m_previousDelegate = view->itemDelegateForColumn(index.column());
    view->setItemDelegateForColumn(index.column(), this);
    view->openPersistentEditor(index);
    if (!m_editor) {
        view->setItemDelegateForColumn(index.column(), m_previousDelegate);
        return false;
    }
    m_editor->selectAll();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (opening) {
        QKeyEvent key(opening->type(), opening->key(), opening->modifiers(), opening->text(), opening->isAutoRepeat(),
                      ushort(opening->count()));
        QCoreApplication::sendEvent(m_editor, &key);
    }
    return true;
}

bool MyGridText::write(const Value& value)
{
    Table* source = table();
    if (!source)
        return false;
    // The grid may already show another row (a click elsewhere): the table goes back to it.
    const qint64 shown = source->recNo();
    const bool written = m_writeHook ? m_writeHook(m_recno, value)
                                     : source->goTo(m_recno) && source->replace(m_column->boundField(), value);
    if (shown > 0 && source->recNo() != shown)
        source->standOn(shown);
    return written;
}

bool MyGridText::leave()
{
    if (!isEditing())
        return true;
    const Value value = m_editor->value();
    if (sameValue(m_tmpval, value)) {
        closeCellEditor();
        return true;
    }
    if (!Valid(value) || !write(value)) {
        refuse();
        return false;
    }
    closeCellEditor();
    refreshGrid();
    return true;
}

void MyGridText::refuse()
{
    m_editor->setValue(shownValue());
    m_editor->selectAll();
    if (!m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);
    // A click elsewhere in the grid moves the current cell after the focus left: that
    // move is undone while the refusal is fresh.
    m_holding = true;
    QTimer::singleShot(0, this, [this] { m_holding = false; });
}

void MyGridText::cancel()
{
    if (!isEditing())
        return;
    m_editor->setValue(shownValue());
    closeCellEditor();
}

void MyGridText::closeCellEditor()
{
    if (!m_editor)
        return;
    MyGrid* view = grid();
    m_closing = true;
    if (m_editor->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
    if (m_focused)
        LostFocus();
    const int section = m_index.isValid() ? m_index.column() : m_column->section();
    view->closePersistentEditor(m_index);
    view->setItemDelegateForColumn(section, m_previousDelegate);
    m_editor = nullptr;
    m_closing = false;
}

void MyGridText::forgetEditor()
{
    // The model starts afresh and the view lets go of every editor; what was typed goes.
    if (!m_editor)
        return;
    m_editor->removeEventFilter(this);
    if (m_focused)
        LostFocus();
    grid()->setItemDelegateForColumn(m_column->section(), m_previousDelegate);
    m_editor = nullptr;
}

void MyGridText::refreshGrid()
{
    // The written row (and what the window recalculated from it) is read again.
    MyGrid* view = grid();
    if (ListModel* model = view->listModel())
        model->dropPages();
    view->viewport()->update();
}

void MyGridText::moveToNextCell(bool forward)
{
    MyGrid* view = grid();
    const QHeaderView* header = view->horizontalHeader();
    const int rows = view->model() ? view->model()->rowCount() : 0;
    const int columns = header->count();
    const QModelIndex start = view->currentIndex();
    if (!start.isValid() || columns == 0)
        return;
    int row = start.row();
    int visual = header->visualIndex(start.column());
    // The rest of this row and the whole of the next one.
    for (int step = 0; step < 2 * columns; ++step) {
        visual += forward ? 1 : -1;
        if (visual < 0 || visual >= columns) {
            row += forward ? 1 : -1;
            visual = forward ? 0 : columns - 1;
        }
        if (row < 0 || row >= rows)
            return;
        const int section = header->logicalIndex(visual);
        MyColumn* column = header->isSectionHidden(section) ? nullptr : view->columnAtSection(section);
        if (column && column->isEditable() && column->text()->mayEnter(recnoAt(row))) {
            view->setCurrentIndex(view->model()->index(row, section));
            return;
        }
    }
}

QWidget* MyGridText::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    auto* box = new MyText(parent);
    // The cell selects its text itself, before the key that opened it arrives.
    box->setSelectOnEntry(false);
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    box->setContentsMargins(0, 0, 0, 0);
    box->setFont(grid()->font());
    box->setPicture(m_column->inputmask());
    connect(box, &QLineEdit::textEdited, this, &MyGridText::InteractiveChange);
    m_editor = box;
    m_editorFilled = false;
    return box;
}

void MyGridText::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    Q_UNUSED(index);
    auto* box = qobject_cast<MyText*>(editor);
    // Only once: a later repaint of the row must not overwrite what is being typed.
    if (!box || m_editorFilled)
        return;
    m_editorFilled = true;
    box->setValue(shownValue());
    if (box->isNumberBox())
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool MyGridText::editorKey(QKeyEvent* event)
{
    if (isEnter(*event) || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool forward = event->key() != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier);
        if (leave())
            moveToNextCell(forward);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (isGridMove(*event)) {
        if (leave()) {
            QKeyEvent key(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(grid(), &key);
        }
        return true;
    }
    return false;
}

bool MyGridText::editorFocusOut(QFocusEvent* event)
{
    // Another window or a menu takes the focus for a moment: the cell stays as it is.
    if (m_closing || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    leave();
    return false;
}

bool MyGridText::gridKey(QKeyEvent* event)
{
    if (isEditing()) {
        // A key the box did not want comes up to the grid and goes its way from here.
        if (m_editor->hasFocus())
            return false;
        // The grid has the focus while its cell is open (a click beside the box): the
        // keys still belong to the cell.
        QKeyEvent key(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(m_editor, &key);
        return true;
    }
    if (grid()->currentColumn() != m_column || !opensCell(*event))
        return false;
    return edit(event->key() == Qt::Key_F2 ? nullptr : event);
}

bool MyGridText::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick || isEditing())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = grid()->indexAt(mouse->position().toPoint());
    if (mouse->button() != Qt::LeftButton || !at.isValid() || grid()->columnAtSection(at.column()) != m_column)
        return false;
    if (at != grid()->currentIndex())
        grid()->setCurrentIndex(at);
    return edit();
}

void MyGridText::currentCellChanged(const QModelIndex& current)
{
    if (!isEditing() || m_reverting || current == QModelIndex(m_index))
        return;
    if (!m_holding && leave())
        return;
    // Refused: the current cell goes back to the one being edited.
    m_reverting = true;
    grid()->setCurrentIndex(m_index);
    m_reverting = false;
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

bool MyGridText::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && watched == m_editor) {
        switch (event->type()) {
        case QEvent::KeyPress: return editorKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: GotFocus(); return false;
        case QEvent::FocusOut: return editorFocusOut(static_cast<QFocusEvent*>(event));
        case QEvent::ContextMenu: RightClick(); return true;
        case QEvent::Hide:
            // The window goes (closed, whatever way): what was typed is kept, as leaving
            // the cell would keep it. A box hidden by itself only scrolled out of sight.
            if (!m_closing && !m_editor->isHidden())
                leave();
            return false;
        default: return false;
        }
    }
    MyGrid* view = grid();
    if (watched == view && event->type() == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent*>(event));
    if (watched == view->viewport())
        return viewportEvent(event);
    // Not the delegate's own filter: its handling of Tab, Enter and focus is replaced above.
    return false;
}
