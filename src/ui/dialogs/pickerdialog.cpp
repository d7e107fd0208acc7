/*
 * Shows the rows of a cursor as a read-only table and leaves the cursor on the row the user picks.
 * load() copies the rows into m_rows and the table, so a table row, an index in m_rows and a
 * number of skips from the top of the cursor must all mean the same record. choose() relies on
 * this when it walks the cursor to the highlighted row. Where the setup has a file function,
 * file() opens a document for a row and then loads the list again. The column methods let the
 * saved layout be read at the end of construction and written in done().
 */
#include "ui/dialogs/pickerdialog.h"

#include "app/windowpreferences.h"
#include "core/picture.h"
#include "core/valuetext.h"
#include "documents/document.h"
#include "engine/table.h"
#include "trade/pickerscursor.h"
#include "trade/pickerssetup.h"
#include "ui/controls/controlpictures.h"

#include <QAction>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "(Name)" shows the field Name; a column over a longer expression shows nothing here.
QString fieldOf(const QString& source)
{
    QString name = source.trimmed();
    if (name.startsWith(QChar('(')) && name.endsWith(QChar(')')))
        name = name.mid(1, name.size() - 2).trimmed();
    // A character other than a letter, digit or underscore marks an expression: "(qty*price)"
    // loses its brackets, stops at the asterisk and gives an empty name, for which cellText()
    // returns a blank cell.
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QChar('_'))
            return QString();
    return name;
}

// Field names match whatever their case, hence the walk over all entries instead of a lookup by
// key. A field the row does not have gives a null Value.
Value fieldValue(const Record& row, const QString& field)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return Value();
}

// A row of the list is one line, each cell as the column's picture shows it ("@Z": blank
// when zero); the line breaks of an address or of phones become blanks.
QString cellText(const Record& row, const QString& field, const QString& picture)
{
    if (field.isEmpty())
        return QString();
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const Value value = fieldValue(row, field);
    const QString text = picture.isEmpty() ? ToStr(value) : Picture::transform(value, picture);
    // Trimmed first, so breaks at either end vanish instead of becoming blanks; a run of breaks
    // inside, with the spaces around it, becomes one blank.
    return text.trimmed().replace(breaks, QStringLiteral(" "));
}

}   // namespace

PickerDialog::PickerDialog(const PickersSetup& setup, PickersCursor& cursor, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_cursor(cursor), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("picker"));
    setWindowTitle(setup.caption);
    setModal(true);
    m_table->setColumnCount(int(setup.columns.size()));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QStringList headers;
    for (int c = 0; c < setup.columns.size(); ++c) {
        const GridColumn& column = setup.columns.at(c);
        headers << column.header;
        // A width of zero or less leaves the table's default width.
        if (column.width > 0)
            m_table->setColumnWidth(c, column.width);
    }
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // m_edit is still null here, so load() skips it; addFileMenu() sets its enabled state from the
    // rows loaded now.
    load(Value(), Value());
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &PickerDialog::choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    if (m_setup.file)
        addFileMenu();
    // Comes last, because the saved layout is laid over columns that must already exist with their
    // first widths.
    WindowPreferences::ReadListPref(*this);
}

void PickerDialog::load(const Value& key, const Value& fallback)
{
    // Noted before the rows are read and the cursor is walked; 0 stands for no starting row.
    const qint64 start = m_cursor.onRow() ? m_cursor.table()->recNo() : 0;
    m_rows = m_cursor.rows();
    m_table->setRowCount(int(m_rows.size()));
    for (int c = 0; c < m_setup.columns.size(); ++c) {
        const QString field = fieldOf(m_setup.columns.at(c).source);
        for (int r = 0; r < m_rows.size(); ++r)
            m_table->setItem(r, c, new QTableWidgetItem(cellText(m_rows.at(r), field, m_setup.columns.at(c).picture)));
    }
    // The list opens on the row asked for, else on the row the picker started on.
    int current = 0;
    const int found = rowOf(key);
    if (found >= 0 || rowOf(fallback) >= 0) {
        current = found >= 0 ? found : rowOf(fallback);
    } else if (start > 0 && m_cursor.goTop()) {
        // Walks the cursor in step with the table rows to find the starting record: with start 57
        // and record numbers 12, 57, 90 the loop stops at r = 1. If the record is no longer there,
        // current stays 0 and the first row is highlighted.
        for (int r = 0; m_cursor.onRow(); ++r, m_cursor.skip()) {
            if (m_cursor.table()->recNo() == start) {
                current = r;
                break;
            }
        }
    }
    if (!m_rows.isEmpty()) {
        m_table->selectRow(current);
        m_table->scrollToItem(m_table->item(current, 0));
    }
    if (m_edit)
        m_edit->setEnabled(!m_rows.isEmpty());
}

int PickerDialog::rowOf(const Value& key) const
{
    // Both sides are compared as trimmed text, so padding in a key does not matter. An empty key
    // ends the loop at once and finds nothing, even if some row has an empty key too.
    const QString wanted = key.toText().trimmed();
    for (int r = 0; r < m_rows.size() && !wanted.isEmpty(); ++r)
        if (keyOf(r).toText().trimmed() == wanted)
            return r;
    return -1;
}

Value PickerDialog::keyOf(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_setup.keyField.isEmpty())
        return Value();
    return fieldValue(m_rows.at(row), m_setup.keyField);
}

void PickerDialog::addFileMenu()
{
    m_create = new QAction(ControlPictures::icon(QStringLiteral("tools/new")), QStringLiteral("Создать"), this);
    m_create->setShortcut(QKeySequence(Qt::Key_F2));
    m_edit = new QAction(ControlPictures::icon(QStringLiteral("tools/open")), QStringLiteral("Изменить"), this);
    m_edit->setShortcut(QKeySequence(Qt::Key_F3));
    m_edit->setEnabled(!m_rows.isEmpty());
    for (QAction* action : {m_create, m_edit}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        // The dialog itself has to own the actions, otherwise their shortcuts would not work while
        // the context menu is closed.
        addAction(action);
    }
    connect(m_create, &QAction::triggered, this, [this] { file(PickersSetup::Create); });
    connect(m_edit, &QAction::triggered, this, [this] { file(PickersSetup::Edit); });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &PickerDialog::showFileMenu);
}

void PickerDialog::showFileMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(m_create);
    menu.addAction(m_edit);
    // The table reports the click in the coordinates of its viewport, not of the whole widget with
    // its header, so the viewport does the mapping.
    menu.exec(m_table->viewport()->mapToGlobal(at));
}

void PickerDialog::file(PickersSetup::FileEntry entry)
{
    if (!m_setup.file)
        return;
    const Value current = keyOf(m_table->currentRow());
    // Editing needs a row with a key, while creating goes on with an empty one, as in an empty
    // list.
    if (entry == PickersSetup::Edit && current.toText().trimmed().isEmpty())
        return;
    std::unique_ptr<Document> document = m_setup.file(entry, current);
    if (!document)
        return;
    // The document's window is modal; the list waits until it has been closed.
    if (QPointer<QObject> form = document->form()) {
        // A local event loop holds this method until the form is destroyed. The document is still
        // owned here meanwhile, so its key can be read after its window has gone.
        QEventLoop loop;
        connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A new customer left unsaved has no key yet: the list stays on the row it was on.
    const Value written = document->field(m_setup.keyField);
    document.reset();
    // The saved key is tried first and the former row second; a null key finds nothing and so
    // falls through to the former row.
    load(written, current);
    m_table->setFocus();
}

void PickerDialog::choose()
{
    // With no current row or an empty cursor the dialog stays open. Otherwise row 2 means the top
    // of the cursor and two skips, and accept() comes only after that, since the caller reads the
    // choice from the cursor.
    const int row = m_table->currentRow();
    if (row < 0 || !m_cursor.goTop())
        return;
    for (int r = 0; r < row; ++r)
        m_cursor.skip();
    accept();
}

void PickerDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    // F2 and F3 that the menu's shortcuts did not take (the list passes them on).
    for (QAction* action : {m_create, m_edit}) {
        // Both actions are null when the setup has no file function. A disabled one is passed over
        // and its key goes on to the base class.
        if (action && action->isEnabled() && QKeySequence(event->key() | event->modifiers()) == action->shortcut()) {
            action->trigger();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void PickerDialog::done(int result)
{
    // accept() and reject() both pass through here, so the column layout is kept whether or not a
    // row was chosen.
    WindowPreferences::SaveListPref(*this);
    QDialog::done(result);
}

int PickerDialog::columnCount() const { return m_table->columnCount(); }

GridDescription::Column PickerDialog::column(int number) const
{
    Column column;
    // Numbers and orders count from 1, Qt's indexes from 0: column 3 is index 2, and once dragged
    // to the far left its visual index 0 gives order 1.
    const int index = number - 1;
    column.order = m_table->horizontalHeader()->visualIndex(index) + 1;
    column.width = m_table->columnWidth(index);
    column.visible = !m_table->isColumnHidden(index);
    column.searchStyle = m_setup.columns.value(index).searchStyle;
    return column;
}

void PickerDialog::setColumn(int number, const Column& column)
{
    const int index = number - 1;
    if (index < 0 || index >= m_table->columnCount())
        return;
    m_table->setColumnHidden(index, !column.visible);
    // Qt reports width 0 for a hidden column, so a stored 0 must not be applied as a real width.
    if (column.visible && column.width > 0)
        m_table->setColumnWidth(index, column.width);
    QHeaderView* header = m_table->horizontalHeader();
    const int visual = column.order - 1;
    // moveSection() takes visual positions, not column indexes: a column now at position 2 with
    // order 1 moves from 2 to 0 and pushes the others right.
    if (visual >= 0 && visual < header->count() && header->visualIndex(index) != visual)
        header->moveSection(header->visualIndex(index), visual);
}
